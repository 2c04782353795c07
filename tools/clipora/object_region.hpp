// Choosing the object region from the filled large regions of the strong and the weak edges.
#pragma once

#include <opencv2/core.hpp>

namespace clipora {

// The weak-edge regions when they hold more than 1.5 times the strong-edge pixels (2 times when
// they touch the left or right border), else the strong-edge regions.
cv::Mat chooseObjectRegion(const cv::Mat& high, const cv::Mat& low);

} // namespace clipora
