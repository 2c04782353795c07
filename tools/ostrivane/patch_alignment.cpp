// Correspondences measured to a fraction of a pixel by iterative gradient patch matching.
#include "ostrivane/patch_alignment.hpp"

#include <opencv2/video/tracking.hpp>

namespace ostrivane {

void measureCorrespondences(const cv::Mat& previousGrey, const cv::Mat& currentGrey, const ScaleShift& fit,
                            const Points& b, Points& measuredA, Points& measuredB) {
    measuredA.clear();
    measuredB.clear();
    if (b.empty())
        return;
    Points followed;
    followed.reserve(b.size());
    for (const cv::Point2f& point : b)
        followed.emplace_back(static_cast<float>(fit.s * point.x + fit.tx),
                              static_cast<float>(fit.s * point.y + fit.ty));
    std::vector<uchar> found;
    std::vector<float> error;
    // The fit is already within a pixel or two: no coarser levels are needed.
    cv::calcOpticalFlowPyrLK(currentGrey, previousGrey, b, followed, found, error, cv::Size(31, 31), 0,
                             cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 40, 0.001),
                             cv::OPTFLOW_USE_INITIAL_FLOW);
    for (std::size_t k = 0; k < b.size(); ++k) {
        if (!found[k])
            continue;
        measuredA.push_back(followed[k]);
        measuredB.push_back(b[k]);
    }
}

} // namespace ostrivane
