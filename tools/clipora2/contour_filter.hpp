// Mask clean-up: keeps the filled outer shapes of a rough mask that are larger than a minimum area.
#pragma once

#include <opencv2/core.hpp>

namespace clipora2 {
namespace Graphics {

// mask: 0/255, opened and dilated in place; returns a new 0/255 mask of the kept, filled outer contours.
cv::Mat filterContours(cv::Mat& mask, double minArea, int openSize);

// Outer contours (simple chains) whose area is strictly above minArea, in the order found.
std::vector<std::vector<cv::Point>> outerContoursAbove(const cv::Mat& mask, double minArea);

cv::Mat ellipse(int size);

} // namespace Graphics
} // namespace clipora2
