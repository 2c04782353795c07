// Keypoints (ORB detector, Harris score) and their point-pair descriptors for one picture.
#include "ostrivane/features.hpp"

#include "ostrivane/brief_descriptor.hpp"
#include "ostrivane/tool_error.hpp"

#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

namespace ostrivane {

namespace {

// The detector places corners on whole pixels of its pyramid levels; the saddle of the grey-level
// gradients around each gives its position to a fraction of a pixel. A position that wanders off
// keeps the detector's.
void refinePositions(const cv::Mat& grey, std::vector<cv::KeyPoint>& keypoints) {
    if (keypoints.empty())
        return;
    std::vector<cv::Point2f> points;
    cv::KeyPoint::convert(keypoints, points);
    cv::cornerSubPix(grey, points, cv::Size(5, 5), cv::Size(-1, -1),
                     cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 30, 0.01));
    for (std::size_t k = 0; k < points.size(); ++k) {
        const cv::Point2f moved = points[k] - keypoints[k].pt;
        if (moved.dot(moved) < 4.0f)
            keypoints[k].pt = points[k];
    }
}

cv::Mat greyOf(const cv::Mat& picture) {
    cv::Mat grey;
    if (picture.channels() == 3)
        cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
    else
        grey = picture;
    return grey;
}

// The detector reads colour pictures as this same grey.
std::vector<cv::KeyPoint> detectInGrey(const cv::Mat& grey) {
    cv::Ptr<cv::ORB> detector = cv::ORB::create(1000, 1.2f, 8, 48, 0, 2, cv::ORB::HARRIS_SCORE, 48, 10);
    std::vector<cv::KeyPoint> keypoints;
    detector->detect(grey, keypoints);
    refinePositions(grey, keypoints);
    return keypoints;
}

cv::Mat describeInGrey(const cv::Mat& grey, std::vector<cv::KeyPoint>& keypoints) {
    cv::Mat descriptors = computeBrief(grey, keypoints);
    if (descriptors.rows != static_cast<int>(keypoints.size()))
        throwError("ERR_INTERNAL_ERROR", "");
    return descriptors;
}

} // namespace

std::vector<cv::KeyPoint> detectKeypoints(const cv::Mat& picture) {
    return detectInGrey(greyOf(picture));
}

cv::Mat computeDescriptors(const cv::Mat& picture, std::vector<cv::KeyPoint>& keypoints) {
    return describeInGrey(greyOf(picture), keypoints);
}

Features computeFeatures(const cv::Mat& picture) {
    // One grey picture for the detector, the descriptors and the patch measurement.
    Features features;
    features.grey = greyOf(picture);
    features.keypoints = detectInGrey(features.grey);
    // The descriptor step drops keypoints it cannot describe; the kept list is the one the rows
    // belong to, so matches index both alike.
    features.descriptors = describeInGrey(features.grey, features.keypoints);
    return features;
}

} // namespace ostrivane
