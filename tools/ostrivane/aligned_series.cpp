// The focus series read, brightness-matched, described and each picture's transform onto the reference
// found on worker threads, several pictures ahead of the fusion, handed out in list order.
#include "ostrivane/aligned_series.hpp"

#include "ostrivane/alignment.hpp"
#include "ostrivane/brightness_match.hpp"
#include "ostrivane/patch_alignment.hpp"

#include <algorithm>

namespace ostrivane {

namespace {

// Pictures worked on ahead of the fusion: reading and describing one takes two to three times as long
// as fusing it on all processors. Three while they hold no more than 48 megapixels together, two
// above, which keeps a run of 24 MP frames within about a gigabyte.
constexpr double kAheadPixels = 48e6;
constexpr std::size_t kFewestAhead = 2, kMostAhead = 3;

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
    referenceSize_ = reference.size();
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
    lastPlacedFeatures_ = lastFeatures_;
    lastPlacedTransform_ = previousTransform_;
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
    slot.prepared = std::async(std::launch::async, [this, number, previousMean = lastMean_,
                                                    previousFeatures = lastFeatures_, mean = std::move(mean),
                                                    features = std::move(features)]() mutable {
        bool meanKept = false, featuresKept = false;
        try {
            Prepared prepared;
            prepared.picture = readEnteredPicture(pictures_[number], retry_);
            requireFirstPictureSize(prepared.picture, referenceSize_, pictures_[number].name);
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
    lastFeatures_ = slot.features;
    slots_.push_back(std::move(slot));
}

AlignedSeries::Prepared& AlignedSeries::waitFor(Slot& slot) {
    if (!slot.ready && !slot.failure) {
        try {
            slot.ready = slot.prepared.get();
        } catch (...) {
            slot.failure = std::current_exception();
        }
    }
    if (slot.failure)
        std::rethrow_exception(slot.failure);
    return *slot.ready;
}

ScaleShift AlignedSeries::predictedStep() {
    // Focus breathing is regular: the step is about the one before it and the one after it.
    std::vector<ScaleShift> around;
    if (lastKnownStep_)
        around.push_back(*lastKnownStep_);
    if (!slots_.empty()) {
        try {
            if (const std::optional<ScaleShift>& after = waitFor(slots_.front()).step)
                around.push_back(*after);
        } catch (...) {
            // raised again when that picture's turn comes
        }
    }
    if (around.empty())
        return ScaleShift();
    ScaleShift mean{0.0, 0.0, 0.0};
    for (const ScaleShift& step : around) {
        mean.s += step.s / static_cast<double>(around.size());
        mean.tx += step.tx / static_cast<double>(around.size());
        mean.ty += step.ty / static_cast<double>(around.size());
    }
    return mean;
}

std::optional<cv::Mat> AlignedSeries::placeByPatches(const Features& features, const cv::Mat& guess) const {
    const Features& placed = *lastPlacedFeatures_.get();
    const ScaleShift placedTransform = ScaleShift::fromMatrix(lastPlacedTransform_);
    const std::optional<ScaleShift> step = measureStepFromPatches(
        placed.grey, features.grey, compose(inverse(placedTransform), ScaleShift::fromMatrix(guess)));
    if (!step)
        return std::nullopt;
    return compose(placedTransform, *step).matrix();
}

bool AlignedSeries::nextAlignsTo(const Features& features) {
    if (slots_.empty())
        return false;
    try {
        Slot& after = slots_.front();
        if (waitFor(after).step)
            return true;
        return measureStepFromPatches(features.grey, after.features.get()->grey, predictedStep()).has_value();
    } catch (...) {
        return false; // raised again when that picture's turn comes
    }
}

AlignedPicture AlignedSeries::next() {
    Slot slot = std::move(slots_.front());
    slots_.pop_front();
    while (slots_.size() < ahead_ && started_ < seriesSize_)
        startNext();
    Prepared prepared = std::move(waitFor(slot));
    for (const std::string& line : prepared.logLines)
        log_.writeLog(line);
    AlignedPicture aligned;
    aligned.picture = std::move(prepared.picture);
    aligned.name = pictures_[handed_++].name;
    if (prepared.step && previousPlaced_) {
        aligned.transform = chainTransforms(prepared.step->matrix(), previousTransform_);
        lastKnownStep_ = prepared.step;
    } else {
        // The step is not known to hold: measured from patches against the last placed picture, from
        // where the series puts it.
        const ScaleShift step = prepared.step ? *prepared.step : predictedStep();
        const cv::Mat guess = chainTransforms(step.matrix(), previousTransform_);
        const std::optional<cv::Mat> placed = placeByPatches(*slot.features.get(), guess);
        // One that the picture after it aligns to starts the placed pictures afresh where the series
        // puts it: a blurred first picture leaves the sharp ones placed among themselves.
        aligned.placed = placed.has_value() || nextAlignsTo(*slot.features.get());
        aligned.transform = placed ? *placed : guess;
        if (placed && previousPlaced_)
            lastKnownStep_ =
                compose(inverse(ScaleShift::fromMatrix(previousTransform_)), ScaleShift::fromMatrix(*placed));
    }
    if (aligned.placed) {
        lastPlacedFeatures_ = slot.features;
        lastPlacedTransform_ = aligned.transform;
    }
    previousPlaced_ = aligned.placed;
    previousTransform_ = aligned.transform;
    return aligned;
}

} // namespace ostrivane
