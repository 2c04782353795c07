// A point strictly inside a contour: its centroid, or the first hit of a square spiral around it.
#pragma once

#include <opencv2/core.hpp>

#include <vector>

namespace clipora {

// (-1, -1) when no point inside the picture and the contour is found.
cv::Point seedPoint(const std::vector<cv::Point>& contour, int width, int height);

} // namespace clipora
