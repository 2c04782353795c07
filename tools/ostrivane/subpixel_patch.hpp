// A float patch read from a grey 8-bit picture at a sub-pixel centre by bilinear interpolation, into
// a caller's buffer that is reused from call to call.
#pragma once

#include <opencv2/core.hpp>

namespace ostrivane {

// `patch` becomes `size` CV_32F (allocated only when it is not already); the picture is CV_8UC1.
// Pixel centres and the patch's placement are those of cv::getRectSubPix; outside the picture the
// border pixels repeat.
void readSubpixelPatch(const cv::Mat& picture, cv::Size size, cv::Point2f centre, cv::Mat& patch);

} // namespace ostrivane
