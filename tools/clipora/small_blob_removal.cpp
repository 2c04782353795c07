// Removing specks and filling pinholes up to an area that grows with the picture.
#include "clipora/small_blob_removal.hpp"

#include <opencv2/imgproc.hpp>

namespace clipora {

namespace {

void fillSmall(const cv::Mat& source, cv::Mat& target, double limit, uchar value) {
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(source, contours, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);
    for (std::size_t i = 0; i < contours.size(); ++i)
        if (cv::contourArea(contours[i]) <= limit)
            cv::drawContours(target, contours, static_cast<int>(i), cv::Scalar(value), cv::FILLED);
}

} // namespace

int speckAreaLimit(double pixels) {
    return static_cast<int>(pixels / 262144.0);
}

cv::Mat removeSpecks(const cv::Mat& mask) {
    const double limit = speckAreaLimit(static_cast<double>(mask.total()));
    cv::Mat out = mask.clone();
    fillSmall(mask, out, limit, 0);
    const cv::Mat inverse = 255 - out;
    fillSmall(inverse, out, limit, 255);
    return out;
}

} // namespace clipora
