// Background enclosed by the object: inner regions of the strong edges that look like background.
#include "clipora/enclosed_background.hpp"

#include "clipora/mask_ops.hpp"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace clipora {

cv::Mat enclosedBackground(const cv::Mat& mean, const cv::Mat& likelihood, const cv::Mat& high,
                           const cv::Mat& edges) {
    std::vector<std::vector<cv::Point>> contours;
    std::vector<cv::Vec4i> hierarchy;
    cv::findContours(high, contours, hierarchy, cv::RETR_TREE, cv::CHAIN_APPROX_SIMPLE);
    cv::Mat holes = cv::Mat::zeros(mean.size(), CV_8U);
    if (contours.empty())
        return holes;

    std::vector<std::pair<int, int>> listed; // (truncated area, index)
    for (int i = 0; i < static_cast<int>(contours.size()); ++i)
        listed.emplace_back(static_cast<int>(cv::contourArea(contours[i])), i);
    std::sort(listed.begin(), listed.end());
    listed.pop_back(); // the largest region
    std::reverse(listed.begin(), listed.end());
    if (listed.size() > 100)
        listed.resize(100);

    const int minimum = static_cast<int>(static_cast<double>(mean.total()) * 0.000001 * 6);
    for (const auto& [area, index] : listed) {
        if (area <= minimum)
            continue;
        // Worked in a window around the region; the margin covers the 3x3 operations.
        const cv::Rect window = grownWithin(cv::boundingRect(contours[index]), 2, mean.size());
        const cv::Point offset = -window.tl();
        cv::Mat region = cv::Mat::zeros(window.size(), CV_8U);
        cv::drawContours(region, contours, index, cv::Scalar(255), cv::FILLED, cv::LINE_8, cv::noArray(), 0,
                         offset);
        for (int child = hierarchy[index][2]; child >= 0; child = hierarchy[child][0])
            if (static_cast<int>(cv::contourArea(contours[child])) > minimum)
                cv::drawContours(region, contours, child, cv::Scalar(0), cv::FILLED, cv::LINE_8,
                                 cv::noArray(), 0, offset);
        const cv::Mat inner = erodeEllipse(region, 3);
        const cv::Mat ring = dilateEllipse(region, 3) - inner;
        const double a = meanOver(likelihood(window), inner);
        const double b = meanOver(edges(window), inner);
        const double c = meanOver(edges(window), ring);
        if (a > 6 && ((b < 6 && c > 35) || b < 3.8)) {
            cv::Mat target = holes(window);
            cv::bitwise_or(target, inner, target);
        }
    }
    return holes;
}

} // namespace clipora
