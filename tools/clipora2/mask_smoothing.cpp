// Smoothing of the full-size object mask, stronger for the product kinds 3 and 4.
#include "clipora2/mask_smoothing.hpp"

#include "clipora2/banded_morphology.hpp"
#include "clipora2/console.hpp"
#include "clipora2/contour_filter.hpp"
#include "clipora2/levels.hpp"
#include "clipora2/mask_box.hpp"
#include "clipora2/row_bands.hpp"
#include "clipora2/timing.hpp"

#include <opencv2/imgproc.hpp>

#include <iostream>

namespace clipora2 {
namespace Graphics {

namespace {

void blur(cv::Mat& picture, int size)
{
    cv::GaussianBlur(picture, picture, cv::Size(size, size), 0, 0);
}

void thresholdDilateBlurLevels(cv::Mat& picture, int dilateSize, double black, double white)
{
    cv::threshold(picture, picture, 167, 255, cv::THRESH_BINARY);
    morphology(picture, picture, cv::MORPH_DILATE, ellipse(dilateSize));
    blur(picture, 29);
    levels(picture, black, white, 2.0);
}

// The steps on a part of the mask and of the result that holds every pixel they can make non-zero.
void smoothPart(cv::Mat& mask, cv::Mat& result, double minArea, int productId)
{
    const cv::Mat small = ellipse(3);

    cv::Mat band;
    morphology(mask, band, cv::MORPH_GRADIENT, small);
    forRowBands(band.rows, [&](const cv::Range& rows) {
        cv::Mat part = band.rowRange(rows.start, rows.end);
        part.convertTo(part, CV_8U, 255);
    });
    blur(band, 3);
    cv::threshold(band, band, 1, 1, cv::THRESH_BINARY);
    forRowBands(mask.rows, [&](const cv::Range& rows) {
        cv::Mat part = mask.rowRange(rows.start, rows.end);
        cv::subtract(part, band.rowRange(rows.start, rows.end), part);
    });

    morphology(mask, mask, cv::MORPH_OPEN, small);
    morphology(mask, mask, cv::MORPH_CLOSE, small);
    forRowBands(mask.rows, [&](const cv::Range& rows) {
        cv::Mat part = mask.rowRange(rows.start, rows.end);
        part.convertTo(part, CV_8U, 255);
    });
    cv::drawContours(result, outerContoursAbove(mask, minArea), -1, cv::Scalar(255), cv::FILLED, cv::LINE_8);

    if (productId != 3 && productId != 4) {
        blur(result, kSmoothKernel);
        levels(result, 170, 180, 1.0);
    } else {
        blur(result, 29);
        levels(result, 170, 180, 2.0);
        for (int i = 0; i < 2; ++i)
            thresholdDilateBlurLevels(result, 9, 170, 180);
        if (productId == 4)
            thresholdDilateBlurLevels(result, 3, 200, 210);
    }
    cv::threshold(result, result, 167, 1, cv::THRESH_BINARY);
}

} // namespace

cv::Mat smoothMask(cv::Mat& mask, double minArea, int productId)
{
    const Stopwatch clock;
    cv::Mat result = zeroPicture(mask.size(), CV_8UC1);
    // Zeros stay zeros: the steps change nothing farther from the mask's pixels than their reach (about
    // 70 pixels with every blur and dilation added up), so they run on the mask's box widened beyond that.
    const cv::Rect box = nonZeroBox(mask);
    if (!box.empty()) {
        constexpr int kReach = 128;
        const cv::Rect part =
            cv::Rect(box.x - kReach, box.y - kReach, box.width + 2 * kReach, box.height + 2 * kReach) &
            cv::Rect(0, 0, mask.cols, mask.rows);
        // Copies, not views: OpenCV blurs a view of a larger picture by another method than a whole picture.
        cv::Mat maskPart = mask(part).clone();
        cv::Mat resultPart = cv::Mat::zeros(part.size(), CV_8UC1);
        smoothPart(maskPart, resultPart, minArea, productId);
        maskPart.copyTo(mask(part));
        resultPart.copyTo(result(part));
    }
    clipora2::console() << "  sm t: " << clock.text() << std::endl;
    return result;
}

} // namespace Graphics
} // namespace clipora2
