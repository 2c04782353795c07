// Barriers for the background fills: the band along the object region's outline plus strong edges.
#pragma once

#include <opencv2/core.hpp>

namespace clipora {

cv::Mat barrierMap(const cv::Mat& objectRegion, const cv::Mat& high);

} // namespace clipora
