#include "imaging/png_codec.h"
#include "programs/mask_and_picture.h"
#include "programs/mask_and_picture_processor.h"

#include <gtest/gtest.h>

#include <string>

using namespace mask_and_picture;

namespace {

constexpr TBGRAPixel Black = BGRA(0, 0, 0, 255);

// A pair of the given mask shot and a picture shot of the same size.
struct TPair {
    explicit TPair(const TBGRABitmap& maskShot) {
        pair.PictureLayer =
            std::make_unique<TBGRABitmap>(maskShot.Width(), maskShot.Height(), BGRA(10, 120, 230));
        pair.SetMask(maskShot);
    }
    // The picture after processing in a mode, with the edit command's settings.
    TBGRABitmap Process(std::int32_t mode) {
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
    TMaskAndPicture pair;
};

// A bright, slightly uneven backlit background with a dark object in the rectangle.
TBGRABitmap BacklitShot(int width, int height, const TRect& object, bool textured = false) {
    TBGRABitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t level = uint8_t(238 + (x * 7 + y * 3) % 5);
            if (object.Contains(x, y))
                level = textured ? ((x / 4 + y / 4) % 2 ? 200 : 40) : 30;
            b.SetPixel(x, y, BGRA(level, level, level));
        }
    return b;
}

std::string Message(const std::function<void()>& call) {
    try {
        call();
    } catch (const TMaskAndPictureException& e) {
        return e.what();
    }
    return "no exception";
}

} // namespace

TEST(MaskAndPicture, FixedPointRounding) {
    EXPECT_EQ(ToFixed(0.12345), 1234); // halves to even at four decimals
    EXPECT_EQ(ToFixed(0.12355), 1236);
    EXPECT_EQ(FixedToInt(5000), 1); // halves up
    EXPECT_EQ(FixedToInt(-5000), 0);
    EXPECT_EQ(FixedToInt(-15001), -2);
    EXPECT_EQ(FixedToByte(-1), 0);
    EXPECT_EQ(FixedToByte(2550001), 255);
    EXPECT_EQ(FixedToByte(1234999), 123);
}

TEST(MaskAndPicture, HistogramPeakPrefersTheBrightHalf) {
    TLevelHistogram h{};
    h[40] = 900;
    h[200] = 30;
    h[220] = 30;
    EXPECT_EQ(HistogramPeak(h), 200); // first of the largest from 127 up, though 40 holds more
    h[200] = h[220] = 0;
    EXPECT_EQ(HistogramPeak(h), 40);
    EXPECT_EQ(HistogramPeak(TLevelHistogram{}), 0);

    // A hill from 180 to 220 with its top at 200.
    TLevelHistogram hill{};
    for (int i = 180; i <= 220; ++i)
        hill[size_t(i)] = 100 - 4 * std::abs(i - 200);
    EXPECT_EQ(HistogramLowerEdge(hill, 200), 180); // n = 179 (0), j = 181: (179 + 181) / 2
    EXPECT_EQ(HistogramUpperEdge(hill, 200), 220);
}

TEST(MaskAndPicture, SmallDarkBlobsGoLargeOnesStayWithABorder) {
    TBGRABitmap source(60, 8, BGRAWhite);
    source.FillRect(Rect(2, 2, 12, 4), Black);  // runs of 10
    source.FillRect(Rect(15, 3, 57, 5), Black); // runs of 42
    TBGRABitmap target;
    KeepLargeDarkRegions(source, target, 40);
    EXPECT_EQ(target.GetPixel(5, 3), BGRAWhite);
    EXPECT_EQ(target.GetPixel(15, 3), Black);
    EXPECT_EQ(target.GetPixel(56, 4), Black);
    EXPECT_EQ(target.GetPixel(14, 3), Black); // the bordering pixels are taken too
    EXPECT_EQ(target.GetPixel(30, 2), Black);
    EXPECT_EQ(target.GetPixel(30, 5), Black);
    EXPECT_EQ(target.GetPixel(30, 6), BGRAWhite);
    EXPECT_EQ(target.GetPixel(13, 3), BGRAWhite);
}

