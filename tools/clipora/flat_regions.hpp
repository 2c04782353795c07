// Removing flat background patches that strong edges cut off inside the mask.
#pragma once

#include <opencv2/core.hpp>

namespace clipora {

// The regions of the candidates that are unlike the object, edged and flat in colour.
cv::Mat flatEdgeRegions(const cv::Mat& mean, const cv::Mat& candidates, const cv::Mat& objectLikelihood,
                        const cv::Mat& edges);

cv::Mat removeFlatRegions(const cv::Mat& mean, const cv::Mat& mask, const cv::Mat& edges,
                          const cv::Mat& objectLikelihood);

} // namespace clipora
