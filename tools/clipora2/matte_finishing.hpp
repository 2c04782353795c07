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

// Limits the matte to the 0/1 object mask, applies the product's threshold and softens the outline.
void finishEdges(const cv::Mat& matte, const cv::Mat& objectMask, cv::Mat& result, const MatteSettings& settings);

// 0/255 mask whose opacity ramps down to 0 at its outline, within the edge kernel.
void featherInside(const cv::Mat& mask, cv::Mat& result, int kernelSize);

} // namespace clipora2
