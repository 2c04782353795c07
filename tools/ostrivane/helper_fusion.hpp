// Merging two helper pictures with the main stack's per-coefficient choice (the index pyramid).
#pragma once

#include "ostrivane/laplacian_pyramid.hpp"
#include "ostrivane/run_log.hpp"

#include <opencv2/core.hpp>

#include <vector>

namespace ostrivane {

// Where the main stack's winner index is at most `split` the first picture's coefficient is kept,
// elsewhere the second's; the residual comes from the first. Signed 16-bit, first picture's size.
cv::Mat fuseHelperPair(std::vector<cv::Mat> pictures, int levels, const Pyramid& index, int split,
                       const RunLog& log);

} // namespace ostrivane
