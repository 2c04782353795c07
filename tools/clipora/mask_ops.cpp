// Mask conventions: elliptic morphology that ignores the border, region means, rounding.
#include "clipora/mask_ops.hpp"

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace clipora {

namespace {

cv::Mat element(int size) {
    return cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(size, size));
}

cv::Mat morphology(const cv::Mat& mask, int operation, int size) {
    cv::Mat out;
    cv::morphologyEx(mask, out, operation, element(size));
    return out;
}

} // namespace

cv::Mat erodeEllipse(const cv::Mat& mask, int size) {
    return morphology(mask, cv::MORPH_ERODE, size);
}
cv::Mat dilateEllipse(const cv::Mat& mask, int size) {
    return morphology(mask, cv::MORPH_DILATE, size);
}
cv::Mat openEllipse(const cv::Mat& mask, int size) {
    return morphology(mask, cv::MORPH_OPEN, size);
}
cv::Mat closeEllipse(const cv::Mat& mask, int size) {
    return morphology(mask, cv::MORPH_CLOSE, size);
}

cv::Mat above(const cv::Mat& values, double threshold) {
    cv::Mat out;
    cv::threshold(values, out, threshold, 255, cv::THRESH_BINARY);
    return out;
}

double meanOver(const cv::Mat& values, const cv::Mat& mask) {
    return cv::mean(values, mask)[0];
}

int roundHalfAway(double value) {
    return static_cast<int>(value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5));
}

cv::Rect grownWithin(const cv::Rect& rect, int margin, cv::Size picture) {
    const cv::Rect grown(rect.x - margin, rect.y - margin, rect.width + 2 * margin, rect.height + 2 * margin);
    return grown & cv::Rect(cv::Point(0, 0), picture);
}

} // namespace clipora
