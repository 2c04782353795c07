// The removal run: crop the shots to the inner rectangle, build and finish the mask, restore the
// frame, and write shot 1 over white with the mask as alpha.
#include "clipora/background_removal.hpp"

#include "clipora/composition.hpp"
#include "clipora/mask_finishing.hpp"
#include "clipora/object_mask.hpp"

#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace clipora {

namespace {

// Encodes by the extension and lets the file appear only once it is complete.
bool writePicture(const std::string& path, const cv::Mat& picture) {
    namespace fs = std::filesystem;
    const std::string extension = fs::path(path).extension().string();
    std::vector<uchar> bytes;
    try {
        if (extension.empty() || !cv::imencode(extension, picture, bytes))
            return false;
    } catch (const cv::Exception&) {
        return false;
    }
    const fs::path target(path);
    const fs::path partial = target.parent_path() / ("." + target.filename().string() + ".partial");
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    std::error_code error;
    if (file)
        fs::rename(partial, target, error);
    if (!file || error) {
        fs::remove(partial, error);
        return false;
    }
    return true;
}

} // namespace

cv::Rect innerRectangle(cv::Size shot, double marginPercent) {
    const double percent = marginPercent < 0 ? 0.0 : std::min(marginPercent, 50.0);
    const int mx = std::abs(static_cast<int>(shot.width * percent / 100));
    const int my = std::abs(static_cast<int>(shot.height * percent / 100));
    return cv::Rect(mx, my, shot.width - 2 * mx, shot.height - 2 * my);
}

cv::Mat cutOut(const cv::Mat& shot1, const cv::Mat& s2, const cv::Mat& s3, const cv::Mat& s4,
               double marginPercent, double softness, std::ostream& progress) {
    const cv::Rect inner = innerRectangle(shot1.size(), marginPercent);
    const ObjectMask object = buildObjectMask(s2(inner), s3(inner), s4(inner), progress);
    const cv::Mat finished = finishMask(object, std::max(0.0, softness), progress);
    cv::Mat mask;
    cv::copyMakeBorder(finished, mask, inner.y, shot1.rows - inner.y - inner.height, inner.x,
                       shot1.cols - inner.x - inner.width, cv::BORDER_CONSTANT, cv::Scalar(0));
    cv::Mat channels[4];
    cv::split(composeOverWhite(shot1, mask), channels);
    channels[3] = mask;
    cv::Mat result;
    cv::merge(channels, 4, result);
    return result;
}

void removeBackground(const std::string& shot1, const std::string& shot2, const std::string& shot3,
                      const std::string& shot4, const std::string& output, double marginPercent,
                      double softness, std::ostream& progress) {
    const cv::Mat first = cv::imread(shot1, cv::IMREAD_COLOR);
    const cv::Mat s2 = cv::imread(shot2, cv::IMREAD_COLOR);
    const cv::Mat s3 = cv::imread(shot3, cv::IMREAD_COLOR);
    const cv::Mat s4 = cv::imread(shot4, cv::IMREAD_COLOR);
    const cv::Mat result = cutOut(first, s2, s3, s4, marginPercent, softness, progress);
    if (!writePicture(output, result))
        throw OutputNotWritten{output};
}

} // namespace clipora
