// What the pictures of a road show of the simulated studio, measured against the studio's own truth.
#pragma once

#include <opencv2/core.hpp>

namespace studio_truth {

double IoU(const cv::Mat& a, const cv::Mat& b);
// The share (0..1) of the pixels of `part` that `mask` covers.
double Covered(const cv::Mat& part, const cv::Mat& mask);
// The background an object's outline encloses (its holes), and its parts narrower than nine pixels.
cv::Mat HolesOf(const cv::Mat& mask);
cv::Mat ThinPartsOf(const cv::Mat& mask);
// What is darker than the bright backdrop in a picture.
cv::Mat ObjectOf(const cv::Mat& picture);
// The turntable angle (degrees, 0..359) whose truth mask the object in the picture matches best, with
// the intersection over union there.
double AngleShown(const cv::Mat& picture, double* iou = nullptr);

// How close a picture's fine detail comes to the truth's where the mask is, in dB: the picture is first
// registered onto the truth (a focus-stacking tool may shift and scale its result a little), then both are
// band-passed, which leaves out brightness and keeps sharpness.
double DetailPsnr(const cv::Mat& picture, const cv::Mat& truth, const cv::Mat& mask);

}  // namespace studio_truth
