// Affine displacement between two nearly aligned grey pictures, to a small fraction of a pixel.
#pragma once

#include <opencv2/core.hpp>

namespace bench {

// The 2x3 double warp W with moving(W x) ~ gain * target(x) + offset over the whole of both
// pictures (same size, 32-bit float, one channel), by Gauss-Newton steps that resample `moving`
// in double precision: the image library's warps place samples on a 1/32-pixel grid, too coarse
// for the hundredths this measures. Starts from `warp` when it holds one (2x3, any float type),
// else from the identity; false, and `warp` untouched, when the fit does not settle.
bool fitDisplacement(const cv::Mat& target, const cv::Mat& moving, cv::Mat& warp);

} // namespace bench
