// Removing specks and filling pinholes up to an area that grows with the picture.
#pragma once

#include <opencv2/core.hpp>

namespace clipora {

// trunc(pixels / 2^18).
int speckAreaLimit(double pixels);

cv::Mat removeSpecks(const cv::Mat& mask);

} // namespace clipora
