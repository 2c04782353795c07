// Morphology in bands of rows side by side: OpenCV runs its erosions and dilations on one core.
#pragma once

#include <opencv2/core.hpp>

namespace clipora2 {
namespace Graphics {

// cv::morphologyEx with one iteration and the default border, for MORPH_ERODE, MORPH_DILATE,
// MORPH_OPEN, MORPH_CLOSE and MORPH_GRADIENT; the same result, computed on all cores. dst may be src.
void morphology(const cv::Mat& src, cv::Mat& dst, int operation, const cv::Mat& kernel);

} // namespace Graphics
} // namespace clipora2
