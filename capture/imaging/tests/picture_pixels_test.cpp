#include "imaging/object_detection_point.h"
#include "imaging/picture_colors.h"
#include "imaging/picture_geometry.h"
#include "imaging/picture_transparency.h"

#include <gtest/gtest.h>

namespace {

TBGRABitmap Numbered(int w, int h) {
    TBGRABitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, BGRA(uint8_t(x), uint8_t(y), uint8_t(x + y)));
    return b;
}

} // namespace

TEST(Transparency, ColourToTransparentFollowsTheTolerance) {
    TBGRABitmap b(3, 1);
    b.SetPixel(0, 0, BGRA(100, 100, 100));
    b.SetPixel(1, 0, BGRA(101, 100, 100));
    b.SetPixel(2, 0, BGRA(103, 104, 100));
    const TBGRAPixel gone = GetTransparentColor();
    TBGRABitmap zero = b;
    ChangeColorToTransparent(zero, 0, BGRA(100, 100, 100), gone);
    EXPECT_EQ(zero, b);
    TBGRABitmap four = b;
    ChangeColorToTransparent(four, 4, BGRA(100, 100, 100), gone); // below 1: the exact colour only
    EXPECT_EQ(four.GetPixel(0, 0), gone);
    EXPECT_EQ(four.GetPixel(1, 0), b.GetPixel(1, 0));
    TBGRABitmap wide = b;
    ChangeColorToTransparent(wide, 21, BGRA(100, 100, 100), gone); // below 5.25: distance 5 (sqrt 25) in
    EXPECT_EQ(wide.GetPixel(1, 0), gone);
    EXPECT_EQ(wide.GetPixel(2, 0), gone);
}

TEST(Transparency, FillTestAndMerge) {
    TBGRABitmap b(2, 2, BGRA(1, 2, 3));
    EXPECT_FALSE(HasTransparency(b));
    EXPECT_TRUE(IsUniformColor(b, BGRA(1, 2, 3, 0)));
    b.SetPixel(1, 1, BGRA(9, 9, 9, 0));
    EXPECT_TRUE(HasTransparency(b));
    EXPECT_FALSE(IsUniformColor(b, BGRA(1, 2, 3)));
    FillTransparentPixels(b, GetTransparentColor());
    EXPECT_EQ(b.GetPixel(1, 1), BGRA(255, 255, 255, 0));

    TBGRABitmap mask(3, 1, BGRA(255, 255, 255, 77));
    TBGRABitmap brush(3, 1);
    brush.SetPixel(0, 0, BGRABlack);
    brush.SetPixel(1, 0, BGRA(0, 0, 0, 254)); // not opaque: ignored
    brush.SetPixel(2, 0, BGRA(10, 0, 0));
    MergeBrushMask(mask, brush);
    EXPECT_EQ(mask.GetPixel(0, 0), BGRA(0, 0, 0, 77));
    EXPECT_EQ(mask.GetPixel(1, 0), BGRA(255, 255, 255, 77));
    EXPECT_EQ(mask.GetPixel(2, 0), BGRA(255, 255, 255, 77));
    TBGRABitmap other(2, 1, BGRABlack);
    MergeBrushMask(mask, other);
    EXPECT_EQ(mask.GetPixel(0, 0), BGRA(0, 0, 0, 77));
}

TEST(Transparency, BackgroundColourUnderThePicture) {
    TBGRABitmap b(3, 1);
    b.SetPixel(0, 0, BGRA(10, 20, 30, 0));
    b.SetPixel(1, 0, BGRA(0, 0, 0, 128));
    b.SetPixel(2, 0, BGRA(10, 20, 30));
    ChangeTransparentPictureBackgroundToColorBackground(b, BGRAWhite);
    EXPECT_EQ(b.GetPixel(0, 0), BGRAWhite);
    EXPECT_GT(b.GetPixel(1, 0).red, 0);
    EXPECT_LT(b.GetPixel(1, 0).red, 255);
    EXPECT_EQ(b.GetPixel(1, 0).alpha, 255);
    EXPECT_EQ(b.GetPixel(2, 0), BGRA(10, 20, 30));
}

