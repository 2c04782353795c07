// Keeping the large regions of a mask: outer contours above an area, drawn filled.
#pragma once

#include <opencv2/core.hpp>

namespace clipora {

cv::Mat keepLargeRegions(const cv::Mat& mask, double minimumArea);

} // namespace clipora
