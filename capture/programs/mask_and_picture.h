// The mask-and-photo pair: a picture shot and a backlit mask shot with the settings of their cut-out.
#pragma once

#include "bgra/bgra_bitmap.h"
#include "core/records.h"

#include <cstdint>
#include <memory>
#include <stdexcept>

// A pair whose layers are missing or differ in size.
class TMaskAndPictureException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The cut-out settings; fixed-point values hold the value times 10000.
struct TMaskAndPictureParams {
    bool IgnoreWhite = true;
    std::int64_t RedGain = 10000;
    std::int64_t GreenGain = 10000;
    std::int64_t BlueGain = 10000;
    std::uint32_t BackgroundColor = 0xFFFFFF; // not read by the processing
    std::int64_t WindowScale = 10000;
    bool Flag1 = true; // the processing is the one taken with these two values
    bool Flag2 = false;
    std::int64_t RampStart = 400000;
    std::int64_t RampWidth = 200000;
    std::int32_t Mode = 1;
};

class TMaskAndPicture {
public:
    std::unique_ptr<TBGRABitmap> MaskLayer;    // the mask shot; the computed mask after processing
    std::unique_ptr<TBGRABitmap> PictureLayer; // the picture shot; receives the alpha channel
    std::uint32_t Color = 0xFFFFFF;
    TMaskAndPictureParams Params;

    // Decodes a JPEG (picture type 5) or PNG (6) shot into the mask layer or the picture layer; other
    // types raise TMaskAndPictureException, unreadable data the reader's error. Then checks the sizes.
    void LoadFromStream(const TBytes& stream, std::int32_t pictureType, bool maskLayer);
    // A copy of the bitmap becomes the mask layer; then checks the sizes.
    void SetMask(const TBGRABitmap& bitmap);

    // Layers of different size raise "Wrong mask/original bitmap dimensions !"; with `required`, a
    // missing layer raises "Mask or Original Picture Bitmap not assigned !".
    void CheckDimensions(bool required) const;
};
