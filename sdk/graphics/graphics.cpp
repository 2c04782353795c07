#include "graphics/graphics.h"

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>
#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <cstring>

namespace graphics {

namespace {
constexpr char VersionText[] = "Kavenda graphics 1.0";
}

std::int32_t version(char* buffer, std::int32_t size) {
    if (buffer == nullptr || size <= 0)
        return 0;
    const std::int32_t count = std::min<std::int32_t>(size, std::int32_t(std::strlen(VersionText)));
    std::memcpy(buffer, VersionText, size_t(count));
    return count;
}

std::int32_t kvImWrite(const char* fileName, const IplImage* image) {
    if (fileName == nullptr || *fileName == '\0' || image == nullptr)
        return -1;
    try {
        const cv::Mat picture = cv::cvarrToMat(image);
        return cv::imwrite(fileName, picture) ? 0 : -1;
    } catch (const cv::Exception&) {
        return -1;
    }
}

} // namespace graphics