TEST(MaskAndPicture, FloodFillThroughOtherColours) {
    TBGRABitmap b(5, 3, BGRAWhite);
    b.FillRect(Rect(0, 0, 2, 2), Black);
    b.SetPixel(4, 2, Black);
    FloodFillThrough(b, 0, 0, BGRAWhite);
    EXPECT_EQ(b.GetPixel(1, 1), BGRAWhite);
    EXPECT_EQ(b.GetPixel(4, 2), Black); // not joined through other colours than white
    FloodFillThrough(b, 4, 2, BGRAWhite);
    EXPECT_EQ(b, TBGRABitmap(5, 3, BGRAWhite));
}

TEST(MaskAndPicture, LayersAreChecked) {
    TMaskAndPicture pair;
    EXPECT_EQ(Message([&] { TMaskAndPictureProcessor(pair).ProcessMaskAndPicture(); }),
              "Mask or Original Picture Bitmap not assigned !");
    TVyxWriterPNG writer;
    const TBytes png = writer.ImageWrite(TBGRABitmap(4, 3, BGRAWhite));
    pair.LoadFromStream(png, 6, false);
    EXPECT_EQ(pair.PictureLayer->Width(), 4);
    EXPECT_EQ(Message([&] { pair.SetMask(TBGRABitmap(3, 3)); }), "Wrong mask/original bitmap dimensions !");
    EXPECT_NE(Message([&] { pair.LoadFromStream(png, 4, true); }), "no exception");
    pair.LoadFromStream(png, 6, true);
    EXPECT_EQ(pair.MaskLayer->Width(), 4);
}

TEST(MaskAndPicture, InactiveModesOnlySetAlphaFromTheMask) {
    for (int mode : {0, 6}) {
        TBGRABitmap shot(3, 1, BGRAWhite);
        shot.SetPixel(1, 0, BGRA(100, 0, 0));
        TPair p(shot);
        const TBGRABitmap result = p.Process(mode);
        EXPECT_EQ(*p.pair.MaskLayer, shot);
        EXPECT_EQ(result.GetPixel(0, 0), BGRA(10, 120, 230, 0));
        EXPECT_EQ(result.GetPixel(1, 0), BGRA(10, 120, 230, 155));
    }
}

TEST(MaskAndPicture, HistogramCutOut) {
    // A uniformly white shot: no object anywhere.
    TPair white(TBGRABitmap(40, 30, BGRAWhite));
    const TBGRABitmap clear = white.Process(1);
    for (size_t i = 0; i < clear.NbPixels(); ++i)
        ASSERT_EQ(clear.Data()[i].alpha, 0) << i;

    // An object in the middle, a dark corner as wide as the object and a small dark speck: only the
    // object stays.
    TBGRABitmap shot = BacklitShot(160, 120, Rect(50, 40, 110, 80));
    shot.FillRect(Rect(0, 0, 60, 12), BGRA(20, 20, 20));
    shot.FillRect(Rect(120, 100, 150, 104), BGRA(20, 20, 20));
    TPair p(shot);
    const TBGRABitmap result = p.Process(1);
    EXPECT_EQ(result.GetPixel(80, 60).alpha, 255);
    EXPECT_EQ(result.GetPixel(80, 60).blue, 230); // the picture's colour stays
    EXPECT_EQ(result.GetPixel(140, 20).alpha, 0);
    EXPECT_EQ(result.GetPixel(20, 5).alpha, 0);
    EXPECT_EQ(result.GetPixel(135, 102).alpha, 0);
}

TEST(MaskAndPicture, RefinementsFindTheObjectAndNothingOutsideIt) {
    for (int mode : {2, 3, 4, 5}) {
        SCOPED_TRACE(mode);
        TPair p(BacklitShot(240, 160, Rect(60, 40, 180, 120), mode != 5));
        const TBGRABitmap result = p.Process(mode);
        EXPECT_EQ(result.GetPixel(120, 80).alpha, 255);
        EXPECT_EQ(result.GetPixel(10, 10).alpha, 0);
        EXPECT_EQ(result.GetPixel(230, 150).alpha, 0);
        EXPECT_EQ(result.GetPixel(120, 10).alpha, 0);
    }
}
