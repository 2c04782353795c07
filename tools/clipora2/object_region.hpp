// Object region: the object's full-size 0/1 mask, its widened bounding box and the free picture edges,
// from an edge map and a loose colour mask of half-size copies.
#pragma once

#include "clipora2/parameter_map.hpp"

#include <opencv2/core.hpp>

#include <string>
#include <vector>

namespace clipora2 {

// Which picture edges the widened object box leaves free.
enum FreeEdge { kFreeBottom = 0, kFreeTop = 1, kFreeLeft = 2, kFreeRight = 3, kFreeNone = 4, kFreeTopBottom = 5 };

class Roi {
public:
    // May write the automatic edge-threshold setting into "-re".
    Roi(const std::string& device, double productId, double scale, ParameterMap& map);
    virtual ~Roi() = default;

    // Returns the full-size 0/1 object mask of picture 1; throws "ERR_ROI_MASK_IS_EMPTY".
    cv::Mat findObject(const std::vector<cv::Mat>& pictures, cv::Rect& objectRectangle, bool hd, int& freeEdge);

    // 255 where a pixel is much darker than the brightest border strip or more saturated than the least
    // saturated one.
    cv::Mat looseMask(const cv::Mat& picture) const;

    int edgeThreshold() const { return edgeThreshold_; }
    int re() const { return re_; }

    cv::Mat objectMask;   // half-size mask as the contour filter left it
    cv::Mat objectMaskHd; // the same after horizon removal

private:
    // Keeps, in place, the filled outer shapes of the 0/1 mask that pass the area and position tests.
    void removeUnwantedElements(cv::Mat& mask, double minArea) const;

    int re_ = -1;
    double smoothAreaFactor_ = 0.002;
    int productId_ = 0;
    int openSize_ = 0;
    double scale_ = 1.0;
    int edgeThreshold_ = 30;
};

} // namespace clipora2
