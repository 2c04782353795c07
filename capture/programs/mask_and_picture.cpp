#include "programs/mask_and_picture.h"

#include "imaging/jpeg_codec.h"
#include "imaging/png_codec.h"

#include <string>

void TMaskAndPicture::LoadFromStream(const TBytes& stream, std::int32_t pictureType, bool maskLayer) {
    auto layer = std::make_unique<TBGRABitmap>();
    if (pictureType == 5)
        TVyxReaderJPEG().ImageRead(stream, *layer);
    else if (pictureType == 6)
        TVyxReaderPNG().ImageRead(stream, *layer);
    else
        throw TMaskAndPictureException("A mask-and-photo shot must be a JPEG or PNG picture (picture type " +
                                       std::to_string(pictureType) + ").");
    (maskLayer ? MaskLayer : PictureLayer) = std::move(layer);
    CheckDimensions(false);
}

void TMaskAndPicture::SetMask(const TBGRABitmap& bitmap) {
    MaskLayer = std::make_unique<TBGRABitmap>(bitmap);
    CheckDimensions(false);
}

void TMaskAndPicture::CheckDimensions(bool required) const {
    if (MaskLayer && PictureLayer) {
        if (MaskLayer->Width() != PictureLayer->Width() || MaskLayer->Height() != PictureLayer->Height())
            throw TMaskAndPictureException("Wrong mask/original bitmap dimensions !");
    } else if (required) {
        throw TMaskAndPictureException("Mask or Original Picture Bitmap not assigned !");
    }
}
