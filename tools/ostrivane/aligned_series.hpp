// The focus series read, brightness-matched, described and each picture's transform onto the reference
// found on worker threads, several pictures ahead of the fusion, handed out in list order. A step the
// features cannot measure is measured from patches against the last placed picture, starting from
// the series' neighbouring steps; a picture that cannot be placed so, and that the picture after it
// does not align to either, is handed out as not placed.
#pragma once

#include "ostrivane/features.hpp"
#include "ostrivane/picture_io.hpp"
#include "ostrivane/run_log.hpp"
#include "ostrivane/scale_shift_fit.hpp"

#include <opencv2/core.hpp>

#include <deque>
#include <exception>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ostrivane {

struct AlignedPicture {
    cv::Mat picture;    // brightness-matched, not yet warped
    cv::Mat transform;  // onto the reference; for a picture not placed, the series' best guess
    bool placed = true; // false: too little in common with the pictures before and after it to align it
    std::string name;   // the file name as given, without folder
};

class AlignedSeries {
public:
    // Enters the pictures' folders in list order (the working folder ends in the last one's) and starts
    // reading the first picture, the reference.
    AlignedSeries(const std::vector<std::string>& series, const RetryPolicy& retry, const RunLog& log);
    ~AlignedSeries();
    AlignedSeries(const AlignedSeries&) = delete;
    AlignedSeries& operator=(const AlignedSeries&) = delete;

    // Picture 0 as read; raises what reading it raised. Starts the work on the pictures after it.
    cv::Mat reference();
    // The next picture after the reference, in list order; raises what entering its folder, reading or
    // aligning it raised.
    AlignedPicture next();

private:
    using SharedFeatures = std::shared_ptr<const Features>;
    struct Prepared {
        cv::Mat picture;
        std::optional<ScaleShift> step; // onto the picture before, when its features measure it
        std::vector<std::string> logLines;
    };
    struct Slot {
        std::future<Prepared> prepared;
        std::shared_future<double> mean;             // after brightness matching
        std::shared_future<SharedFeatures> features; // of the matched picture
        std::optional<Prepared> ready;               // taken from `prepared` before its turn
        std::exception_ptr failure;                  // what taking it raised
    };

    void startNext(); // the work on the next picture not yet started
    static Prepared& waitFor(Slot& slot); // raises what the work raised
    // The step of the picture being handed out estimated from its neighbours in the series.
    ScaleShift predictedStep();
    // The transform onto the reference of a picture whose step is not known to hold, measured from
    // patches against the last placed picture; empty when they do not agree.
    std::optional<cv::Mat> placeByPatches(const Features& features, const cv::Mat& guess) const;
    // Whether the picture after the one being handed out (described by `features`) aligns to it, by
    // its features or its patches.
    bool nextAlignsTo(const Features& features);

    std::vector<EnteredPicture> pictures_;
    std::exception_ptr enterFailure_; // for picture pictures_.size(), when it is in the series
    std::size_t seriesSize_;
    RetryPolicy retry_;
    const RunLog& log_;
    int shiftLimit_ = 0;
    cv::Size referenceSize_;
    std::size_t ahead_ = 2; // pictures worked on at a time
    std::size_t started_ = 0;
    std::size_t handed_ = 1; // the next picture handed out
    std::future<cv::Mat> referenceRead_;
    std::shared_future<double> lastMean_;
    std::shared_future<SharedFeatures> lastFeatures_; // of the last one started
    std::deque<Slot> slots_;
    cv::Mat previousTransform_;
    bool previousPlaced_ = true;
    std::optional<ScaleShift> lastKnownStep_; // the latest step between two placed neighbours
    std::shared_future<SharedFeatures> lastPlacedFeatures_;
    cv::Mat lastPlacedTransform_;
};

} // namespace ostrivane
