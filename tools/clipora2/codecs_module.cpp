// The codecs module: OpenCV's image codecs behind two plain entry points, loaded by the tool on demand.
#include "clipora2/codecs_module.hpp"

#include <opencv2/imgcodecs.hpp>

extern "C" {

__attribute__((visibility("default"))) bool clipora2Decode(const unsigned char* data, std::size_t size,
                                                           cv::Mat* picture)
{
    const cv::Mat bytes(1, static_cast<int>(size), CV_8UC1, const_cast<unsigned char*>(data));
    *picture = cv::imdecode(bytes, cv::IMREAD_COLOR | cv::IMREAD_IGNORE_ORIENTATION);
    return !picture->empty();
}

__attribute__((visibility("default"))) bool clipora2Encode(const char* extension, const cv::Mat* picture,
                                                           const int* parameters, std::size_t parameterCount,
                                                           std::vector<uchar>* encoded)
{
    return cv::imencode(extension, *picture, *encoded, std::vector<int>(parameters, parameters + parameterCount));
}
}
