// Whole-picture operations of the image library done in row bands on the worker threads
// (worker_pool.hpp), with exactly the results of the library's whole-picture calls. The library runs
// one parallel loop at a time in a process, so its own loops would wait for each other's threads.
#pragma once

#include <opencv2/core.hpp>

namespace ostrivane {

// cv::pyrDown(source, into, into.size(), BORDER_REFLECT_101) into a matrix already of the reduced
// size and the source's type.
void pyrDownInBands(const cv::Mat& source, cv::Mat& into);

// cv::pyrUp(source, into, into.size(), BORDER_REFLECT_101) into a matrix already of twice the
// source's size and its type.
void pyrUpInBands(const cv::Mat& source, cv::Mat& into);

// cv::cvtColor(colour, grey, COLOR_BGR2GRAY) into a matrix already of the picture's size, 8-bit.
void greyInBands(const cv::Mat& colour, cv::Mat& grey);

// into = a + b (saturating), into already of their size and type; into may be a or b.
void addInBands(const cv::Mat& a, const cv::Mat& b, cv::Mat& into);

// source.convertTo(into, depth) (saturating); into is allocated when it is not of the size.
void convertInBands(const cv::Mat& source, cv::Mat& into, int depth);

} // namespace ostrivane
