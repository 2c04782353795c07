#include "core/picture_files.h"
#include "core/testing/log_capture.h"
#include "imaging/edit_commands.h"
#include "imaging/image_handlers_manager.h"
#include "imaging/image_program.h"
#include "imaging/png_codec.h"
#include "programs/mask_and_picture_cut_out.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int Width = 160, Height = 120;
const TRect Object{50, 40, 110, 80};

TBytes Png(const TBGRABitmap& picture) {
    TVyxWriterPNG writer;
    writer.UseAlpha = true;
    return writer.ImageWrite(picture);
}

// The backlit shot: a bright background with the dark object.
TBGRABitmap MaskShot() {
    TBGRABitmap shot(Width, Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const std::uint8_t level = Object.Contains(x, y) ? 25 : std::uint8_t(240 + (x + y) % 4);
            shot.SetPixel(x, y, BGRA(level, level, level));
        }
    return shot;
}

} // namespace

// The image program's Mask & Photo step cuts the picture shot out along the backlit shot being edited.
TEST(MaskAndPictureCutOut, TheImageProgramStepGivesThePictureShotWithTheMaskAsAlpha) {
    TLogCapture log;
    RegisterVyxImageHandlers();
    RegisterMaskAndPictureCutOut();

    TBytes stream = Png(MaskShot());
    TPictureInfo info;
    info.PictureType = PictureTypePng;
    info.Width = Width;
    info.Height = Height;
    TBytes pictureShot = Png(TBGRABitmap(Width, Height, BGRA(200, 60, 20)));
    TPictureInfo pictureInfo = info;

    TImageOperations operations;
    TImageProgramCommandAdditionalInfo additional;
    TImageProgram program = TakeImageProgram(
        operations, {std::make_shared<TURMaskAndPictureCommand>(1)}, TSize{Width, Height}, TPoint{72, 72});
    PreEditOperations(operations, nullptr, stream, info, &pictureShot, pictureInfo, additional, nullptr,
                      program);

    ASSERT_EQ(info.PictureType, PictureTypePng);
    TBGRABitmap result;
    TVyxReaderPNG().ImageRead(stream, result);
    ASSERT_EQ(result.Width(), Width);
    EXPECT_EQ(result.GetPixel(80, 60).alpha, 255);
    EXPECT_EQ(result.GetPixel(80, 60).red, 200);
    EXPECT_EQ(result.GetPixel(3, 3).alpha, 0);
    EXPECT_EQ(result.GetPixel(Width - 3, Height - 3).alpha, 0);
}
