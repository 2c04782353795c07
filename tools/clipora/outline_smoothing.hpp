// Smoothing the mask's outline by a median filter, keeping thin parts only where they are large.
#pragma once

#include <opencv2/core.hpp>

namespace clipora {

// 3 up to k = 3, else k made odd (k = trunc(trunc((W + H) / 2) * 0.0105)).
int outlineMedianSize(int width, int height);

cv::Mat smoothOutline(const cv::Mat& mask);

} // namespace clipora
