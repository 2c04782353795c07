// Mask conventions: elliptic morphology that ignores the border, region means, rounding.
#pragma once

#include <opencv2/core.hpp>

namespace clipora {

cv::Mat erodeEllipse(const cv::Mat& mask, int size);
cv::Mat dilateEllipse(const cv::Mat& mask, int size);
cv::Mat openEllipse(const cv::Mat& mask, int size);
cv::Mat closeEllipse(const cv::Mat& mask, int size);

// 255 where values > threshold, else 0.
cv::Mat above(const cv::Mat& values, double threshold);

// Mean of the first channel over the mask's non-zero pixels; 0 for an empty mask.
double meanOver(const cv::Mat& values, const cv::Mat& mask);

// Nearest integer, halves away from zero (the tool's sizes are derived this way).
int roundHalfAway(double value);

// The rectangle grown by margin on every side, clipped to the picture.
cv::Rect grownWithin(const cv::Rect& rect, int margin, cv::Size picture);

} // namespace clipora
