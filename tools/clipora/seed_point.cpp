// A point strictly inside a contour: its centroid, or the first hit of a square spiral around it.
#include "clipora/seed_point.hpp"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace clipora {

cv::Point seedPoint(const std::vector<cv::Point>& contour, int width, int height) {
    const cv::Moments moments = cv::moments(contour);
    cv::Point position = contour.front();
    if (moments.m00 != 0.0)
        position = cv::Point(static_cast<int>(moments.m10 / moments.m00),
                             static_cast<int>(moments.m01 / moments.m00));
    auto fits = [&](const cv::Point& p) {
        return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height &&
               cv::pointPolygonTest(contour, cv::Point2f(static_cast<float>(p.x), static_cast<float>(p.y)),
                                    false) > 0;
    };
    if (fits(position))
        return position;
    static const cv::Point directions[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (int i = 0; i < 2 * std::min(width, height); ++i) {
        position += directions[i % 4] * static_cast<int>(std::nearbyint(1.0 + i / 4.0));
        if (fits(position))
            return position;
    }
    return {-1, -1};
}

} // namespace clipora
