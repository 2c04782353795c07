// Writes seed operation files for the operation file fuzzer into <folder>/operations: one with a command
// of every kind the file holds, side files beside it.
#include "imageview/undo_redo.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: imageview_fuzz_seeds <folder>\n";
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "operations";
    std::filesystem::create_directories(folder);
    TBGRABitmap picture(24, 16, BGRA(200, 120, 40));
    picture.FillRect(TRect{0, 0, 6, 16}, BGRAPixelTransparent);
    TUndoRedo h(false, -1);
    h.AddOriginalBitmap(picture);
    h.AddResize(TRect{0, 0, 20, 14}, TPoint{72, 72}, TPoint{300, 300}, true);
    h.AddCrop(TRect{1, 2, 18, 12}, false, true);
    h.AddRotate(12.5f, 0, 0, 0, 0, true);
    h.AddTransparent(40, 200, 120, 40, 0, 0, 0, 0, true);
    TBGRABitmap mask(16, 10, BGRA(255, 0, 0));
    mask.FillRect(TRect{0, 0, 3, 10}, BGRAWhite);
    TObjectDetectionPoints points{{"p", MakeObjectDetectionPoint(1, 1, 30, {16, 10}, {1, 1}, 0)}};
    h.AddObjectDetection(1, points, false, 10, 20, 30, 254, true, -1, &mask);
    TColorAdjustRecord adjust;
    adjust.Contrast = 20;
    h.AddAdjust(adjust, true);
    h.AddTextAndWatermark(TPoint{2, 3}, TBGRABitmap(6, 4, BGRAWhite), true, "overlay");
    h.AddBackgroundType(BGRA(10, 20, 200, 7), 1, true);
    TShadowParameters shadow;
    shadow.OffsetX = 3;
    h.AddShadow(shadow, true);
    TTextureParameters texture;
    texture.Mode = TTextureParametersMode::tpTile;
    const TBGRABitmap tile(5, 5, BGRA(1, 2, 3));
    h.AddTexture(&tile, texture, true);
    h.AddReflection(TReflectionParameters{0.7, 1.2, 0.6}, true);
    h.SaveOperationsToFile((folder / "every_kind.json").string());
    return 0;
}
