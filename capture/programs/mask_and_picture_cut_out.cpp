#include "programs/mask_and_picture_cut_out.h"

#include "imaging/image_program.h"
#include "programs/mask_and_picture.h"
#include "programs/mask_and_picture_processor.h"

TBGRABitmap MaskAndPictureCutOut(const TBytes& pictureShot, const TPictureInfo& pictureInfo,
                                 const TBGRABitmap& maskShot, std::int32_t mode) {
    TMaskAndPicture pair;
    pair.LoadFromStream(pictureShot, pictureInfo.PictureType, false);
    pair.SetMask(maskShot);
    TMaskAndPictureProcessor processor(pair);
    processor.Params.Mode = mode;
    processor.Params.WindowScale = 7000;
    processor.Params.RampStart = 350000;
    processor.Params.RampWidth = 2550000;
    processor.Params.IgnoreWhite = false;
    processor.ProcessMaskAndPicture();
    TBGRABitmap result;
    processor.GetResult(result);
    return result;
}

void RegisterMaskAndPictureCutOut() {
    SetMaskAndPictureCutOut(MaskAndPictureCutOut);
}
