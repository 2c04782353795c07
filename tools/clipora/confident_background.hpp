// Background that is certain: high likelihood away from the object's outline and edges.
#pragma once

#include <opencv2/core.hpp>

namespace clipora {

cv::Mat confidentBackground(const cv::Mat& likelihood, const cv::Mat& objectRegion, const cv::Mat& high);

} // namespace clipora
