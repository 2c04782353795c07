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

// The run's pyramids and the buffers one picture's pyramids are built in. Everything is allocated
// once for the padded size and reused for every picture; the work on a level runs in row bands on
// the worker threads, and the bands are fixed by the level's size alone, so the result does not
// depend on the thread count.
class FusionState {
public:
    FusionState(cv::Size padded, int levels);

    Pyramid accumulated; // three channels; the result's bands
    Pyramid energy;      // the winners' band energies
    Pyramid index;       // winner's main-list index per band coefficient
    int levels = 0;

    // The reference picture (its own size, padded here): its bands and band energies start the
    // accumulated pyramids, the index is all zeros.
    void start(const cv::Mat& reference);

    // Merges one warped candidate (the reference's size, padded here; its pixels are let go once
    // copied); calls `step` once per band level and once more.
    void fuse(cv::Mat candidate, int candidateIndex, const std::function<void()>& step);

    // The unpadded part of the buffer the next candidate's pyramid starts from, for writing the
    // candidate straight into it (no copy); raises a size error when the size is not the reference's.
    cv::Mat input(cv::Size candidateSize);
    // Merges the candidate written into `input`, as `fuse` does.
    void fuseInput(int candidateIndex, const std::function<void()>& step);

    // Frees the energies and the picture buffers once the last picture is merged.
    void releaseWorkBuffers();

private:
    void buildGaussians(const cv::Mat& picture); // pads a copy of the picture into level 0
    void padInput();    // level 0 holds the picture at its top left: mirrors it into the margins
    void buildLevels(); // the grey level 0 and the reductions, from the colour level 0
    // Band l of the colour picture and the band energy of its grey version, merged (or stored when
    // candidateIndex < 0) into the accumulated level.
    void mergeBandLevel(int level, int candidateIndex);

    cv::Size pictureSize_;  // the reference's, unpadded
    Pyramid colour_, grey_; // Gaussian pyramids of the current picture, 8-bit
    cv::Mat colourUpStore_, energyStore_; // level-0 buffers, each serving two steps of a level
};

} // namespace ostrivane
