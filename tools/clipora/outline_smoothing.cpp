// Smoothing the mask's outline by a median filter, keeping thin parts only where they are large.
#include "clipora/outline_smoothing.hpp"

#include "clipora/mask_ops.hpp"
#include "clipora/region_filter.hpp"

#include <opencv2/imgproc.hpp>

namespace clipora {

int outlineMedianSize(int width, int height) {
    const int k = static_cast<int>((width + height) / 2 * 0.0105);
    if (k <= 3)
        return 3;
    return k % 2 == 1 ? k : k - 1;
}

cv::Mat smoothOutline(const cv::Mat& mask) {
    const cv::Mat eroded = erodeEllipse(mask, 7);
    cv::Mat out;
    cv::medianBlur(eroded, out, outlineMedianSize(mask.cols, mask.rows));
    cv::bitwise_and(mask, out, out);
    const cv::Mat rest = keepLargeRegions(eroded - out, static_cast<double>(mask.rows * mask.cols / 200000));
    return out + rest;
}

} // namespace clipora
