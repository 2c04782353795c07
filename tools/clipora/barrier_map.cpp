// Barriers for the background fills: the band along the object region's outline plus strong edges.
#include "clipora/barrier_map.hpp"

#include <opencv2/imgproc.hpp>

namespace clipora {

cv::Mat barrierMap(const cv::Mat& objectRegion, const cv::Mat& high) {
    cv::Mat blurred, band;
    cv::blur(objectRegion, blurred, cv::Size(3, 3), cv::Point(-1, -1), cv::BORDER_REFLECT_101);
    cv::inRange(blurred, cv::Scalar(1), cv::Scalar(254), band);
    return band + high;
}

} // namespace clipora
