// Edge map of three shots: the per-pixel maximum of their smoothed, clipped Sobel responses.
#pragma once

#include <opencv2/core.hpp>

namespace clipora {

cv::Mat shotEdgeMap(const cv::Mat& s2, const cv::Mat& s3, const cv::Mat& s4);

} // namespace clipora
