// Size check, union of the object alpha with the shadow mask, and filling transparent parts with a colour.
#pragma once

#include <opencv2/core.hpp>

namespace clipora2 {

// Throws "ERR_EMPTY_IMAGE" for an empty picture, "ERR_INPUT_IMGS_HAVE_DIFFERENT_SIZE" for other sizes.
void checkSameSize(const cv::Mat& a, const cv::Mat& b);

// Screen of two masks: a + b - a * b on the 0..1 scale.
cv::Mat combineMasks(const cv::Mat& a, const cv::Mat& b);

// The result's alpha: the object alpha joined with the shadow mask when there is one; without one, the
// object alpha itself (its pixels shared, not copied).
cv::Mat mergeMasks(const cv::Mat& objectAlpha, const cv::Mat& shadowMask);

// Puts a four-channel picture over a plain colour (blue, green, red); out gets three channels.
void fillBackground(const cv::Mat& picture, const cv::Scalar& colour, cv::Mat& out);
void blendOverColour(const cv::Mat& picture, const cv::Mat& background, cv::Mat& out);

// True when the picture has no data or no elements.
bool isEmptyPicture(const cv::Mat& picture);

} // namespace clipora2
