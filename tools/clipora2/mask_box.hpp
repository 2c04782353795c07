// The box of a mask's non-zero pixels, searched in bands of rows side by side.
#pragma once

#include <opencv2/core.hpp>

namespace clipora2 {
namespace Graphics {

// For an 8-bit one-channel mask: the same rectangle as cv::boundingRect, empty for an all-zero mask.
cv::Rect nonZeroBox(const cv::Mat& mask);

} // namespace Graphics
} // namespace clipora2
