// Signed 16-bit Laplacian pyramids: level count, padding, decomposition and reconstruction.
#pragma once

#include <opencv2/core.hpp>

#include <vector>

namespace ostrivane {

using Pyramid = std::vector<cv::Mat>; // bands 0..L-2, low-pass residual L-1

// floor(log2(max(rows, cols) / 2)) - 1.
int levelCount(int rows, int cols);

// The reference size extended to the next multiple of 2^levels, rows and columns separately.
cv::Size paddedSize(int rows, int cols, int levels);

// Extends the picture at the bottom and right to the next multiple of 2^levels of the reference
// size (mirror including the edge pixel).
void padToPyramid(cv::Mat& picture, int rows, int cols, int levels);

Pyramid laplacianPyramid(const cv::Mat& picture, int levels);

// Zeros of every level's size for a picture of this padded size.
Pyramid zeroPyramid(cv::Size padded, int levels);

// Sum of the expanded residual and the bands; signed 16-bit.
cv::Mat collapsePyramid(const Pyramid& pyramid);

} // namespace ostrivane
