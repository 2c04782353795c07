// Horizon removal: traces the thin turntable band that runs from the picture edges into the object mask
// and erases it, in up to three passes.
#include "clipora2/horizon_removal.hpp"

#include "clipora2/banded_morphology.hpp"
#include "clipora2/console.hpp"
#include "clipora2/contour_filter.hpp"
#include "clipora2/row_bands.hpp"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

namespace clipora2 {
namespace Graphics {

namespace {

// The transpose, computed in bands of result rows side by side.
cv::Mat transposed(const cv::Mat& picture)
{
    cv::Mat result(picture.cols, picture.rows, picture.type());
    forRowBands(result.rows, [&](const cv::Range& rows) {
        cv::Mat part = result.rowRange(rows.start, rows.end);
        cv::transpose(picture.colRange(rows.start, rows.end), part);
    });
    return result;
}

// The first and the last mask column that holds object pixels, in the order of the trace; none for an
// empty mask.
std::vector<int> objectColumns(const cv::Mat& columns, bool fromRight)
{
    const int count = columns.rows;
    const auto filled = [&](int i) { return cv::countNonZero(columns.row(fromRight ? count - 1 - i : i)) > 0; };
    std::vector<int> ends;
    for (int i = 0; i < count && ends.empty(); ++i) {
        if (filled(i))
            ends.push_back(i);
    }
    for (int i = count - 1; i >= 0 && ends.size() == 1; --i) {
        if (filled(i))
            ends.push_back(i);
    }
    return ends;
}

} // namespace

void scanEdgeColumn(int half, int anchor, const cv::Mat& mask, std::vector<int>& rows, int step)
{
    const int count = 2 * std::abs(half);
    for (int n = 0, column = anchor - half; n < count; ++n, column += step) {
        if (column < 0 || column >= mask.cols)
            continue;
        const cv::Mat pixels = mask.col(column);
        const int filled = cv::countNonZero(pixels);
        if (filled == 0)
            continue;
        if (mask.rows * 0.1 > filled) {
            for (int row = 0; row < mask.rows; ++row) {
                if (mask.at<uchar>(row, column) != 0)
                    rows.push_back(row);
            }
            return;
        }
    }
}

std::vector<int> edgeColumnRows(const cv::Mat& mask, int k)
{
    std::vector<int> rows;
    scanEdgeColumn(k / 2, k, mask, rows, +1);
    if (!rows.empty())
        rows.push_back(0);
    scanEdgeColumn(-(k / 2), mask.cols - k, mask, rows, -1);
    return rows;
}

Runs splitRuns(const std::vector<int>& values)
{
    Runs result;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i == 0 || values[i] != values[i - 1] + 1)
            result.runs.emplace_back();
        result.runs.back().push_back(values[i]);
    }
    for (const auto& run : result.runs)
        result.longest = std::max(result.longest, static_cast<int>(run.size()) - 1);
    return result;
}

int horizonThickness(const std::vector<int>& rows, int& split)
{
    const Runs runs = splitRuns(rows);
    if (runs.runs.size() > 3) {
        split = 0;
        for (std::size_t i = 1; i < runs.runs.size(); ++i) {
            const auto& previous = runs.runs[i - 1];
            const auto& next = runs.runs[i];
            if (previous.size() > 4 && next.size() > 4 &&
                std::abs(previous.back() - next.front()) > 5 * runs.longest)
                split = std::abs(previous.back() + next.front()) / 2;
        }
    }
    int n = 0;
    for (const auto& run : runs.runs) {
        if (run.front() > split)
            n = std::max(n, static_cast<int>(run.size()));
    }
    return (3 * n) % 2 == 1 ? 3 * n : 3 * n + 1;
}

void closeMask(cv::Mat& mask, int thickness)
{
    const int size = std::min(thickness, 15);
    if (size < 0.025 * mask.rows)
        morphology(mask, mask, cv::MORPH_CLOSE, ellipse(size));
}

MaskColumns maskColumns(const cv::Mat& cleanMask, const cv::Mat& ring)
{
    MaskColumns columns;
    cv::threshold(transposed(cleanMask), columns.clean, 1, 1, cv::THRESH_BINARY);
    cv::threshold(transposed(ring), columns.ring, 1, 1, cv::THRESH_BINARY);
    return columns;
}

