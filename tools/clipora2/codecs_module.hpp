// The entry points of the codecs module (libclipora2_codecs.so), which holds the OpenCV image codecs.
#pragma once

#include <opencv2/core.hpp>

#include <cstddef>
#include <vector>

extern "C" {

using Clipora2DecodeFunction = bool (*)(const unsigned char* data, std::size_t size, cv::Mat* picture);
using Clipora2EncodeFunction = bool (*)(const char* extension, const cv::Mat* picture, const int* parameters,
                                        std::size_t parameterCount, std::vector<uchar>* encoded);

// cv::imdecode (IMREAD_COLOR | IMREAD_IGNORE_ORIENTATION) into picture; false when it gives nothing.
bool clipora2Decode(const unsigned char* data, std::size_t size, cv::Mat* picture);
// cv::imencode; its exceptions pass through.
bool clipora2Encode(const char* extension, const cv::Mat* picture, const int* parameters,
                    std::size_t parameterCount, std::vector<uchar>* encoded);
}
