// Alignment of a focus-series picture onto the reference: step scale-and-shift, chained and warped.
#pragma once

#include "ostrivane/features.hpp"
#include "ostrivane/run_log.hpp"
#include "ostrivane/scale_shift_fit.hpp"

#include <opencv2/core.hpp>

#include <optional>

namespace ostrivane {

// Step from the current picture onto the previous one from their matched features; empty when it
// cannot be measured so (too few matches, or no fit).
std::optional<ScaleShift> estimateStepTransform(const Features& previous, const Features& current,
                                                int shiftLimit, const RunLog& log);

// Empty below 100 matches or when the robust fit finds nothing.
std::optional<ScaleShift> transformFromMatches(const std::vector<cv::DMatch>& matches,
                                               const Features& previous, const Features& current);

// The previous transform after the step: scales multiply, the step's shift is scaled by the previous
// scale and added.
cv::Mat chainTransforms(const cv::Mat& step, const cv::Mat& previous);

// Bicubic forward warp, border reflect-101, size kept: in place, or into a matrix of the picture's
// size and type (written without reallocation).
void warpPicture(cv::Mat& picture, const cv::Mat& transform);
void warpPictureInto(const cv::Mat& picture, const cv::Mat& transform, cv::Mat& into);

} // namespace ostrivane
