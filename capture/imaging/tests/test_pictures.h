// For the image engine's tests: small generated pictures.
#pragma once

#include "bgra/bgra_bitmap.h"
#include "core/records.h"
#include "imaging/picture_files.h"

#include <sstream>
#include <string>

// A picture whose left half has one colour and right half another, as JPEG bytes.
inline TBytes JpegBytes(int width, int height, TBGRAPixel left, TBGRAPixel right) {
    TBGRABitmap picture(width, height, left);
    picture.FillRect(TRect{width / 2, 0, width, height}, right);
    std::ostringstream out;
    SaveImageToStream(picture, int(TImageStreamFormat::isfJPEG), out, 95, "default", 72, 72);
    const std::string bytes = out.str();
    return TBytes(bytes.begin(), bytes.end());
}
