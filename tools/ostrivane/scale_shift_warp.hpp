// The bicubic warp of a picture by a transform without rotation (a scale and a shift on each axis),
// done as two one-dimensional passes: four taps across, then four down, instead of sixteen a pixel.
#pragma once

#include <opencv2/core.hpp>

namespace ostrivane {

// As cv::warpAffine(picture, into, transform, picture.size(), INTER_CUBIC, BORDER_REFLECT_101), with
// source positions kept exact instead of rounded to 1/32 pixel. False, and `into` untouched, when
// the transform rotates or shears, or the picture is not 8- or 16-bit.
bool warpScaleShift(const cv::Mat& picture, const cv::Mat& transform, cv::Mat& into);

} // namespace ostrivane
