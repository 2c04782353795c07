// The peers a user would pick instead of clipora2: Otsu threshold of the backlit shot and GrabCut
// seeded from it.
#include "peers.hpp"

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace bench {

cv::Mat otsuMask(const cv::Mat& backlit)
{
    cv::Mat grey, mask;
    cv::cvtColor(backlit, grey, cv::COLOR_BGR2GRAY);
    cv::threshold(grey, mask, 0, 255, cv::THRESH_BINARY_INV | cv::THRESH_OTSU);
    return mask;
}

cv::Mat grabCutMask(const cv::Mat& front, const cv::Mat& backlit)
{
    const double factor = std::min(1.0, std::sqrt(1.0e6 / static_cast<double>(front.total())));
    cv::Mat smallFront, seed;
    cv::resize(front, smallFront, cv::Size(), factor, factor, cv::INTER_AREA);
    cv::resize(otsuMask(backlit), seed, smallFront.size(), 0, 0, cv::INTER_NEAREST);
    const int margin = std::max(3, smallFront.rows / 100);
    const cv::Mat element = cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2 * margin + 1, 2 * margin + 1));
    cv::Mat sure, maybe;
    cv::erode(seed, sure, element);
    cv::dilate(seed, maybe, element);
    cv::Mat labels(smallFront.size(), CV_8UC1, cv::Scalar(cv::GC_BGD));
    labels.setTo(cv::GC_PR_BGD, maybe);
    labels.setTo(cv::GC_PR_FGD, seed);
    labels.setTo(cv::GC_FGD, sure);
    cv::Mat background, foreground;
    cv::grabCut(smallFront, labels, cv::Rect(), background, foreground, 4, cv::GC_INIT_WITH_MASK);
    cv::Mat mask = (labels == cv::GC_FGD) | (labels == cv::GC_PR_FGD);
    cv::resize(mask, mask, front.size(), 0, 0, cv::INTER_LINEAR);
    cv::threshold(mask, mask, 127, 255, cv::THRESH_BINARY);
    return mask;
}

} // namespace bench
