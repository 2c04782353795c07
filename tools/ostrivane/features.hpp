// Keypoints (ORB detector, Harris score) and their point-pair descriptors for one picture.
#pragma once

#include <opencv2/core.hpp>

#include <vector>

namespace ostrivane {

struct Features {
    std::vector<cv::KeyPoint> keypoints;
    cv::Mat descriptors; // one 32-byte row per keypoint
    cv::Mat grey;        // the picture in grey, for measuring correspondences
};

std::vector<cv::KeyPoint> detectKeypoints(const cv::Mat& picture);

// ERR_INTERNAL_ERROR when the descriptor rows do not match the keypoints they were computed for.
cv::Mat computeDescriptors(const cv::Mat& picture, std::vector<cv::KeyPoint>& keypoints);

Features computeFeatures(const cv::Mat& picture);

} // namespace ostrivane
