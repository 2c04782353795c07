// The first object mask from three shots: edge regions, then background cut out by colour statistics.
#pragma once

#include <opencv2/core.hpp>

#include <ostream>

namespace clipora {

struct ObjectMask {
    cv::Mat mask;             // 255 = object
    cv::Mat mean;             // mean picture of the shots
    cv::Mat objectLikelihood; // 255 - background likelihood
    cv::Mat edges;            // edge map
};

// Prints the progress lines "20" and "60".
ObjectMask buildObjectMask(const cv::Mat& s2, const cv::Mat& s3, const cv::Mat& s4, std::ostream& progress);

} // namespace clipora
