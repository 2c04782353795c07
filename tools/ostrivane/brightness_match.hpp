// Brightness matching of a picture to a reference by the ratio of their blue-channel means.
#pragma once

#include <opencv2/core.hpp>

namespace ostrivane {

// Every element of the picture becomes element * mean_ref / mean_pic (blue channel means), rounded
// and saturated. A zero mean on either side leaves the picture as it is.
void matchBrightness(const cv::Mat& reference, cv::Mat& picture);

// The same with the reference's blue mean given; returns the picture's blue mean after matching
// (the next picture's reference mean).
double matchBrightnessToMean(double referenceMean, cv::Mat& picture);

} // namespace ostrivane
