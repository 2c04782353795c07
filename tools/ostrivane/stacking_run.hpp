// One stacking run: read, brightness-match, align and fuse the focus series, then the helper lists.
#pragma once

#include "ostrivane/laplacian_pyramid.hpp"
#include "ostrivane/picture_io.hpp"
#include "ostrivane/progress.hpp"
#include "ostrivane/run_log.hpp"

#include <opencv2/core.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace ostrivane {

struct RunContext {
    RunLog& log;
    Progress& progress;
    std::ostream& console; // standard output: progress and warning lines
    RetryPolicy retry;
};

// Takes all arguments, program path first. Raises ToolError, UsageError, std::bad_alloc and
// cv::Exception.
void runStacking(const std::vector<std::string>& arguments, RunContext& context);

// Two helper pictures warped with the transforms of the main pictures their numbers name (1-based),
// brightness-matched to each other and merged by the index pyramid; each must have the first main
// picture's size.
cv::Mat fuseHelperList(const std::vector<std::string>& pictures, const std::vector<cv::Mat>& transforms,
                       const std::vector<int>& numbers, const Pyramid& index, int levels,
                       cv::Size referenceSize, RunContext& context);

} // namespace ostrivane
