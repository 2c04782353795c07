// Background that is certain: high likelihood away from the object's outline and edges.
#include "clipora/confident_background.hpp"

#include "clipora/mask_ops.hpp"

namespace clipora {

cv::Mat confidentBackground(const cv::Mat& likelihood, const cv::Mat& objectRegion, const cv::Mat& high) {
    cv::Mat combined;
    cv::bitwise_and(erodeEllipse(objectRegion, 15), likelihood, combined);
    return closeEllipse(above(combined, 230), 9) - high;
}

} // namespace clipora
