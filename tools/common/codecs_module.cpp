// The codecs module: the image library's codecs behind two plain entry points, loaded by the tools on
// demand.
#include "common/codecs_module.hpp"

#include <opencv2/imgcodecs.hpp>

extern "C" {

__attribute__((visibility("default"))) bool toolCodecsDecode(const unsigned char* data, std::size_t size, int flags,
                                                             cv::Mat* picture)
{
    const cv::Mat bytes(1, static_cast<int>(size), CV_8UC1, const_cast<unsigned char*>(data));
    *picture = cv::imdecode(bytes, flags);
    return !picture->empty();
}

__attribute__((visibility("default"))) bool toolCodecsEncode(const char* extension, const cv::Mat* picture,
                                                             const int* parameters, std::size_t parameterCount,
                                                             std::vector<uchar>* encoded)
{
    return cv::imencode(extension, *picture, *encoded, std::vector<int>(parameters, parameters + parameterCount));
}
}
