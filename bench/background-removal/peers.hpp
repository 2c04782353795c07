// The peers a user would pick instead of clipora2: Otsu threshold of the backlit shot and GrabCut
// seeded from it.
#pragma once

#include <opencv2/core.hpp>

namespace bench {

// 255 where the backlit shot is darker than its Otsu threshold.
cv::Mat otsuMask(const cv::Mat& backlit);

// GrabCut on the front-lit shot, seeded by the threshold mask (eroded: object, dilated outside:
// backdrop); worked at no more than about one megapixel, as a user would.
cv::Mat grabCutMask(const cv::Mat& front, const cv::Mat& backlit);

} // namespace bench
