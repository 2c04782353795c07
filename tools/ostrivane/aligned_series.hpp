// The main pictures after the first, read, brightness-matched, described and their transforms onto
// the reference found on worker threads one picture ahead of the fusion, handed out in list order.
#pragma once

#include "ostrivane/features.hpp"
#include "ostrivane/picture_io.hpp"
#include "ostrivane/run_log.hpp"

#include <opencv2/core.hpp>

#include <future>
#include <string>
#include <vector>

namespace ostrivane {

struct AlignedPicture {
    cv::Mat picture;   // brightness-matched, not yet warped
    cv::Mat transform; // onto the reference
};

class AlignedSeries {
public:
    // Starts on picture 1 of the series; the reference is picture 0 as read.
    AlignedSeries(const std::vector<std::string>& series, const cv::Mat& reference, int shiftLimit,
                  const RetryPolicy& retry, const RunLog& log);
    ~AlignedSeries();
    AlignedSeries(const AlignedSeries&) = delete;
    AlignedSeries& operator=(const AlignedSeries&) = delete;

    // The next picture in list order; raises what reading or aligning it raised.
    AlignedPicture next();

private:
    AlignedPicture prepare(std::size_t number);

    const std::vector<std::string>& series_;
    cv::Mat reference_; // until its features are computed
    int shiftLimit_;
    RetryPolicy retry_;
    const RunLog& log_;
    std::size_t nextNumber_ = 1;
    // Touched only by the task preparing a picture; one such task runs at a time.
    Features previousFeatures_;
    cv::Mat previousTransform_;
    double previousMean_ = 0.0;
    std::future<cv::Mat> read_;
    std::future<AlignedPicture> prepared_;
};

} // namespace ostrivane
