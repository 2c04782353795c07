// Matrix helpers of the host and the plug-ins: a mask as alpha channel, a picture over a background.
#pragma once

#include <opencv2/core.hpp>

namespace Filtrano {

// True when the matrix has data and elements.
bool isNotEmpty(const cv::Mat& matrix);

// The picture's channels with the mask as fourth channel (replacing an alpha channel) into output.
// A picture of another channel count writes a critical message and leaves output unchanged.
void setMaskAsAlpha(const cv::Mat& picture, const cv::Mat& mask, cv::Mat& output);

// Output := background with the foreground drawn over it by the foreground's fourth channel, over the
// rows and columns both have. The foreground needs at least four channels and at least as many as the
// background; otherwise output is a plain copy of the background.
void blendOverBackground(const cv::Mat& foreground, const cv::Mat& background, cv::Mat& output);

// The object mask over the shadow mask, each read as one channel (singleChannelMask): where the object is
// transparent the shadow's value stays, where it is opaque the object's; between, the two coverages add
// (a + b - ab), as the background-removal tool joins them. One channel of the object mask's size; a
// shadow mask of another size is left out.
cv::Mat maskOverShadow(const cv::Mat& objectMask, const cv::Mat& shadowMask);

// A mask as one 8-bit channel: a one-channel mask as it is, the alpha of a four-channel mask, the grey of
// a three-channel one. Masks read from files keep the channels they were written with.
cv::Mat singleChannelMask(const cv::Mat& mask);

} // namespace Filtrano
