// The two value grammars of the run: integer lists ("-sat", "-bri", "-gm") and the crop value ("-c").
#pragma once

#include <opencv2/core.hpp>

#include <string>
#include <vector>

namespace clipora2 {

// Comma-separated integers, white space ignored; another count than expected throws
// "ERR_INVALID_INPUT_VALUE" with the text.
void parseIntList(const std::string& text, std::vector<int>& list, std::size_t expectedCount);

// "x1,y1,x2,y2[,true|false]" against the picture: prints and returns the rectangle
// (corners in either order); the fifth piece sets or clears keepFullSize.
cv::Rect parseCrop(const std::string& text, const cv::Mat& picture, bool& keepFullSize);

} // namespace clipora2
