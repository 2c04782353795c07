// Correspondences measured to a fraction of a pixel: the patch around each keypoint of the current
// picture is followed into the previous picture from where a first fit places it, by iterative
// gradient patch matching (Lucas-Kanade, inverse compositional, shift only), on halved pictures when
// they are large. Only the patches are read, so no picture-sized gradient buffers are needed.
#pragma once

#include "ostrivane/scale_shift_fit.hpp"

#include <opencv2/core.hpp>

#include <optional>
#include <vector>

namespace ostrivane {

// The points to measure in a picture of this size: the keypoints and a grid over the whole picture
// (flat grid patches are dropped by the measurement).
Points measurementPoints(const Points& keypoints, cv::Size size);

// How often a picture of this size is halved before its patches are followed, so that a patch holds
// as much of the scene on a large picture as on a small one.
int measurementLevel(cv::Size size);

// Grey 8-bit pictures; b are current-picture points, each paired with its previous-picture point and
// weighted by its patch's gradient energy. Points whose patch leaves a picture, has too little texture
// or does not settle are dropped.
std::vector<WeightedPair> measureCorrespondences(const cv::Mat& previousGrey, const cv::Mat& currentGrey,
                                                 const ScaleShift& fit, const Points& b);

// The step of the current picture onto the previous one (grey 8-bit pictures) measured from the
// patches of a grid alone, from a first guess: on reduced pictures first, each level's fit the next
// one's guess. Empty when too few patches agree on one mapping: the pictures share too little detail.
std::optional<ScaleShift> measureStepFromPatches(const cv::Mat& previousGrey, const cv::Mat& currentGrey,
                                                 const ScaleShift& guess);

} // namespace ostrivane
