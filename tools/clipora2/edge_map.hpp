// Edge maps: strongest Sobel response over the colour channels of a bilateral-smoothed picture, thresholded.
#pragma once

#include <opencv2/core.hpp>

namespace clipora2 {
namespace Graphics {

// 255 where the largest channel of the summed signed derivatives exceeds the threshold, else 0.
void edgeMap(const cv::Mat& picture, int threshold, cv::Mat& out);
cv::Mat edgeMapTask(const cv::Mat& picture, int threshold);

// Saturating sum of the edge maps of two pictures, computed in parallel.
cv::Mat combinedEdgeMap(const cv::Mat& first, int firstThreshold, const cv::Mat& second, int secondThreshold);

// One derivative: Sobel of kernel 7, 8-bit output, the factor as scale.
cv::Mat sobelTask(const cv::Mat& picture, int xOrder, int yOrder, double factor);

// Bilinear resize; height first.
cv::Mat resize(const cv::Mat& picture, int height, int width);

} // namespace Graphics
} // namespace clipora2
