// The mean of three shots (with the blue channel lowered by one half before rounding).
#pragma once

#include <opencv2/core.hpp>

namespace clipora {

cv::Mat meanPicture(const cv::Mat& s2, const cv::Mat& s3, const cv::Mat& s4);

} // namespace clipora
