// The colour picker's hue search: the dominant hue range under a circle of the filtered picture's HSV form.
#pragma once

#include <QList>
#include <QPoint>

#include <opencv2/core.hpp>

#include <array>
#include <cstdint>
#include <vector>

class HuePicker {
public:
    // A range of hue bins (0..179, OpenCV's halved degrees) with the sum of its counters; start > end
    // when it runs across the wrap.
    struct Range {
        int start = 0;
        int end = 0;
        int sum = 0;
    };

    void setPicture(const cv::Mat* hsv, int lastColumn, int lastRow);
    // [start, end] in degrees of the heaviest range around the point, or empty when no pixel was counted.
    QList<int> pick(const QPoint& point, int radius, int gapSize);

    // Joins runs whose gap, the wrap from bin 179 to bin 0 included, is at most gapSize empty bins.
    static std::vector<Range> joinRuns(const std::vector<Range>& runs, int gapSize);

private:
    const cv::Mat* hsv_ = nullptr;
    int lastColumn_ = -1;
    int lastRow_ = -1;
    // Wide enough for every pixel of the largest circle: a narrow counter would wrap and hide a hue.
    std::array<int, 180> counters_{};
    std::vector<Range> runs_;
};
