// Scoring a focus stack against the sharp truth, and the residual misalignment of an aligned frame.
#include "scoring.hpp"

#include "displacement_fit.hpp"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include <algorithm>

namespace bench {

using namespace ostrivane::testing;

namespace {

// The photographs Debian's scikit-image package carries (`make bench-deps`).
const char* const kPhotographFolder = "/usr/lib/python3/dist-packages/skimage/data/";

// An affine ECC fit of `moving` onto `target` on quarter-size grey pictures, its shift given back in
// full-size pixels; good to about a tenth of a pixel, as the result's registration needs. False when
// the fit fails.
bool quarterSizeFit(const cv::Mat& target, const cv::Mat& moving, cv::Mat& warp) {
    const double scale = 0.25;
    cv::Mat a, b;
    cv::cvtColor(target, a, cv::COLOR_BGR2GRAY);
    cv::cvtColor(moving, b, cv::COLOR_BGR2GRAY);
    cv::resize(a, a, cv::Size(), scale, scale, cv::INTER_AREA);
    cv::resize(b, b, cv::Size(), scale, scale, cv::INTER_AREA);
    warp = cv::Mat::eye(2, 3, CV_32F);
    try {
        cv::findTransformECC(a, b, warp, cv::MOTION_AFFINE,
                             cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 100, 1e-6),
                             cv::noArray(), 5);
    } catch (const cv::Exception&) {
        return false;
    }
    warp.at<float>(0, 2) /= static_cast<float>(scale);
    warp.at<float>(1, 2) /= static_cast<float>(scale);
    return true;
}

// Grey, quarter size and lightly smoothed, as the displacement fit reads pictures.
cv::Mat quarterGrey(const cv::Mat& picture) {
    cv::Mat grey;
    cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
    cv::resize(grey, grey, cv::Size(), 0.25, 0.25, cv::INTER_AREA);
    grey.convertTo(grey, CV_32F);
    cv::GaussianBlur(grey, grey, cv::Size(5, 5), 0);
    return grey;
}

// The result registered onto the truth, so that a tool is scored on its sharpness and not on which
// frame its geometry follows: the ECC fit finds it, the displacement fit takes it to hundredths of a
// pixel (a tenth of a pixel off costs a textured scene tenths of a dB).
cv::Mat registered(const cv::Mat& picture, const cv::Mat& truth) {
    cv::Mat coarse, out;
    if (!quarterSizeFit(truth, picture, coarse))
        return picture;
    cv::Mat warp = coarse.clone();
    warp.at<float>(0, 2) *= 0.25f; // back in quarter-size pixels
    warp.at<float>(1, 2) *= 0.25f;
    if (bench::fitDisplacement(quarterGrey(truth), quarterGrey(picture), warp)) {
        warp.at<double>(0, 2) *= 4.0;
        warp.at<double>(1, 2) *= 4.0;
    } else {
        warp = coarse;
    }
    cv::warpAffine(picture, out, warp, picture.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                   cv::BORDER_REFLECT_101);
    return out;
}

} // namespace

// Residual misalignment of an aligned frame against the frame warped by the true transform, as the
// largest corner displacement of an affine fit over the inner area (quarter size, in full-size
// pixels).
double residualError(const cv::Mat& aligned, const cv::Mat& frame, const cv::Mat& truth) {
    cv::Mat ideal, warp;
    cv::warpAffine(frame, ideal, truth, frame.size(), cv::INTER_LINEAR, cv::BORDER_REFLECT_101);
    const cv::Mat target = quarterGrey(ideal), moving = quarterGrey(aligned);
    const cv::Rect area = innerArea(target.size());
    if (!bench::fitDisplacement(target(area).clone(), moving(area).clone(), warp))
        return -1;
    warp.at<double>(0, 2) *= 4.0;
    warp.at<double>(1, 2) *= 4.0;
    return cornerError(warp, cv::Mat::eye(2, 3, CV_64F), innerArea(frame.size()).size());
}

cv::Mat photograph(const std::string& name, cv::Size size) {
    const cv::Mat small = cv::imread(std::string(kPhotographFolder) + name, cv::IMREAD_COLOR);
    if (small.empty())
        return {};
    // The middle of the photograph at the series' aspect, enlarged.
    const double aspect = static_cast<double>(size.width) / size.height;
    cv::Rect crop(0, 0, small.cols, small.rows);
    if (small.cols > aspect * small.rows)
        crop = cv::Rect((small.cols - static_cast<int>(aspect * small.rows)) / 2, 0,
                        static_cast<int>(aspect * small.rows), small.rows);
    else
        crop = cv::Rect(0, (small.rows - static_cast<int>(small.cols / aspect)) / 2, small.cols,
                        static_cast<int>(small.cols / aspect));
    cv::Mat large;
    cv::resize(small(crop), large, size, 0, 0, cv::INTER_CUBIC);
    return large;
}

cv::Rect innerArea(cv::Size size) {
    const int mx = size.width / 20, my = size.height / 20;
    return cv::Rect(mx, my, size.width - 2 * mx, size.height - 2 * my);
}

Figures measureResult(const std::filesystem::path& result, const ostrivane::testing::FocusSeries& series) {
    Figures f;
    const cv::Mat read = cv::imread(result.string(), cv::IMREAD_COLOR);
    if (read.size() != series.truth.size())
        return f;
    // A fit of a fused picture against the truth strays by a tenth of a pixel where the fusion left
    // blur, which costs a textured scene tenths of a dB: a result already in the truth's geometry is
    // scored as it is, whichever lies closer.
    const cv::Mat fitted = registered(read, series.truth);
    const cv::Rect inner = innerArea(read.size());
    const double asRead = psnr(read, series.truth, inner), asFitted = psnr(fitted, series.truth, inner);
    const cv::Mat& picture = asRead >= asFitted ? read : fitted;
    f.psnr = std::max(asRead, asFitted);
    f.ssim = ssim(picture, series.truth, inner);
    f.ok = true;
    return f;
}

} // namespace bench
