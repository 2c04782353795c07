// Mask clean-up: keeps the filled outer shapes of a rough mask that are larger than a minimum area.
#include "clipora2/contour_filter.hpp"

#include "clipora2/banded_morphology.hpp"

#include <opencv2/imgproc.hpp>

namespace clipora2 {
namespace Graphics {

cv::Mat ellipse(int size)
{
    return cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(size, size));
}

std::vector<std::vector<cv::Point>> outerContoursAbove(const cv::Mat& mask, double minArea)
{
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(mask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    std::vector<std::vector<cv::Point>> kept;
    for (auto& contour : contours) {
        if (cv::contourArea(contour) > minArea)
            kept.push_back(std::move(contour));
    }
    return kept;
}

cv::Mat filterContours(cv::Mat& mask, double minArea, int openSize)
{
    cv::Mat result = cv::Mat::zeros(mask.size(), CV_8UC1);
    const cv::Mat small = ellipse(3);
    morphology(mask, mask, cv::MORPH_OPEN, small);
    morphology(mask, mask, cv::MORPH_DILATE, small);
    cv::drawContours(result, outerContoursAbove(mask, minArea), -1, cv::Scalar(255), cv::FILLED, cv::LINE_8);
    morphology(result, result, cv::MORPH_ERODE, cv::getStructuringElement(cv::MORPH_CROSS, cv::Size(3, 3)));
    if (openSize > 0)
        morphology(result, result, cv::MORPH_OPEN, ellipse(openSize));
    return result;
}

} // namespace Graphics
} // namespace clipora2
