// Scoring a focus stack against the sharp truth of a generated series, and the residual misalignment
// of an aligned frame.
#pragma once

#include "testing/focus_series.hpp"

#include <opencv2/core.hpp>

#include <filesystem>
#include <string>

namespace bench {

// A tool's figures on one scene; negative for one it does not have.
struct Figures {
    double psnr = -1, ssim = -1, alignment = -1, transformError = -1, wall = -1, cpu = -1, peakMiB = -1;
    int leftOut = 0; // frames Ostrivane could not align
    bool ok = false;
};

// A photograph of Debian's scikit-image package (`make bench-deps`) cut to the size's aspect and
// enlarged to it; empty when it is not installed.
cv::Mat photograph(const std::string& name, cv::Size size);

// The inner 90 % of a picture, where the figures are taken.
cv::Rect innerArea(cv::Size size);

// The largest corner displacement of an affine fit of an aligned frame against the frame warped by
// the true transform (quarter size, inner area, full-size pixels); -1 when the fit fails.
double residualError(const cv::Mat& aligned, const cv::Mat& frame, const cv::Mat& truth);

// PSNR and SSIM of the result file against the series' truth, the result registered onto the truth
// first when that lies closer; not ok when it cannot be read or has another size.
Figures measureResult(const std::filesystem::path& result, const ostrivane::testing::FocusSeries& series);

} // namespace bench
