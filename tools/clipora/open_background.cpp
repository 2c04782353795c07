// Background regions that open into the object: fills from the confident background, kept when
// flat, unlike the object and bounded by strong edges.
#include "clipora/open_background.hpp"

#include "clipora/mask_ops.hpp"
#include "clipora/seed_point.hpp"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace clipora {

cv::Mat openBackgroundRegions(const cv::Mat& mean, const cv::Mat& objectLikelihood, const cv::Mat& confident,
                              const cv::Mat& barrier, const cv::Mat& edges) {
    const int width = mean.cols, height = mean.rows;
    cv::Mat out = cv::Mat::zeros(mean.size(), CV_8U);
    cv::Mat done = cv::Mat::zeros(mean.size(), CV_8U);
    cv::Mat fillMask;
    cv::copyMakeBorder(barrier, fillMask, 1, 1, 1, 1, cv::BORDER_CONSTANT, cv::Scalar(0));
    const int n = 2 * roundHalfAway((height + width) / 2 * 0.001) + 1;
    const int minimum = static_cast<int>(static_cast<double>(mean.total()) * 0.000001 * 6);

    std::vector<std::vector<cv::Point>> contours;
    std::vector<cv::Vec4i> hierarchy;
    cv::findContours(confident, contours, hierarchy, cv::RETR_CCOMP, cv::CHAIN_APPROX_SIMPLE);
    std::vector<std::pair<int, int>> listed; // (truncated area, index), largest first
    for (int i = 0; i < static_cast<int>(contours.size()); ++i)
        listed.emplace_back(static_cast<int>(cv::contourArea(contours[i])), i);
    std::sort(listed.rbegin(), listed.rend());

    cv::Mat fill = cv::Mat::zeros(mean.size(), CV_8U); // cleared again after every region
    int counted = 0;
    for (const auto& [area, index] : listed) {
        if (counted >= 60)
            break;
        if (area < minimum || hierarchy[index][3] >= 0)
            continue;
        const cv::Point seed = seedPoint(contours[index], width, height);
        if (seed.x < 0 || seed.y < 0 || seed.x >= width || seed.y >= height || done.at<uchar>(seed) != 0)
            continue;
        cv::Rect filled;
        cv::floodFill(fill, fillMask, seed, cv::Scalar(255), &filled, cv::Scalar(0), cv::Scalar(0), 4);
        if (filled.area() > 0) {
            // The fill's window, grown so that the n x n operations see all they would see.
            const cv::Rect window = grownWithin(filled, n + 1, mean.size());
            const cv::Mat region = fill(window);
            const cv::Mat inner = erodeEllipse(region, n);
            const cv::Mat ring = dilateEllipse(region, n) - inner;
            if (cv::countNonZero(inner) > 0) {
                const double a = meanOver(objectLikelihood(window), inner);
                const double b = meanOver(edges(window), ring);
                const double c = meanOver(edges(window), inner);
                if ((a < 60 && c < 6 && b > 20) || (a < 30 && c < 6)) {
                    cv::Mat target = out(window);
                    cv::bitwise_or(target, region, target);
                }
                cv::Mat seen = done(window);
                cv::bitwise_or(seen, region, seen);
            }
            fill(window).setTo(0);
        }
        ++counted;
    }
    return out;
}

} // namespace clipora