TEST(Transparency, SmoothAlphaEdgesGrowsRingsInward) {
    TBGRABitmap opaque = Numbered(5, 5);
    SmoothAlphaEdges(opaque, 0);
    EXPECT_EQ(opaque, Numbered(5, 5));

    auto square = [] {
        TBGRABitmap b(11, 11);
        b.FillRect(Rect(2, 2, 9, 9), BGRAWhite);
        return b;
    };
    TBGRABitmap one = square();
    SmoothAlphaEdges(one, 0);
    EXPECT_EQ(one.GetPixel(2, 5).alpha, 128);
    EXPECT_EQ(one.GetPixel(3, 5).alpha, 255);
    EXPECT_EQ(one.GetPixel(2, 2).alpha, 128);

    TBGRABitmap three = square();
    SmoothAlphaEdges(three, 3);
    const uint8_t expected[] = {0, 0, 64, 128, 191, 255, 191, 128, 64, 0, 0};
    for (int x = 0; x < 11; ++x)
        EXPECT_EQ(three.GetPixel(x, 5).alpha, expected[x]) << x;
    EXPECT_EQ(three.GetPixel(5, 5).red, 255);
}

TEST(Geometry, ClipRectToImage) {
    struct Case {
        TRect in, out;
    } cases[] = {
        {Rect(-10, -10, 5000, 5000), Rect(0, 0, 100, 50)}, {Rect(200, 0, 300, 10), Rect(0, 0, 100, 50)},
        {Rect(0, 60, 10, 70), Rect(0, 0, 100, 50)},        {Rect(10, 5, 20, 15), Rect(10, 5, 20, 15)},
        {Rect(90, 40, 120, 60), Rect(90, 40, 100, 50)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClipRectToImage(c.in, 100, 50), c.out);
}

TEST(Geometry, CropWithAndWithoutKeepingTheSize) {
    const TBGRABitmap src = Numbered(10, 8);
    TBGRABitmap cut = src;
    CropImage(cut, Rect(2, 3, 6, 20), false);
    EXPECT_EQ(cut, src.GetPart(Rect(2, 3, 6, 8)));
    TBGRABitmap kept = src;
    CropImage(kept, Rect(2, 3, 6, 20), true);
    ASSERT_EQ(kept.Width(), 10);
    EXPECT_EQ(kept.GetPixel(2, 3), src.GetPixel(2, 3));
    EXPECT_EQ(kept.GetPixel(5, 7), src.GetPixel(5, 7));
    EXPECT_EQ(kept.GetPixel(1, 3), BGRAPixelTransparent);
    EXPECT_EQ(kept.GetPixel(6, 3), BGRAPixelTransparent);
}

TEST(Geometry, RotateImage) {
    EXPECT_EQ(GetRotatedSize(200, 100, 90), (TSize{100, 200}));
    EXPECT_EQ(GetRotatedSize(200, 100, 45), (TSize{212, 212}));
    EXPECT_EQ(GetRotatedSize(200, 100, -30), (TSize{223, 187}));

    const TBGRABitmap src = Numbered(200, 100);
    EXPECT_EQ(RotateImage(src, 90, false), src.RotateCW());
    EXPECT_EQ(RotateImage(Numbered(201, 100), -90, false), Numbered(201, 100).RotateCCW());
    // Keeping the size: 100 x 200 stretched to 50 x 100 and centred on 200 x 100.
    const TBGRABitmap kept = RotateImage(src, 90, true);
    TBGRABitmap expected(200, 100);
    expected.PutImage(75, 0, src.RotateCW().Resample(50, 100, TResampleMode::rmSimpleStretch),
                      TDrawMode::dmSet);
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(RotateImageKeepSize(src, 180), src.RotateUD());

    const TBGRABitmap turned = RotateImage(TBGRABitmap(40, 20, BGRA(5, 6, 7)), 30, false);
    EXPECT_EQ(turned.Width(), 45);
    EXPECT_EQ(turned.Height(), 37);
    EXPECT_EQ(turned.GetPixel(22, 18), BGRA(5, 6, 7));
    EXPECT_EQ(turned.GetPixel(0, 0), BGRAPixelTransparent);
}

TEST(ObjectDetectionPoint, FieldsAreCopied) {
    const TObjectDetectionPoint p = MakeObjectDetectionPoint(1, 2, 3, TSize{4, 5}, TPoint{6, 7}, 2);
    EXPECT_EQ(p.X, 1);
    EXPECT_EQ(p.Tolerance, 3);
    EXPECT_EQ(p.ImageSize, (TSize{4, 5}));
    EXPECT_EQ(p.ImagePoint, (TPoint{6, 7}));
    EXPECT_EQ(p.RGBChannel, 2);
}