BandTrace traceHorizonBand(const MaskColumns& columns, int k, bool fromRight)
{
    const cv::Mat& a = columns.clean;
    const cv::Mat& b = columns.ring;
    const int width = a.rows;
    const int height = a.cols;
    // Trace step i works on mask column i, counted from the right edge when tracing from there.
    const auto column = [&](int i) { return fromRight ? width - 1 - i : i; };
    BandTrace result;
    result.band = cv::Mat::zeros(a.size(), CV_8UC1);
    cv::Mat& c = result.band;

    const std::vector<int> ends = objectColumns(a, fromRight);
    // An empty clean mask fails here with the standard range error.
    const int first = ends.at(0);
    if (std::abs(first - k) >= 0.02 * width) {
        result.flag = 1;
        return result;
    }
    const int last = ends.back();
    {
        const uchar* found = a.ptr<uchar>(column(first));
        uchar* band = c.ptr<uchar>(column(first));
        for (int j = 0; j < a.cols; ++j)
            band[j] = found[j] > 0 ? 1 : 0;
    }

    int miss = 0;
    float previous = 0;
    int grow = 0;
    std::vector<uchar> product(static_cast<std::size_t>(a.cols));
    std::vector<int> ringPositions;
    for (int i = first; i < last; ++i) {
        const int e = i - miss;
        const uchar* found = a.ptr<uchar>(column(e));
        const uchar* next = a.ptr<uchar>(column(i + 1));
        const uchar* band = c.ptr<uchar>(column(e));
        for (int j = 0; j < a.cols; ++j)
            product[static_cast<std::size_t>(j)] = static_cast<uchar>(found[j] * next[j] * band[j]);

        ringPositions.clear();
        const uchar* ringRow = b.ptr<uchar>(column(i));
        for (int j = 0; j < b.cols; ++j) {
            if (ringRow[j] != 0)
                ringPositions.push_back(j);
        }
        int largest = 0;
        std::size_t index = 0;
        for (std::size_t t = 0; t + 1 < ringPositions.size(); ++t) {
            bool touches = false;
            for (int j = ringPositions[t]; j < ringPositions[t + 1] && !touches; ++j)
                touches = product[static_cast<std::size_t>(j)] > 0;
            const int gap = touches ? ringPositions[t + 1] - ringPositions[t] : 0;
            if (gap > largest) {
                largest = gap;
                index = t;
            }
        }
        if (ringPositions.size() < 2 || largest == 0) {
            if (++miss == 10) {
                result.flag = 1;
                return result;
            }
            continue;
        }
        const float gapLength = static_cast<float>(largest);
        if (previous == 0) {
            previous = gapLength;
        } else {
            const float f = std::abs(height / 2 - i) < (height / 2) / 2 ? 1.0f : 5.0f;
            const float limit = 0.05f * static_cast<float>(height);
            if (gapLength > f * limit / (2 * gapLength) * previous || gapLength > limit) {
                for (int r = std::max(0, i - grow); r <= i; ++r)
                    c.row(column(r)).setTo(0);
                result.flag = 1;
                return result;
            }
            if (gapLength > previous)
                ++grow;
            else
                grow = 0;
            previous = std::round((gapLength + previous) * 0.5f);
        }
        uchar* target = c.ptr<uchar>(column(i + 1));
        for (int j = ringPositions[index]; j < ringPositions[index + 1]; ++j)
            target[j] = 1;
        miss = 0;
    }
    result.flag = 2;
    return result;
}

cv::Mat removeHorizonPass(const cv::Mat& mask, int depth, int k)
{
    if (depth >= 3)
        return mask;
    const std::vector<int> rows = edgeColumnRows(mask, k);
    if (rows.empty())
        return mask;
    int split = 0;
    const int thickness = horizonThickness(rows, split);
    clipora2::console() << "    H_thickness: " << thickness << std::endl;
    if (thickness < 5)
        return mask;

    cv::Mat clean = mask.clone();
    if (split != 0)
        clean.rowRange(0, std::min(split, clean.rows)).setTo(0);
    closeMask(clean, thickness);
    clean.row(0).setTo(0);
    clean.row(clean.rows - 1).setTo(0);
    cv::Mat ring;
    morphology(clean, ring, cv::MORPH_DILATE, ellipse(3));
    ring -= clean;

    const MaskColumns columns = maskColumns(clean, ring);
    BandTrace trace = traceHorizonBand(columns, k, false);
    if (trace.flag == 1) {
        // Again from the right edge, as on the mask mirrored left to right.
        cv::add(trace.band, traceHorizonBand(columns, k, true).band, trace.band);
    }
    CV_Assert(mask.type() == CV_8UC1);
    const cv::Mat cut = transposed(trace.band);
    cv::Mat result(mask.size(), mask.type());
    forRowBands(mask.rows, [&](const cv::Range& rows) {
        for (int y = rows.start; y < rows.end; ++y) {
            const uchar* from = mask.ptr<uchar>(y);
            const uchar* away = cut.ptr<uchar>(y);
            uchar* to = result.ptr<uchar>(y);
            for (int x = 0; x < mask.cols; ++x)
                to[x] = away[x] > 0 ? 0 : from[x];
        }
    });
    return removeHorizonPass(result, depth + 1, k);
}

void removeHorizon(cv::Mat& mask, int k)
{
    const cv::Mat work = mask.clone();
    if (edgeColumnRows(work, k).empty())
        return;
    try {
        mask = removeHorizonPass(work, 0, k);
    } catch (const std::exception& e) {
        clipora2::console() << "  ERROR: ERR_HD | " << e.what() << std::endl;
    }
}

} // namespace Graphics
} // namespace clipora2
