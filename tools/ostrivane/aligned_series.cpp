// The focus series read, brightness-matched, described and each picture's transform onto the reference
// found on worker threads, several pictures ahead of the fusion, handed out in list order.
#include "ostrivane/aligned_series.hpp"

#include "ostrivane/alignment.hpp"
#include "ostrivane/brightness_match.hpp"

#include <algorithm>

namespace ostrivane {

namespace {

// Two pictures are worked on ahead of the fusion up to 8 megapixels, one above: the peak memory
// stays that of one picture read ahead of the fusion at a time.
constexpr double kAheadPixels = 16e6;
constexpr std::size_t kFewestAhead = 1, kMostAhead = 2;

} // namespace

AlignedSeries::AlignedSeries(const std::vector<std::string>& series, const RetryPolicy& retry, const RunLog& log)
    : seriesSize_(series.size()), retry_(retry), log_(log), previousTransform_(ScaleShift().matrix()) {
    // Folders are entered in list order, as the pictures are read one after another: a relative folder
    // is taken from the folder before. Only the reading and what follows runs on worker threads.
    try {
        for (const std::string& path : series)
            pictures_.push_back(enterPictureFolder(path));
    } catch (...) {
        enterFailure_ = std::current_exception();
    }
    if (!pictures_.empty())
        referenceRead_ = std::async(std::launch::async, [this] { return readEnteredPicture(pictures_[0], retry_); });
}

AlignedSeries::~AlignedSeries() {
    // The tasks read the members; they end before the members go.
    for (Slot& slot : slots_)
        if (slot.prepared.valid())
            slot.prepared.wait();
    if (referenceRead_.valid())
        referenceRead_.wait();
    if (lastFeatures_.valid())
        lastFeatures_.wait();
}

cv::Mat AlignedSeries::reference() {
    if (!referenceRead_.valid())
        std::rethrow_exception(enterFailure_);
    cv::Mat reference = referenceRead_.get();
    shiftLimit_ = reference.cols / 300;
    ahead_ = std::clamp(static_cast<std::size_t>(kAheadPixels / std::max<double>(reference.total(), 1.0)),
                        kFewestAhead, kMostAhead);
    std::promise<double> mean;
    mean.set_value(cv::mean(reference)[0]);
    lastMean_ = mean.get_future().share();
    // The task keeps until the run's end what it captured: it lets the picture go once described.
    lastFeatures_ = std::async(std::launch::async, [picture = reference]() mutable {
                        SharedFeatures features = std::make_shared<const Features>(computeFeatures(picture));
                        picture.release();
                        return features;
                    }).share();
    started_ = 1;
    while (slots_.size() < ahead_ && started_ < seriesSize_)
        startNext();
    return reference;
}

void AlignedSeries::startNext() {
    const std::size_t number = started_++;
    Slot slot;
    if (number >= pictures_.size()) { // its folder could not be entered
        std::promise<Prepared> failed;
        failed.set_exception(enterFailure_);
        slot.prepared = failed.get_future();
        started_ = seriesSize_; // nothing after it is read
        slots_.push_back(std::move(slot));
        return;
    }
    std::promise<double> mean;
    std::promise<SharedFeatures> features;
    slot.mean = mean.get_future().share();
    slot.features = features.get_future().share();
    // A task that fails hands its failure on to the tasks after it, which fail too; the first failure
    // in list order is the one raised.
    slot.prepared = std::async(
        std::launch::async, [this, number, previousMean = lastMean_, previousFeatures = lastFeatures_,
                             earlierFeatures = earlierFeatures_, mean = std::move(mean),
                             features = std::move(features)]() mutable {
            bool meanKept = false, featuresKept = false;
            try {
                // As many pictures are described at a time as are worked on ahead: this one waits
                // for the one `ahead_` before it (only at the start is that still under way).
                const std::shared_future<SharedFeatures>& before = ahead_ > 1 ? earlierFeatures : previousFeatures;
                if (before.valid())
                    before.wait();
                earlierFeatures = {};
                Prepared prepared;
                prepared.picture = readEnteredPicture(pictures_[number], retry_);
                mean.set_value(matchBrightnessToMean(previousMean.get(), prepared.picture));
                meanKept = true;
                const SharedFeatures own = std::make_shared<const Features>(computeFeatures(prepared.picture));
                features.set_value(own);
                featuresKept = true;
                RunLog log = log_;
                log.keepIn(&prepared.logLines);
                prepared.step = estimateStepTransform(*previousFeatures.get(), *own, shiftLimit_, log);
                previousFeatures = {}; // the previous picture's features are let go as soon as possible
                return prepared;
            } catch (...) {
                if (!meanKept)
                    mean.set_exception(std::current_exception());
                if (!featuresKept)
                    features.set_exception(std::current_exception());
                throw;
            }
        });
    lastMean_ = slot.mean;
    earlierFeatures_ = lastFeatures_;
    lastFeatures_ = slot.features;
    slots_.push_back(std::move(slot));
}

AlignedPicture AlignedSeries::next() {
    Slot slot = std::move(slots_.front());
    slots_.pop_front();
    while (slots_.size() < ahead_ && started_ < seriesSize_)
        startNext();
    Prepared prepared = slot.prepared.get();
    for (const std::string& line : prepared.logLines)
        log_.writeLog(line);
    AlignedPicture aligned;
    aligned.picture = std::move(prepared.picture);
    aligned.transform = chainTransforms(prepared.step.matrix(), previousTransform_);
    previousTransform_ = aligned.transform;
    return aligned;
}

} // namespace ostrivane
