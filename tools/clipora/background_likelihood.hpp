// Background likelihood of every pixel from colour histograms inside and outside a region.
#pragma once

#include <opencv2/core.hpp>

namespace clipora {

// 255 * outside / (inside + outside) for the pixel's colour, 0 for colours seen nowhere; colours
// with a channel at 255 fall outside the histograms and give 0.
cv::Mat backgroundLikelihood(const cv::Mat& mean, const cv::Mat& region);

// The likelihood again, with the enclosed background holes taken out of the object region.
cv::Mat refineLikelihood(const cv::Mat& mean, const cv::Mat& objectRegion, const cv::Mat& high,
                         const cv::Mat& edges);

} // namespace clipora
