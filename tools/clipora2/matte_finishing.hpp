// Matte finishing: enclosed holes cut out and fogged (product 3), and the final edge of every matte.
#pragma once

#include <opencv2/core.hpp>

namespace clipora2 {

struct MatteSettings {
    int productId;
    int modelThreshold;
    int opacity;    // -1 = automatic
    int kernelSize; // 2 * smoothing + 3
};

// Openings inside the silhouette are cut out of the matte and given the fog opacity; sets the
// opacity to report to 50 when it was automatic.
void fillHoles(cv::Mat& matte, const MatteSettings& settings, int& reportedOpacity);

// Limits the matte to the 0/1 object mask, applies the product's threshold and softens the outline;
// thin structures are kept (see keepThinStructures), as wide as the soft matte shows them when given;
// with the lightness of the backlit picture given, a hard matte's outline takes the pixels' coverage
// (see placeOutlineByCoverage).
void finishEdges(const cv::Mat& matte, const cv::Mat& objectMask, cv::Mat& result, const MatteSettings& settings,
                 const cv::Mat& softMatte = cv::Mat(), const cv::Mat& lightness = cv::Mat());

// Thin structures of the hard 0/255 matte (wires, straps, chains) that the edge blurs would erase,
// put back at full opacity into the finished matte; where the soft matte (before the hard cut) is
// given, only where it shows 40 % of the full darkness or more.
void keepThinStructures(const cv::Mat& hard, const cv::Mat& softMatte, int kernelSize, cv::Mat& result);

// The hard 0/255 matte's cut takes in pixels the object barely covers, and the blurs that soften it
// know only its shape: on its outline (one pixel either side, within the 0/1 object mask) the finished
// alpha becomes each pixel's coverage, its lightness between the backdrop's and the object's close by
// (the object dark against the backdrop). Pixels without both close by, or without contrast, keep theirs.
void placeOutlineByCoverage(const cv::Mat& hard, const cv::Mat& objectMask, const cv::Mat& lightness, cv::Mat& result);
// 0/255 mask whose opacity ramps down to 0 at its outline, within the edge kernel.
void featherInside(const cv::Mat& mask, cv::Mat& result, int kernelSize);

} // namespace clipora2
