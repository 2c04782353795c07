// The Mask & Photo cut-out step of the image program: the stored picture shot and the backlit mask shot
// being edited become the cut-out picture.
#pragma once

#include "bgra/bgra_bitmap.h"
#include "core/records.h"

#include <cstdint>

// The picture shot (JPEG or PNG bytes, typed by its information) goes into the picture layer, the mask
// shot into the mask layer; the processor runs Mode with the image program's settings (window scale 0.7,
// ramp from 35 over 255, ignore-white off) and the picture layer with its new alpha is returned.
TBGRABitmap MaskAndPictureCutOut(const TBytes& pictureShot, const TPictureInfo& pictureInfo,
                                 const TBGRABitmap& maskShot, std::int32_t mode);

// Makes the image program's Mask & Photo step use MaskAndPictureCutOut.
void RegisterMaskAndPictureCutOut();
