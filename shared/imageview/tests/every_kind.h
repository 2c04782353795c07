// For tests and fuzz seeds: one command of every kind the operation file holds, each executed.
#pragma once

#include "bgra/tests/test_pictures.h"
#include "imageview/undo_redo.h"

// On a picture of about 40 x 30; eleven commands, the text and watermark sixth, the texture tenth.
inline void AddEveryKind(TUndoRedo& h) {
    h.AddResize(Rect(0, 0, 36, 28), TPoint{72, 72}, TPoint{300, 300}, true);
    h.AddCrop(Rect(1, 2, 33, 26), false, true);
    h.AddRotate(12.5f, 0, 0, 0, 0, true);
    h.AddTransparent(40, 10, 20, 30, 0, 0, 0, 0, true);
    TObjectDetectionPoints points{{"p", MakeObjectDetectionPoint(1, 1, 30, {32, 24}, {1, 1}, 0)}};
    TBGRABitmap brush(16, 10, BGRA(255, 0, 0));
    brush.FillRect(Rect(0, 0, 3, 10), BGRAWhite);
    h.AddObjectDetection(1, points, true, 0, 0, 0, 0, true, -1, &brush);
    TColorAdjustRecord adjust;
    adjust.Contrast = 20;
    adjust.ContrastMin = -255;
    adjust.ContrastMax = 255;
    h.AddAdjust(adjust, true);
    h.AddTextAndWatermark(TPoint{2, 3}, NoisePicture(6, 4, 9), true, "overlay");
    h.AddBackgroundType(BGRA(10, 20, 200, 7), 1, true);
    TShadowParameters shadow;
    shadow.OffsetX = 3;
    h.AddShadow(shadow, true);
    TTextureParameters texture;
    texture.Mode = TTextureParametersMode::tpTile;
    texture.Opacity = 90;
    const TBGRABitmap tile = NoisePicture(5, 5, 11);
    h.AddTexture(&tile, texture, true);
    h.AddReflection(TReflectionParameters{0.7, 1.2, 0.6}, true);
}
