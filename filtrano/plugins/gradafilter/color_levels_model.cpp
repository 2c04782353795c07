#include "gradafilter/color_levels_model.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <array>
#include <cmath>
#include <mutex>
#include <vector>

namespace {

using ChannelCounts = std::vector<std::array<int, 256>>;

// How many pixels hold each value, channel by channel, counted in one pass over the picture in row bands
// on the image library's threads.
ChannelCounts countValues(const cv::Mat& picture) {
    const int channels = picture.channels();
    ChannelCounts total(static_cast<std::size_t>(channels), std::array<int, 256>{});
    std::mutex merging;
    cv::parallel_for_(cv::Range(0, picture.rows), [&](const cv::Range& rows) {
        ChannelCounts counts(static_cast<std::size_t>(channels), std::array<int, 256>{});
        for (int y = rows.start; y < rows.end; ++y) {
            const uchar* pixel = picture.ptr<uchar>(y);
            for (int x = 0; x < picture.cols; ++x, pixel += channels) {
                for (int k = 0; k < channels; ++k) {
                    ++counts[static_cast<std::size_t>(k)][pixel[k]];
                }
            }
        }
        const std::lock_guard<std::mutex> lock(merging);
        for (int k = 0; k < channels; ++k) {
            for (int v = 0; v < 256; ++v) {
                total[static_cast<std::size_t>(k)][static_cast<std::size_t>(v)] +=
                    counts[static_cast<std::size_t>(k)][static_cast<std::size_t>(v)];
            }
        }
    });
    return total;
}

} // namespace

void ColorLevelsModel::setParameters(double inBlack, double inWhite, double gamma, double outBlack, double outWhite,
                                     int channel) {
    inBlack_ = inBlack;
    inWhite_ = inWhite;
    gamma_ = gamma;
    outBlack_ = outBlack;
    outWhite_ = outWhite;
    channel_ = channel;
}

void ColorLevelsModel::buildTable() {
    // Equal black and white points would divide by zero: one level apart is the closest the panel allows.
    const double range = inWhite_ != inBlack_ ? inWhite_ - inBlack_ : 1.0;
    for (int v = 0; v < 256; ++v) {
        double r = (v - inBlack_) / range;
        if (r > 255.0) {
            r = 255.0;
        }
        if (r <= 0) {
            r = 0;
        }
        double t = std::pow(r, 1.0 / gamma_);
        t = t * (outWhite_ - outBlack_) + outBlack_;
        if (t > 255.0) {
            t = 255.0;
        }
        if (t <= 0) {
            t = 0;
        }
        table_[v] = t;
    }
}

void ColorLevelsModel::applyLevels() {
    if (source_ == nullptr || target_ == nullptr || selectionMask_ == nullptr || source_->empty() ||
        source_->type() != CV_8UC4 || target_->size() != source_->size() || target_->type() != CV_8UC4 ||
        selectionMask_->size() != source_->size() || selectionMask_->type() != CV_8UC1) {
        return;
    }
    buildTable();
    const int feather = feather_ != nullptr ? *feather_ : 0;
    if (feather > 0) {
        cv::GaussianBlur(*selectionMask_, workingMask_, cv::Size(2 * feather + 1, 2 * feather + 1), 0);
    } else {
        workingMask_ = selectionMask_->clone();
    }
    // Byte positions in BGRA: channel 1 red (2), 2 green (1), 3 blue (0).
    std::vector<int> channels;
    switch (channel_) {
    case 1: channels = {2}; break;
    case 2: channels = {1}; break;
    case 3: channels = {0}; break;
    default: channels = {0, 1, 2}; break;
    }
    for (int i = 0; i < source_->rows; ++i) {
        const cv::Vec4b* source = source_->ptr<cv::Vec4b>(i);
        cv::Vec4b* target = target_->ptr<cv::Vec4b>(i);
        const uchar* mask = workingMask_.ptr<uchar>(i);
        for (int j = 0; j < source_->cols; ++j) {
            const uchar m = mask[j];
            if (m == 0) {
                continue;
            }
            for (const int c : channels) {
                const int mapped = static_cast<int>(table_[source[j][c]]);
                if (m == 255) {
                    target[j][c] = static_cast<uchar>(mapped);
                } else {
                    const double a = m / 255.0;
                    target[j][c] = static_cast<uchar>(static_cast<int>((1 - a) * target[j][c] + a * mapped));
                }
            }
        }
    }
}

void ColorLevelsModel::calculateHistogram() {
    if (target_ == nullptr || target_->empty() || target_->depth() != CV_8U) {
        return;
    }
    // Each channel is counted where it lies: no plane of the picture is copied out.
    const ChannelCounts counts = countValues(*target_);
    for (QList<int>& list : histograms_) {
        list.clear();
    }
    for (int k = 0; k < 4; ++k) {
        lowerSums_[k] = upperSums_[k] = 0;
    }
    maxValue_ = 0;
    minValue_ = target_->cols * target_->rows;
    const auto count = [&counts](std::size_t plane, int bin) {
        return plane < counts.size() ? counts[plane][static_cast<std::size_t>(bin)] : 0;
    };
    for (int i = 0; i < 256; ++i) {
        const int blue = count(0, i), green = count(1, i), red = count(2, i), alpha = count(3, i);
        for (const int value : {red, green, blue}) {
            maxValue_ = std::max(maxValue_, value);
            minValue_ = std::min(minValue_, value);
        }
        const int mean = (green + blue + red) / 3;
        const int values[] = {mean, red, green, blue};
        for (int k = 0; k < 4; ++k) {
            histograms_[k].append(values[k]);
            (i < 128 ? lowerSums_[k] : upperSums_[k]) += values[k];
        }
        histograms_[4].append(alpha);
    }
}

QList<int> ColorLevelsModel::getHistogram(int theIndex) const {
    return theIndex >= 0 && theIndex < 5 ? histograms_[theIndex] : QList<int>();
}

QList<double> ColorLevelsModel::getAutoCorrection(int channel) const {
    if (channel < 0 || channel > 3) {
        return {};
    }
    const double low = lowerSums_[channel];
    const double high = upperSums_[channel];
    const double total = low + high;
    const double a = 0.05 * low;
    const double b = total - 0.05 * high;
    const int c = (lowerSums_[channel] + upperSums_[channel]) / 2;
    int black = -1, white = -1, median = -1;
    double sum = 0;
    const QList<int>& list = histograms_[channel];
    for (int bin = 0; bin < list.size(); ++bin) {
        sum += list[bin];
        if (black < 0 && sum > a) {
            black = bin;
        }
        if (white < 0 && sum > b) {
            white = bin;
        }
        if (median < 0 && sum > c) {
            median = bin;
        }
    }
    const double middle = (median - black) * (white - black) / 256.0 * 0.5 + (white + black) * 0.25;
    return {static_cast<double>(black), middle, static_cast<double>(white)};
}
