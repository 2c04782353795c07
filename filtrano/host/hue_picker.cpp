#include "host/hue_picker.h"

#include <QDebug>

#include <algorithm>

void HuePicker::setPicture(const cv::Mat* hsv, int lastColumn, int lastRow) {
    hsv_ = hsv;
    lastColumn_ = lastColumn;
    lastRow_ = lastRow;
}

QList<int> HuePicker::pick(const QPoint& point, int radius, int gapSize) {
    counters_.fill(0);
    runs_.clear();
    int pixels = 0;
    if (hsv_ != nullptr && !hsv_->empty() && hsv_->type() == CV_8UC3) {
        const double radius2 = static_cast<double>(radius) * radius;
        for (int x = std::max(point.x() - radius, 0); x <= std::min(point.x() + radius, lastColumn_); ++x) {
            for (int y = std::max(point.y() - radius, 0); y <= std::min(point.y() + radius, lastRow_); ++y) {
                const double dx = x - point.x();
                const double dy = y - point.y();
                if (dx * dx + dy * dy <= radius2) {
                    const int hue = std::min<int>(hsv_->at<cv::Vec3b>(y, x)[0], 179);
                    ++counters_[static_cast<std::size_t>(hue)];
                    ++pixels;
                }
            }
        }
    }
    QList<int> result;
    if (pixels == 0) {
        return result;
    }
    bool open = false;
    Range run;
    for (int bin = 0; bin < 180; ++bin) {
        const int count = counters_[static_cast<std::size_t>(bin)];
        if (count != 0) {
            if (!open) {
                run = Range{bin, bin, 0};
                open = true;
            }
            run.end = bin;
            run.sum += count;
        } else if (open) {
            if (run.end == run.start) {
                run.end = run.start + 1;
            }
            runs_.push_back(run);
            open = false;
        }
    }
    if (open && runs_.empty()) {
        if (run.end == run.start) {
            run.end = run.start + 1;
        }
        if (run.end > 179) {
            run.end -= 179;
        }
        runs_.push_back(run);
    }
    const std::vector<Range> ranges = joinRuns(runs_, gapSize);
    if (!ranges.empty()) {
        const Range best = *std::max_element(ranges.begin(), ranges.end(),
                                             [](const Range& a, const Range& b) { return a.sum < b.sum; });
        int start = best.start * 2 - 2;
        if (start > 360) {
            start -= 360;
        }
        result = {start, best.end * 2};
    }
    qDebug() << "calculateHue" << point << "," << radius << "," << gapSize << result;
    return result;
}

std::vector<HuePicker::Range> HuePicker::joinRuns(const std::vector<Range>& runs, int gapSize) {
    std::vector<Range> joined;
    for (const Range& run : runs) {
        if (!joined.empty() && run.start - joined.back().end <= gapSize + 1 && joined.back().start <= joined.back().end) {
            joined.back().end = std::max(joined.back().end, run.end);
            joined.back().sum += run.sum;
        } else {
            joined.push_back(run);
        }
    }
    // The last range reaches round the wrap to the first one.
    if (joined.size() > 1) {
        Range& last = joined.back();
        const Range& first = joined.front();
        const int gap = (179 - last.end) + first.start;
        if (gap <= gapSize && first.start <= first.end) {
            last.end = first.end;
            last.sum += first.sum;
            joined.erase(joined.begin());
        }
    }
    return joined;
}
