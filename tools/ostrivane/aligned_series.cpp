// The main pictures after the first, read, brightness-matched, described and their transforms onto
// the reference found on worker threads one picture ahead of the fusion, handed out in list order.
#include "ostrivane/aligned_series.hpp"

#include "ostrivane/alignment.hpp"
#include "ostrivane/brightness_match.hpp"
#include "ostrivane/scale_shift_fit.hpp"

namespace ostrivane {

AlignedSeries::AlignedSeries(const std::vector<std::string>& series, const cv::Mat& reference, int shiftLimit,
                             const RetryPolicy& retry, const RunLog& log)
    : series_(series), reference_(reference), shiftLimit_(shiftLimit), retry_(retry), log_(log),
      previousTransform_(ScaleShift().matrix()), previousMean_(cv::mean(reference)[0]) {
    if (series_.size() < 2)
        return;
    read_ = std::async(std::launch::async, [this] { return loadImage(series_[1], retry_); });
    prepared_ = std::async(std::launch::async, [this] { return prepare(1); });
}

AlignedSeries::~AlignedSeries() {
    // A pending task reads the members; it ends before they go.
    if (prepared_.valid())
        prepared_.wait();
    if (read_.valid())
        read_.wait();
}

AlignedPicture AlignedSeries::prepare(std::size_t number) {
    if (!reference_.empty()) {
        previousFeatures_ = computeFeatures(reference_);
        reference_.release();
    }
    AlignedPicture aligned;
    aligned.picture = read_.get();
    // Pictures are read in list order, each after the one before.
    if (number + 1 < series_.size())
        read_ = std::async(std::launch::async,
                           [this, number] { return loadImage(series_[number + 1], retry_); });
    previousMean_ = matchBrightnessToMean(previousMean_, aligned.picture);
    Features features = computeFeatures(aligned.picture);
    aligned.transform = transformOntoReference(previousFeatures_, features, previousTransform_, shiftLimit_, log_);
    previousFeatures_ = std::move(features);
    previousTransform_ = aligned.transform;
    return aligned;
}

AlignedPicture AlignedSeries::next() {
    AlignedPicture aligned = prepared_.get();
    ++nextNumber_;
    if (nextNumber_ < series_.size())
        prepared_ = std::async(std::launch::async, [this, number = nextNumber_] { return prepare(number); });
    return aligned;
}

} // namespace ostrivane
