#include "mainwindow/tests/studio_truth.h"

#include "simbody/scene.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include <algorithm>
#include <cmath>

namespace studio_truth {

double IoU(const cv::Mat& a, const cv::Mat& b) {
    const int joined = cv::countNonZero(a | b);
    return joined == 0 ? 1 : static_cast<double>(cv::countNonZero(a & b)) / joined;
}

double Covered(const cv::Mat& part, const cv::Mat& mask) {
    const int all = cv::countNonZero(part);
    return all == 0 ? 1 : static_cast<double>(cv::countNonZero(part & mask)) / all;
}

cv::Mat HolesOf(const cv::Mat& mask) {
    cv::Mat outside;
    cv::bitwise_not(mask, outside);
    cv::Mat bordered;
    cv::copyMakeBorder(outside, bordered, 1, 1, 1, 1, cv::BORDER_CONSTANT, cv::Scalar(255));
    cv::floodFill(bordered, cv::Point(0, 0), cv::Scalar(0));
    return bordered(cv::Rect(1, 1, mask.cols, mask.rows)).clone();
}

cv::Mat ThinPartsOf(const cv::Mat& mask) {
    cv::Mat opened;
    cv::morphologyEx(mask, opened, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(9, 9)));
    return mask & ~opened;
}

cv::Mat ObjectOf(const cv::Mat& picture) {
    cv::Mat grey;
    cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
    double brightest = 0;
    cv::minMaxLoc(grey, nullptr, &brightest);
    return grey < 0.75 * brightest;
}

double AngleShown(const cv::Mat& picture, double* iou) {
    // Compared small: the silhouettes differ by the turn, not by the pixel.
    const cv::Size small(240, 240 * picture.rows / picture.cols);
    cv::Mat shown;
    cv::resize(ObjectOf(picture), shown, small, 0, 0, cv::INTER_AREA);
    shown = shown >= 128;
    double best = -1;
    double bestAngle = 0;
    auto tryAngle = [&](double angle) {
        const double match = IoU(shown, simbody::ObjectMask(angle, small.width, small.height));
        if (match > best) {
            best = match;
            bestAngle = angle;
        }
    };
    for (int angle = 0; angle < 360; angle += 5) {
        tryAngle(angle);
    }
    const double coarse = bestAngle;
    for (int offset = -4; offset <= 4; ++offset) {
        tryAngle(std::fmod(coarse + offset + 360, 360));
    }
    if (iou) {
        *iou = best;
    }
    return bestAngle;
}

namespace {

cv::Mat Grey(const cv::Mat& picture) {
    cv::Mat grey;
    cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
    grey.convertTo(grey, CV_32F);
    return grey;
}

cv::Mat BandPass(const cv::Mat& grey) {
    cv::Mat fine, coarse;
    cv::GaussianBlur(grey, fine, cv::Size(), 0.7);
    cv::GaussianBlur(grey, coarse, cv::Size(), 2.5);
    return fine - coarse;
}

} // namespace

double DetailPsnr(const cv::Mat& picture, const cv::Mat& truth, const cv::Mat& wholeMask) {
    // Around the mask only, with room for the blur's reach.
    cv::Rect around = cv::boundingRect(wholeMask);
    around = cv::Rect(around.x - 8, around.y - 8, around.width + 16, around.height + 16) &
             cv::Rect(0, 0, truth.cols, truth.rows);
    const cv::Mat reference = Grey(truth(around));
    const cv::Mat moving = Grey(picture(around));
    const cv::Mat mask = wholeMask(around);
    cv::Mat warp = cv::Mat::eye(2, 3, CV_32F);
    try {
        cv::findTransformECC(reference, moving, warp, cv::MOTION_AFFINE,
                             cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 100, 1e-6), mask, 5);
    } catch (const cv::Exception&) {
        warp = cv::Mat::eye(2, 3, CV_32F); // no fit: compared as it is
    }
    cv::Mat registered;
    cv::warpAffine(moving, registered, warp, moving.size(), cv::INTER_CUBIC + cv::WARP_INVERSE_MAP);
    cv::Mat difference = BandPass(registered) - BandPass(reference);
    difference = difference.mul(difference);
    return 10 * std::log10(255.0 * 255.0 / std::max(1e-6, cv::mean(difference, mask)[0]));
}

}  // namespace studio_truth
