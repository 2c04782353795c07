#include "imaging/outside_libraries.h"

#include "graphics/graphics.h"

#include <algorithm>

std::string GraphicsLibraryVersion() {
    char buffer[255];
    const std::int32_t count = graphics::version(buffer, sizeof buffer);
    return std::string(buffer, size_t(std::clamp<std::int32_t>(count, 0, sizeof buffer)));
}

void SaveIplImage(const std::string& fileName, const IplImage& image) {
    if (graphics::kvImWrite(fileName.c_str(), &image) != 0)
        throw TOutsideLibraryException("The picture could not be written to \"" + fileName + "\".");
}

TIplImagePtr LoadIplImage(const std::string& fileName, int flags) {
    return LoadIplImageFile(fileName, flags);
}
