// Softening the mask's inner edge by blurred background, more for a larger edge softness.
#include "clipora/edge_feather.hpp"

#include "clipora/mask_ops.hpp"

#include <opencv2/imgproc.hpp>

namespace clipora {

namespace {

int oddAtLeastThree(double value) {
    const int size = static_cast<int>(value);
    if (size <= 3)
        return 3;
    return size % 2 == 1 ? size : size - 1;
}

} // namespace

FeatherKernels featherKernels(int width, int height, double softness) {
    const double q = (width + height) * softness * 0.5;
    return {oddAtLeastThree(q / 208), oddAtLeastThree(q / 326)};
}

cv::Mat featherEdge(const cv::Mat& mask, double softness) {
    const FeatherKernels kernels = featherKernels(mask.cols, mask.rows, softness);
    cv::Mat out;
    cv::medianBlur(mask, out, 3);
    out = erodeEllipse(out, 3);
    const cv::Mat background = 255 - out;
    cv::Mat narrow, wide;
    cv::GaussianBlur(background, narrow, cv::Size(kernels.narrow, kernels.narrow), 0, 0,
                     cv::BORDER_REFLECT_101);
    cv::GaussianBlur(background, wide, cv::Size(kernels.wide, kernels.wide), 0, 0, cv::BORDER_REFLECT_101);
    const cv::Mat sum = background + (narrow + wide);
    return 255 - sum;
}

} // namespace clipora
