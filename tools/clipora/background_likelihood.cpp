// Background likelihood of every pixel from colour histograms inside and outside a region.
#include "clipora/background_likelihood.hpp"

#include "clipora/enclosed_background.hpp"

#include <cstdint>
#include <vector>

namespace clipora {

cv::Mat backgroundLikelihood(const cv::Mat& mean, const cv::Mat& region) {
    CV_Assert(mean.type() == CV_8UC3 && region.type() == CV_8UC1 && mean.size() == region.size());
    // Dense 256^3 count tables, one for the inside and one for the outside.
    std::vector<std::uint32_t> inside(1u << 24, 0), outside(1u << 24, 0);
    auto colourIndex = [](const cv::Vec3b& c) {
        return (static_cast<std::uint32_t>(c[0]) << 16) | (static_cast<std::uint32_t>(c[1]) << 8) | c[2];
    };
    auto counted = [](const cv::Vec3b& c) { return c[0] != 255 && c[1] != 255 && c[2] != 255; };
    for (int y = 0; y < mean.rows; ++y) {
        const cv::Vec3b* colours = mean.ptr<cv::Vec3b>(y);
        const uchar* m = region.ptr<uchar>(y);
        for (int x = 0; x < mean.cols; ++x) {
            if (!counted(colours[x]))
                continue;
            const std::uint32_t index = colourIndex(colours[x]);
            if (m[x] != 0)
                ++inside[index];
            if (m[x] != 255)
                ++outside[index];
        }
    }
    cv::Mat likelihood(mean.size(), CV_8U);
    for (int y = 0; y < mean.rows; ++y) {
        const cv::Vec3b* colours = mean.ptr<cv::Vec3b>(y);
        uchar* out = likelihood.ptr<uchar>(y);
        for (int x = 0; x < mean.cols; ++x) {
            if (!counted(colours[x])) {
                out[x] = 0;
                continue;
            }
            const std::uint64_t i = inside[colourIndex(colours[x])], o = outside[colourIndex(colours[x])];
            out[x] = i + o < 1 ? 0 : static_cast<uchar>(255 * o / (i + o));
        }
    }
    return likelihood;
}

cv::Mat refineLikelihood(const cv::Mat& mean, const cv::Mat& objectRegion, const cv::Mat& high,
                         const cv::Mat& edges) {
    const cv::Mat first = backgroundLikelihood(mean, objectRegion);
    const cv::Mat holes = enclosedBackground(mean, first, high, edges);
    return backgroundLikelihood(mean, objectRegion - holes);
}

} // namespace clipora
