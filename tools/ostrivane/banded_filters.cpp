// Whole-picture operations of the image library done in row bands on the worker threads.
#include "ostrivane/banded_filters.hpp"

#include "ostrivane/worker_pool.hpp"

#include <opencv2/imgproc.hpp>

#include <vector>

namespace ostrivane {

namespace {

constexpr int kFewestRows = 16; // rows a band, at least

// A matrix of this size and type over the thread's own buffer, kept from call to call.
cv::Mat scratch(cv::Size size, int type) {
    thread_local std::vector<uchar> store;
    const std::size_t bytes = static_cast<std::size_t>(size.area()) * CV_ELEM_SIZE(type);
    if (store.size() < bytes)
        store.resize(bytes);
    return cv::Mat(size, type, store.data());
}

void requireSizes(bool sizesFit, const char* what) {
    if (!sizesFit)
        CV_Error(cv::Error::StsUnmatchedSizes, what);
}

} // namespace

void pyrDownInBands(const cv::Mat& source, cv::Mat& into) {
    requireSizes(into.type() == source.type() && into.cols == (source.cols + 1) / 2 &&
                     into.rows == (source.rows + 1) / 2,
                 "reduction of another size");
    // Output row y reads source rows 2y - 2 .. 2y + 2: a band of output rows is computed from its source
    // rows and two more on either side, which the library reads as inside the picture; at the picture's
    // own edges the band ends where the picture does, so the library mirrors there as it always does.
    forEachBand(into.rows, kFewestRows, [&](int top, int bottom) {
        const int first = top == 0 ? 0 : 2 * top - 2;
        const int end = bottom == into.rows ? source.rows : std::min(source.rows, 2 * bottom + 2);
        cv::Mat reduced = scratch(cv::Size(into.cols, (end - first + 1) / 2), into.type());
        cv::pyrDown(source.rowRange(first, end), reduced, reduced.size(), cv::BORDER_REFLECT_101);
        reduced.rowRange(top - first / 2, bottom - first / 2).copyTo(into.rowRange(top, bottom));
    });
}

void pyrUpInBands(const cv::Mat& source, cv::Mat& into) {
    requireSizes(into.type() == source.type() && into.cols == 2 * source.cols && into.rows == 2 * source.rows,
                 "expansion of another size");
    // Output rows 2y and 2y + 1 read source rows y - 1 .. y + 1.
    forEachBand(source.rows, kFewestRows / 2, [&](int top, int bottom) {
        const int first = top == 0 ? 0 : top - 1;
        const int end = bottom == source.rows ? source.rows : bottom + 1;
        cv::Mat expanded = scratch(cv::Size(into.cols, 2 * (end - first)), into.type());
        cv::pyrUp(source.rowRange(first, end), expanded, expanded.size(), cv::BORDER_REFLECT_101);
        expanded.rowRange(2 * (top - first), 2 * (bottom - first)).copyTo(into.rowRange(2 * top, 2 * bottom));
    });
}

void greyInBands(const cv::Mat& colour, cv::Mat& grey) {
    requireSizes(grey.size() == colour.size() && grey.type() == CV_8UC1, "grey picture of another size");
    forEachBand(colour.rows, kFewestRows, [&](int top, int bottom) {
        cv::Mat rows = grey.rowRange(top, bottom);
        cv::cvtColor(colour.rowRange(top, bottom), rows, cv::COLOR_BGR2GRAY);
    });
}

void addInBands(const cv::Mat& a, const cv::Mat& b, cv::Mat& into) {
    requireSizes(a.size() == b.size() && a.type() == b.type() && into.size() == a.size() &&
                     into.type() == a.type(),
                 "sum of pictures of other sizes");
    forEachBand(a.rows, kFewestRows, [&](int top, int bottom) {
        cv::Mat rows = into.rowRange(top, bottom);
        cv::add(a.rowRange(top, bottom), b.rowRange(top, bottom), rows);
    });
}

void convertInBands(const cv::Mat& source, cv::Mat& into, int depth) {
    into.create(source.size(), CV_MAKETYPE(depth, source.channels()));
    forEachBand(source.rows, kFewestRows, [&](int top, int bottom) {
        cv::Mat rows = into.rowRange(top, bottom);
        source.rowRange(top, bottom).convertTo(rows, depth);
    });
}

} // namespace ostrivane
