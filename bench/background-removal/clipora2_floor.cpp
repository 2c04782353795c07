// The least any clipora2 run on three shots must do: decode the shots side by side and write the mask and
// the four-channel PNG result with the tool's own reader and writer, with no stage between. The mask is
// all zeros and the alpha opaque, the contents that compress fastest, so the time is a floor.
// usage: clipora2_floor FRONT BACKLIT BACKLIT2 OUT.png MASK.png
#include "clipora2/background_release.hpp"
#include "clipora2/large_picture_allocator.hpp"
#include "clipora2/picture_input.hpp"
#include "clipora2/picture_output.hpp"
#include "clipora2/row_bands.hpp"
#include "clipora2/run_driver.hpp"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: clipora2_floor FRONT BACKLIT BACKLIT2 OUT.png MASK.png\n");
        return 2;
    }
    clipora2::setUpToolMemory();
    try {
        // The pictures go as the tool lets them go: on threads of their own, the mask shots at once.
        clipora2::Graphics::BackgroundRelease releases;
        std::vector<cv::Mat> pictures = clipora2::Graphics::loadImages({argv[1], argv[2], argv[3], ""});
        releases.release(pictures[1]);
        releases.release(pictures[2]);
        const std::vector<int> parameters = clipora2::Clipora::writerParameters();
        cv::Mat mask = clipora2::Graphics::zeroPicture(pictures[0].size(), CV_8UC1);
        cv::Mat alpha(pictures[0].size(), CV_8UC1);
        clipora2::Graphics::forRowBands(alpha.rows, [&](const cv::Range& rows) {
            alpha.rowRange(rows.start, rows.end).setTo(255);
        });
        clipora2::Graphics::PendingOutputs outputs;
        outputs.addMask(argv[5], mask, parameters);
        outputs.savePicture(argv[4], pictures[0], alpha, parameters);
        for (cv::Mat* picture : {&pictures[0], &mask, &alpha})
            releases.release(*picture);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
