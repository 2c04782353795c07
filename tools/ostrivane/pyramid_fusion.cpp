// Band-by-band fusion: at every coefficient the picture with the highest local band energy wins.
#include "ostrivane/pyramid_fusion.hpp"

#include <opencv2/imgproc.hpp>

namespace ostrivane {

Pyramid energyPyramid(const cv::Mat& grey, int levels) {
    Pyramid pyramid = laplacianPyramid(grey, levels);
    for (int level = 0; level < levels - 1; ++level) {
        cv::Mat squared;
        cv::multiply(pyramid[level], pyramid[level], squared);
        cv::GaussianBlur(squared, pyramid[level], cv::Size(55, 55), 0, 0, cv::BORDER_REFLECT_101);
    }
    return pyramid;
}

void mergeLevel(cv::Mat& accBand, const cv::Mat& candBand, cv::Mat& accEnergy, const cv::Mat& candEnergy,
                cv::Mat& indexLevel, int candidateIndex) {
    if (accBand.size() != candBand.size() || accEnergy.size() != candEnergy.size() ||
        accBand.size() != accEnergy.size() || indexLevel.size() != accEnergy.size())
        CV_Error(cv::Error::StsUnmatchedSizes, "pyramid levels of different sizes");
    cv::Mat wins;
    cv::compare(accEnergy, candEnergy, wins, cv::CMP_LE);
    candBand.copyTo(accBand, wins);
    candEnergy.copyTo(accEnergy, wins);
    indexLevel.setTo(candidateIndex, wins);
}

void fuseImage(FusionState& state, const cv::Mat& referenceGrey, const cv::Mat& candidate, int candidateIndex,
               const std::function<void()>& step) {
    if (state.energy.empty())
        state.energy = energyPyramid(referenceGrey, state.levels);
    cv::Mat grey;
    cv::cvtColor(candidate, grey, cv::COLOR_BGR2GRAY);
    const Pyramid bands = laplacianPyramid(candidate, state.levels);
    const Pyramid energy = energyPyramid(grey, state.levels);
    for (int level = 0; level < state.levels - 1; ++level) {
        mergeLevel(state.accumulated[level], bands[level], state.energy[level], energy[level],
                   state.index[level], candidateIndex);
        step();
    }
    step();
}

} // namespace ostrivane
