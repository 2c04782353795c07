// The box of a mask's non-zero pixels, searched in bands of rows side by side.
#include "clipora2/mask_box.hpp"

#include "clipora2/row_bands.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace clipora2 {
namespace Graphics {

namespace {

// The first non-zero byte of the row, or its length when there is none; eight bytes at a time.
int firstNonZero(const uchar* row, int length)
{
    int i = 0;
    for (uint64_t word = 0; i + 8 <= length; i += 8) {
        std::memcpy(&word, row + i, sizeof word);
        if (word != 0)
            break;
    }
    while (i < length && row[i] == 0)
        ++i;
    return i;
}

// The last non-zero byte of the row, or -1 when there is none.
int lastNonZero(const uchar* row, int length)
{
    int end = length;
    for (uint64_t word = 0; end >= 8; end -= 8) {
        std::memcpy(&word, row + end - 8, sizeof word);
        if (word != 0)
            break;
    }
    while (end > 0 && row[end - 1] == 0)
        --end;
    return end - 1;
}

} // namespace

cv::Rect nonZeroBox(const cv::Mat& mask)
{
    CV_Assert(mask.type() == CV_8UC1);
    int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
    std::mutex merge;
    forRowBands(mask.rows, [&](const cv::Range& rows) {
        int l = INT_MAX, r = -1, t = INT_MAX, b = -1;
        for (int y = rows.start; y < rows.end; ++y) {
            const uchar* row = mask.ptr<uchar>(y);
            const int first = firstNonZero(row, mask.cols);
            if (first == mask.cols)
                continue;
            l = std::min(l, first);
            r = std::max(r, lastNonZero(row, mask.cols));
            t = std::min(t, y);
            b = y;
        }
        const std::lock_guard<std::mutex> lock(merge);
        left = std::min(left, l);
        right = std::max(right, r);
        top = std::min(top, t);
        bottom = std::max(bottom, b);
    });
    if (bottom < 0)
        return cv::Rect();
    return cv::Rect(left, top, right - left + 1, bottom - top + 1);
}

} // namespace Graphics
} // namespace clipora2
