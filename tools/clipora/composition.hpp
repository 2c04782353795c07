// Compositing a picture over white by a mask.
#pragma once

#include <opencv2/core.hpp>

namespace clipora {

// 255 * (S / 255 * M / 255 + (255 - M) / 255) per channel, in single precision.
cv::Mat composeOverWhite(const cv::Mat& picture, const cv::Mat& mask);

} // namespace clipora
