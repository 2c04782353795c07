// The entry points of the codecs module (libtool_codecs.so), which holds the image library's codecs.
#pragma once

#include <opencv2/core.hpp>

#include <cstddef>
#include <vector>

extern "C" {

using ToolCodecsDecodeFunction = bool (*)(const unsigned char* data, std::size_t size, int flags, cv::Mat* picture);
using ToolCodecsEncodeFunction = bool (*)(const char* extension, const cv::Mat* picture, const int* parameters,
                                          std::size_t parameterCount, std::vector<uchar>* encoded);

// cv::imdecode with the given flags into picture; false when it gives nothing.
bool toolCodecsDecode(const unsigned char* data, std::size_t size, int flags, cv::Mat* picture);
// cv::imencode; its exceptions pass through.
bool toolCodecsEncode(const char* extension, const cv::Mat* picture, const int* parameters,
                      std::size_t parameterCount, std::vector<uchar>* encoded);
}
