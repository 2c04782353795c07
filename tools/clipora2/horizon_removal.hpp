// Horizon removal: traces the thin turntable band that runs from the picture edges into the object mask
// and erases it, in up to three passes.
#pragma once

#include <opencv2/core.hpp>

#include <utility>
#include <vector>

namespace clipora2 {
namespace Graphics {

// mask: 0/255 half-size object mask, changed in place; k: how far from the edges the columns are scanned.
// A failure inside is printed as "  ERROR: ERR_HD | " and leaves the mask unchanged.
void removeHorizon(cv::Mat& mask, int k);
cv::Mat removeHorizonPass(const cv::Mat& mask, int depth, int k);

// Rows of mask pixels in the first thin column near the left edge, a 0, then near the right edge.
std::vector<int> edgeColumnRows(const cv::Mat& mask, int k);
void scanEdgeColumn(int half, int anchor, const cv::Mat& mask, std::vector<int>& rows, int step);

struct Runs {
    std::vector<std::vector<int>> runs; // runs of consecutive values
    int longest = 0;                    // length of the longest run minus one
};
Runs splitRuns(const std::vector<int>& values);

int horizonThickness(const std::vector<int>& rows, int& split);
void closeMask(cv::Mat& mask, int thickness);

// The clean mask and its boundary ring transposed and cut to 0/1, so that row r of each is mask column r.
struct MaskColumns {
    cv::Mat clean;
    cv::Mat ring;
};
MaskColumns maskColumns(const cv::Mat& cleanMask, const cv::Mat& ring);

struct BandTrace {
    cv::Mat band; // transposed like the columns: non-zero on traced band pixels
    int flag = 0; // 1: stopped early (trace from the other edge too), 2: ran to the last object column
};
// Traces from the left edge, or with fromRight from the right edge as on the mask mirrored left to right;
// the band is given in the unmirrored columns either way.
BandTrace traceHorizonBand(const MaskColumns& columns, int k, bool fromRight);

} // namespace Graphics
} // namespace clipora2
