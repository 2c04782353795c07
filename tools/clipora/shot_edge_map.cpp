// Edge map of three shots: the per-pixel maximum of their smoothed, clipped Sobel responses.
#include "clipora/shot_edge_map.hpp"

#include "clipora/mask_ops.hpp"

#include <opencv2/imgproc.hpp>

namespace clipora {

namespace {

cv::Mat edgesOf(const cv::Mat& shot, int box) {
    cv::Mat grey, smooth;
    cv::cvtColor(shot, grey, cv::COLOR_BGR2GRAY);
    cv::blur(grey, smooth, cv::Size(box, box), cv::Point(-1, -1), cv::BORDER_REFLECT_101);
    auto sobel = [&](int dx, int dy, double scale) {
        cv::Mat out;
        cv::Sobel(smooth, out, CV_8U, dx, dy, 7, scale, 0, cv::BORDER_REFLECT_101);
        return out;
    };
    cv::Mat x = sobel(1, 0, -0.008) + sobel(1, 0, 0.008);
    cv::Mat y = sobel(0, 1, -0.008) + sobel(0, 1, 0.012);
    return x + y;
}

} // namespace

cv::Mat shotEdgeMap(const cv::Mat& s2, const cv::Mat& s3, const cv::Mat& s4) {
    const int k = roundHalfAway((s2.cols + s2.rows) / 2 * 0.001 * 1.2);
    const int box = 2 * k + 1;
    cv::Mat edges = cv::max(edgesOf(s2, box), edgesOf(s3, box));
    return cv::max(edges, edgesOf(s4, box));
}

} // namespace clipora
