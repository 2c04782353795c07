// The image library's decoders and encoders for the files a console tool does not handle itself,
// loaded from the codecs module on first use: the image library's codecs and the libraries behind
// them cost a tenth of a second and 40 MB a start.
#pragma once

#include <opencv2/core.hpp>

#include <string>
#include <vector>

namespace toolpictures {

enum class GeneralDecodeResult { Decoded, Undecodable, TooLarge, OutOfMemory };

// cv::imdecode with `flags` (cv::ImreadModes) into Picture; Undecodable as well when the module cannot be
// loaded, TooLarge when the library's own size limit refuses it. The codecs' own messages are kept
// off the error stream.
GeneralDecodeResult decodeGeneral(const std::vector<uchar>& data, int flags, cv::Mat& picture);
// The same, empty for every failure.
cv::Mat decodeGeneral(const std::vector<uchar>& data, int flags);

// cv::imencode; false when it fails or the module cannot be loaded (std::bad_alloc when that is for want
// of memory). Throws what cv::imencode throws.
bool encodeGeneral(const std::string& extension, const cv::Mat& picture, const std::vector<int>& parameters,
                   std::vector<uchar>& encoded);

} // namespace toolpictures
