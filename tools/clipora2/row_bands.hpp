// Work on the rows of a picture in bands side by side, on all cores.
#pragma once

#include <opencv2/core.hpp>

#include <functional>

namespace clipora2 {
namespace Graphics {

// Calls body with ranges of about 32 rows that together cover 0..rows, on all cores. OpenCV runs a
// parallel loop on one core when it starts inside another one or while another thread runs one.
void forRowBands(int rows, const std::function<void(const cv::Range&)>& body);

// A picture of zeros, written on all cores.
cv::Mat zeroPicture(cv::Size size, int type);

} // namespace Graphics
} // namespace clipora2
