// Softening the mask's inner edge by blurred background, more for a larger edge softness.
#pragma once

#include <opencv2/core.hpp>

namespace clipora {

struct FeatherKernels {
    int wide;   // a: trunc(q / 208), made odd, at least 3
    int narrow; // b: trunc(q / 326), made odd, at least 3
};

// q = (W + H) * softness / 2.
FeatherKernels featherKernels(int width, int height, double softness);

cv::Mat featherEdge(const cv::Mat& mask, double softness);

} // namespace clipora
