// Choosing the object region from the filled large regions of the strong and the weak edges.
#include "clipora/object_region.hpp"

#include "clipora/region_filter.hpp"

namespace clipora {

cv::Mat chooseObjectRegion(const cv::Mat& high, const cv::Mat& low) {
    const double minimum = static_cast<double>(high.total() / 2000);
    const cv::Mat highFilled = keepLargeRegions(high, minimum);
    const cv::Mat lowFilled = keepLargeRegions(low, minimum);
    const double highCount = cv::countNonZero(highFilled);
    const double lowCount = cv::countNonZero(lowFilled);
    const bool touches =
        cv::countNonZero(lowFilled.col(0)) > 0 || cv::countNonZero(lowFilled.col(low.cols - 1)) > 0;
    return lowCount > highCount * (touches ? 2.0 : 1.5) ? lowFilled : highFilled;
}

} // namespace clipora
