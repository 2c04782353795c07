// Background regions that open into the object: fills from the confident background, kept when
// flat, unlike the object and bounded by strong edges.
#pragma once

#include <opencv2/core.hpp>

namespace clipora {

cv::Mat openBackgroundRegions(const cv::Mat& mean, const cv::Mat& objectLikelihood, const cv::Mat& confident,
                              const cv::Mat& barrier, const cv::Mat& edges);

} // namespace clipora
