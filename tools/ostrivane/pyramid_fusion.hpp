// Band-by-band fusion: at every coefficient the picture with the highest local band energy wins.
#pragma once

#include "ostrivane/laplacian_pyramid.hpp"

#include <opencv2/core.hpp>

#include <functional>

namespace ostrivane {

// Squared band coefficients (saturating), smoothed by a 55x55 Gaussian; the residual is left as is.
Pyramid energyPyramid(const cv::Mat& grey, int levels);

// Where accEnergy <= candEnergy the candidate's band value and energy replace the accumulated ones
// and the index level takes the candidate's index.
void mergeLevel(cv::Mat& accBand, const cv::Mat& candBand, cv::Mat& accEnergy, const cv::Mat& candEnergy,
                cv::Mat& indexLevel, int candidateIndex);

struct FusionState {
    Pyramid accumulated; // three channels; the result's bands
    Pyramid energy;      // built from the reference on the first fusion
    Pyramid index;       // winner's main-list index per band coefficient
    int levels = 0;
};

// Merges one padded, warped candidate; calls `step` once per band level and once more.
void fuseImage(FusionState& state, const cv::Mat& referenceGrey, const cv::Mat& candidate, int candidateIndex,
               const std::function<void()>& step);

} // namespace ostrivane
