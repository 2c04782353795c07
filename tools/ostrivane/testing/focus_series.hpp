// A synthetic focus series: an aperiodic textured scene with a depth map, rendered at several focus
// distances by depth-dependent blur, with small shifts and focus breathing; the sharp truth beside it.
#pragma once

#include <opencv2/core.hpp>

#include <functional>
#include <vector>

namespace ostrivane::testing {

struct FocusSeriesOptions {
    cv::Size size{900, 600};
    int frames = 6;
    double maxBlurSigma = 6.0; // blur of a point one full depth range away from focus
    double breathing = 0.002;  // magnification change per frame
    double maxStepShift = 1.0; // largest shift of a frame against the one before, pixels
    double noiseSigma = 1.0;   // sensor noise, grey levels
    unsigned seed = 1;
    cv::Mat scene; // the sharp scene (8-bit BGR of `size`); empty: a generated texture
};

struct FocusSeries {
    std::vector<cv::Mat> frames;     // 8-bit BGR, in shooting order
    std::vector<cv::Mat> transforms; // 2x3 double: frame coordinates to reference coordinates
    cv::Mat truth;                   // the all-in-focus scene in the reference (frame 0) geometry
    cv::Mat depth;                   // 32-bit float, 0 (near) to 1 (far)
};

// An aperiodic colour texture: noise of several scales with random strokes and blobs.
cv::Mat makeTexture(cv::Size size, unsigned seed);

FocusSeries makeFocusSeries(const FocusSeriesOptions& options);

// The same series handed out a frame at a time (frame k, its transform), so that none has to be kept;
// the returned series holds the truth and the depth, and no frames.
FocusSeries
renderFocusSeries(const FocusSeriesOptions& options,
                  const std::function<void(int k, const cv::Mat& frame, const cv::Mat& transform)>& each);

// Peak signal-to-noise ratio in dB and mean structural similarity (grey, 11x11 Gaussian window)
// over the rectangle.
double psnr(const cv::Mat& a, const cv::Mat& b, const cv::Rect& area);
double ssim(const cv::Mat& a, const cv::Mat& b, const cv::Rect& area);

// Largest distance between the corners of the picture mapped by two 2x3 transforms.
double cornerError(const cv::Mat& estimated, const cv::Mat& truth, cv::Size size);

} // namespace ostrivane::testing
