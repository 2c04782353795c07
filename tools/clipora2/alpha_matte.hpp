// Alpha matte: the object's 8-bit matte from the lightness of the backlit shot (or the blend of two),
// with automatic or given density and opacity and the per-product threshold.
#pragma once

#include <opencv2/core.hpp>

#include <string>
#include <vector>

namespace clipora2 {

class Alpha {
public:
    // Clamps density to -1..255, opacity to -1..100, smoothing to 0..20; prints the edge kernel size.
    Alpha(const std::string& device, int productId, int freeEdge, int density, int opacity, int smoothing);
    virtual ~Alpha() = default;

    // pictures 1 and 2 cut to the object rectangle; objectMask 0/1 of the same size.
    cv::Mat computeMatte(const std::vector<cv::Mat>& pictures, const cv::Mat& objectMask);

    // The two backlit shots, each with its backdrop brought to the same level for product 1, blended 50/50.
    cv::Mat blendPictures(const cv::Mat& first, const cv::Mat& second) const;

    int productId;
    int freeEdge;
    int density;  // after computeMatte: the density used
    int opacity;  // after computeMatte: the opacity used
    int smoothing;
    int kernelSize;
    int modelThreshold;

    cv::Mat edgeMatte;
    cv::Mat workPicture;
    cv::Mat softMatte;
    cv::Mat spareMatte;

private:
    cv::Mat correctCoat(const cv::Mat& matte, const cv::Mat& objectMask, int whitePoint) const;
    // The inverted lightness of the working picture, stretched below the white point.
    cv::Mat lightnessMatte(double whitePoint) const;

    cv::Mat workLightness_; // lightness channel of the working picture before the threshold
};

} // namespace clipora2
