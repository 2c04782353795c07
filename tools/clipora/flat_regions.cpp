// Removing flat background patches that strong edges cut off inside the mask.
#include "clipora/flat_regions.hpp"

#include "clipora/mask_ops.hpp"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace clipora {

cv::Mat flatEdgeRegions(const cv::Mat& mean, const cv::Mat& candidates, const cv::Mat& objectLikelihood,
                        const cv::Mat& edges) {
    cv::Mat out = cv::Mat::zeros(candidates.size(), CV_8U);
    const double minimum = roundHalfAway(static_cast<double>(candidates.total()) * 0.000001 * 2);
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(candidates, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    std::vector<std::pair<double, int>> listed;
    for (int i = 0; i < static_cast<int>(contours.size()); ++i)
        listed.emplace_back(cv::contourArea(contours[i]), i);
    std::stable_sort(listed.begin(), listed.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    if (listed.size() > 100)
        listed.resize(100);
    for (const auto& [area, index] : listed) {
        if (area <= minimum)
            continue;
        const cv::Rect window = grownWithin(cv::boundingRect(contours[index]), 2, candidates.size());
        cv::Mat region = cv::Mat::zeros(window.size(), CV_8U);
        cv::drawContours(region, contours, index, cv::Scalar(255), cv::FILLED, cv::LINE_8, cv::noArray(), 0,
                         -window.tl());
        const cv::Mat inner = erodeEllipse(region, 3);
        if (cv::countNonZero(inner) == 0)
            continue;
        const double a = meanOver(objectLikelihood(window), inner);
        const double b = meanOver(edges(window), inner);
        cv::Scalar means, deviations;
        cv::meanStdDev(mean(window), means, deviations, inner);
        const double d = std::max({deviations[0], deviations[1], deviations[2]});
        if (a < 40 && b > 90 && d < 12) {
            cv::Mat target = out(window);
            cv::bitwise_or(target, region, target);
        }
    }
    return out;
}

cv::Mat removeFlatRegions(const cv::Mat& mean, const cv::Mat& mask, const cv::Mat& edges,
                          const cv::Mat& objectLikelihood) {
    const cv::Mat out = mask - above(objectLikelihood, 250);
    cv::Mat candidates = out - erodeEllipse(above(edges, 150), 5);
    candidates = dilateEllipse(flatEdgeRegions(mean, candidates, objectLikelihood, edges), 3);
    return mask - candidates;
}

} // namespace clipora
