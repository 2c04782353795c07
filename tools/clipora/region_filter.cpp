// Keeping the large regions of a mask: outer contours above an area, drawn filled.
#include "clipora/region_filter.hpp"

#include <opencv2/imgproc.hpp>

namespace clipora {

cv::Mat keepLargeRegions(const cv::Mat& mask, double minimumArea) {
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(mask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    cv::Mat out = cv::Mat::zeros(mask.size(), CV_8U);
    for (std::size_t i = 0; i < contours.size(); ++i)
        if (cv::contourArea(contours[i]) > minimumArea)
            cv::drawContours(out, contours, static_cast<int>(i), cv::Scalar(255), cv::FILLED);
    return out;
}

} // namespace clipora
