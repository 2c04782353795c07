#include "imaging/outside_libraries.h"

#include "clipora2lib/alter_mask.h"
#include "core/format.h"
#include "core/logger.h"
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

bool CallAlterMask(TBackgroundRemovalProduct product, std::int32_t density, std::int32_t opacity,
                   std::int32_t smooth, const std::string& extra, const TAlterMaskPictures& pictures) {
    // The library reads its pictures from memory here: every path stays empty (never null).
    const char* const none = "";
    Log(nullptr,
        FORMAT("Calling cliporaAlterMask (tk:%s, pr:%d, de:%d, op:%d, sm:%d, ex:%s, im0p:%s, im1p:%s, "
               "im2p:%s, Im0:ptr, Im1:ptr, Im2:ptr, w:%d, h:%d, mo:ptr, io:ptr, mop:%s, iop:%s)",
               std::string(), std::int32_t(product), density, opacity, smooth, extra, std::string(),
               std::string(), std::string(), pictures.Width, pictures.Height, std::string(), std::string()));
    const std::int32_t result =
        alterMask(product, density, opacity, smooth, extra.c_str(), none, none, none, pictures.FirstShot,
                  pictures.SecondShot, pictures.ThirdShot, pictures.Width, pictures.Height, pictures.MaskOut,
                  pictures.PictureOut, none, none);
    if (result != 0)
        Log(nullptr, FORMAT("cliporaAlterMask failed with code %d", result));
    return result == 0;
}
