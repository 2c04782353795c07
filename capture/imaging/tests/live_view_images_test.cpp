#include "imaging/jpeg_codec.h"
#include "imaging/live_view_images.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TBytes Frame(int width, int height, TBGRAPixel color) {
    TVyxWriterJPEG writer;
    writer.CompressionQuality = 95;
    return writer.ImageWrite(TBGRABitmap(width, height, color));
}

bool Near(TBGRAPixel a, TBGRAPixel b) {
    return std::abs(a.red - b.red) < 12 && std::abs(a.green - b.green) < 12 && std::abs(a.blue - b.blue) < 12;
}

bool HasColour(const TBGRABitmap& picture, const TRect& area, TBGRAPixel color) {
    for (int y = area.Top; y < area.Bottom; ++y) {
        for (int x = area.Left; x < area.Right; ++x) {
            if (picture.GetPixel(x, y) == color) {
                return true;
            }
        }
    }
    return false;
}

TEST(LiveViewImages, OneCameraIsDecodedAndTurned) {
    const TBytes frame = Frame(64, 48, BGRA(0, 200, 0));
    const TBGRABitmap shown = ComposeLiveViewImages({nullptr, &frame, nullptr, nullptr, nullptr}, 2, true, 1,
                                                    false, TSize{300, 200}, {});
    EXPECT_EQ(shown.Width(), 48);
    EXPECT_EQ(shown.Height(), 64);
    EXPECT_TRUE(Near(shown.GetPixel(10, 10), BGRA(0, 200, 0)));
}

TEST(LiveViewImages, AFrameCutShortIsStillShown) {
    TBGRABitmap busy(128, 96);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 128; ++x)
            busy.SetPixel(x, y, BGRA(uint8_t(x * 37 + y * 91), uint8_t(x * y), uint8_t(x ^ y)));
    TBytes frame = TVyxWriterJPEG().ImageWrite(busy);
    frame.resize(frame.size() / 2);
    const TBGRABitmap shown = ComposeLiveViewImages({&frame, nullptr, nullptr, nullptr, nullptr}, 1, false, 0,
                                                    false, TSize{300, 200}, {});
    EXPECT_EQ(shown.Width(), 128);
}

TEST(LiveViewImages, TheGridShowsEveryCameraOrNoCamera) {
    // Only camera 2 sends frames: four black cells with their white caption.
    const TBytes frame = Frame(400, 300, BGRA(0, 0, 200));
    const TBGRAPixel cherry = BGRA(200, 20, 60);
    const TBGRABitmap grid = ComposeLiveViewImages({nullptr, &frame, nullptr, nullptr, nullptr}, 1, false, 0,
                                                   true, TSize{400, 300}, cherry);
    ASSERT_EQ(grid.Width(), 400);
    ASSERT_EQ(grid.Height(), 300);
    // Camera 2 in the upper right quarter, blue, captioned in the caption colour.
    EXPECT_TRUE(Near(grid.GetPixel(350, 120), BGRA(0, 0, 200)));
    EXPECT_TRUE(HasColour(grid, TRect{210, 10, 330, 30}, cherry));
    // The others black with white text near their top-left corners.
    const TRect captions[] = {
        {10, 10, 120, 30}, {10, 160, 120, 180}, {143, 160, 250, 180}, {276, 160, 390, 180}};
    for (const TRect& caption : captions) {
        EXPECT_TRUE(HasColour(grid, caption, BGRAWhite)) << caption.Left << "," << caption.Top;
    }
    EXPECT_EQ(grid.GetPixel(100, 120), BGRABlack);
    EXPECT_EQ(grid.GetPixel(200, 290), BGRABlack);
}

// Frames larger than their cells and of another shape are scaled into them whole, centred on black.
TEST(LiveViewImages, TheGridScalesEachFrameIntoItsCell) {
    const TBytes red = Frame(1200, 800, BGRA(200, 0, 0));
    const TBytes green = Frame(1200, 800, BGRA(0, 200, 0));
    const TBGRABitmap grid = ComposeLiveViewImages({&red, nullptr, &green, nullptr, nullptr}, 1, true, 0, true,
                                                   TSize{400, 300}, BGRA(200, 20, 60));
    // Camera 1: a 200 x 150 cell holds the 3:2 frame as 200 x 133, from row 8 on.
    EXPECT_EQ(grid.GetPixel(100, 3), BGRABlack);
    EXPECT_TRUE(Near(grid.GetPixel(100, 75), BGRA(200, 0, 0)));
    EXPECT_TRUE(Near(grid.GetPixel(1, 75), BGRA(200, 0, 0))) << "the frame reaches its cell's sides";
    EXPECT_TRUE(Near(grid.GetPixel(198, 75), BGRA(200, 0, 0)));
    EXPECT_EQ(grid.GetPixel(100, 146), BGRABlack);
    // Camera 3: a 133 x 150 band holds it as 133 x 89, from row 30 of the lower half on.
    EXPECT_EQ(grid.GetPixel(120, 155), BGRABlack);
    EXPECT_TRUE(Near(grid.GetPixel(66, 225), BGRA(0, 200, 0)));
    EXPECT_TRUE(Near(grid.GetPixel(131, 225), BGRA(0, 200, 0)));
    EXPECT_EQ(grid.GetPixel(66, 295), BGRABlack);
    EXPECT_TRUE(HasColour(grid, TRect{10, 160, 120, 180}, BGRA(200, 20, 60))) << "captioned";
}

} // namespace
