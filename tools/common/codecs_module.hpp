// The entry points of the codecs module (libtool_codecs.so), which holds the image library's codecs.
#pragma once

#include <opencv2/core.hpp>

#include <cstddef>
#include <vector>

extern "C" {

// What toolCodecsDecode gives back.
enum ToolCodecsDecodeResult {
    ToolCodecsDecoded = 0,
    ToolCodecsUndecodable = 1,
    ToolCodecsTooLarge = 2,
    ToolCodecsOutOfMemory = 3,
};

using ToolCodecsDecodeFunction = int (*)(const unsigned char* data, std::size_t size, int flags, cv::Mat* picture);
using ToolCodecsEncodeFunction = bool (*)(const char* extension, const cv::Mat* picture, const int* parameters,
                                          std::size_t parameterCount, std::vector<uchar>* encoded);

// cv::imdecode with the given flags into picture: Decoded, Undecodable when it gives nothing or fails,
// TooLarge when the library's own size limit refuses the picture, OutOfMemory when an allocation
// fails. No exception leaves it.
int toolCodecsDecode(const unsigned char* data, std::size_t size, int flags, cv::Mat* picture);
// cv::imencode; its exceptions pass through.
bool toolCodecsEncode(const char* extension, const cv::Mat* picture, const int* parameters,
                      std::size_t parameterCount, std::vector<uchar>* encoded);
}
