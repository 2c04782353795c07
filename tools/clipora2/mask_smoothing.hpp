// Smoothing of the full-size object mask, stronger for the product kinds 3 and 4.
#pragma once

#include <opencv2/core.hpp>

namespace clipora2 {
namespace Graphics {

// mask: 0/1, changed in place by the first steps; returns a new 0/1 mask and prints its time.
cv::Mat smoothMask(cv::Mat& mask, double minArea, int productId);

// The blur kernel of the mask smoothing, shared with the alpha matte.
constexpr int kSmoothKernel = 15;

} // namespace Graphics
} // namespace clipora2
