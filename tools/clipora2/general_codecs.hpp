// OpenCV's decoders and encoders for the files the tool does not handle itself (JPEG shots and PNG
// pictures it does), loaded from the codecs module beside the program on first use: the image library
// and the libraries behind it cost a tenth of a second and 40 MB a start.
#pragma once

#include <opencv2/core.hpp>

#include <string>
#include <vector>

namespace clipora2 {
namespace Graphics {

// cv::imdecode with IMREAD_COLOR and IMREAD_IGNORE_ORIENTATION; empty when the file does not decode
// or the module cannot be loaded.
cv::Mat decodeGeneral(const std::vector<uchar>& data);

// cv::imencode; false when it fails or the module cannot be loaded. Throws what cv::imencode throws.
bool encodeGeneral(const std::string& extension, const cv::Mat& picture, const std::vector<int>& parameters,
                   std::vector<uchar>& encoded);

} // namespace Graphics
} // namespace clipora2
