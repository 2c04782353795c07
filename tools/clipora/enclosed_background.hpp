// Background enclosed by the object: inner regions of the strong edges that look like background.
#pragma once

#include <opencv2/core.hpp>

namespace clipora {

cv::Mat enclosedBackground(const cv::Mat& mean, const cv::Mat& likelihood, const cv::Mat& high,
                           const cv::Mat& edges);

} // namespace clipora
