#include "imageview/reflection.h"

#include <gtest/gtest.h>

namespace {

// Every row its own colour (red = row, green = 255 - row), opaque; width 3.
TBGRABitmap Rows(int height) {
    TBGRABitmap b(3, height);
    for (int y = 0; y < height; ++y)
        b.FillRect(Rect(0, y, 3, y + 1), BGRA(uint8_t(y), uint8_t(255 - y), 7));
    return b;
}

TReflectionParameters Params(double intensity, double gamma, double position) {
    TReflectionParameters p;
    p.Intensity = intensity;
    p.Gamma = gamma;
    p.PositionFromTop = position;
    return p;
}

} // namespace

TEST(Reflection, LineAtTheBottomOrBeyondCopiesThePicture) {
    const TBGRABitmap rows = Rows(10);
    EXPECT_EQ(ApplyReflection(rows, Params(1, 1, 1.0)), rows);
    EXPECT_EQ(ApplyReflection(rows, Params(1, 1, 1.7)), rows);
}

TEST(Reflection, LowerHalfMirrorsTheUpperHalfAndFadesLinearlyWithGammaOne) {
    const TBGRABitmap rows = Rows(11);
    const TBGRABitmap r = ApplyReflection(rows, Params(1.0, 1.0, 0.5)); // line round(5.5) = 6
    ASSERT_EQ(r.Height(), 11);
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(r.GetPixel(1, y), rows.GetPixel(1, y)) << y;
    // Rows 6..10 mirror rows 5..1; alpha 255 * (1 - t), t = (y - 6) / 4.
    const uint8_t alphas[] = {255, 191, 128, 64, 0};
    for (int y = 6; y < 11; ++y) {
        const TBGRAPixel p = r.GetPixel(2, y);
        EXPECT_EQ(p.red, 11 - y) << y;
        EXPECT_EQ(p.green, 255 - (11 - y)) << y;
        EXPECT_EQ(p.alpha, alphas[y - 6]) << y;
    }
}

TEST(Reflection, IntensityGammaAndSourceAlphaScaleTheMirror) {
    TBGRABitmap rows = Rows(6);
    rows.AlphaFill(200);
    // Half intensity: 0.5 * 200 just below the line.
    EXPECT_EQ(ApplyReflection(rows, Params(0.5, 1.0, 0.5)).GetPixel(0, 3).alpha, 100);
    // Gamma 0: t^0 = 1 on every row, so the mirror is invisible.
    const TBGRABitmap hidden = ApplyReflection(rows, Params(1.0, 0.0, 0.5));
    for (int y = 3; y < 6; ++y)
        EXPECT_EQ(hidden.GetPixel(0, y).alpha, 0) << y;
    // Gamma 2: t^4, row 4 of 3..5 has t = 0.5: 200 * (1 - 1/16) = 187.5 -> 188.
    EXPECT_EQ(ApplyReflection(rows, Params(1.0, 2.0, 0.5)).GetPixel(0, 4).alpha, 188);
}

TEST(Reflection, NegativePositionMirrorsTheFirstRowDown) {
    const TBGRABitmap rows = Rows(5);
    const TBGRABitmap r = ApplyReflection(rows, Params(1.0, 1.0, -0.2));
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(r.GetPixel(0, y).red, 0) << y;
    EXPECT_EQ(r.GetPixel(0, 0).alpha, 255);
    EXPECT_EQ(r.GetPixel(0, 4).alpha, 0);
}

TEST(Reflection, ExtendRatioGrowsThePicture) {
    const TBGRABitmap rows = Rows(120);
    const TBGRABitmap r = MakeReflection(rows, 100, 1.0, 0.5, 1.0);
    ASSERT_EQ(r.Width(), 3);
    ASSERT_EQ(r.Height(), 150);
    EXPECT_EQ(r.GetPixel(0, 99), rows.GetPixel(0, 99));
    for (int y = 100; y < 150; ++y)
        EXPECT_EQ(r.GetPixel(0, y).red, 199 - y) << y;
    // A line beyond the picture is limited to its height.
    EXPECT_EQ(MakeReflection(rows, 500, 1.0, 0.0, 1.0), rows);
    EXPECT_TRUE(MakeReflection(TBGRABitmap(), 3, 1.0, 0.0, 1.0).Empty());
}

TEST(Reflection, ClampToByte) {
    const std::pair<double, int> cases[] = {{-3, 0}, {0, 0}, {2.5, 2}, {3.5, 4}, {254.6, 255}, {300, 255}};
    for (const auto& [v, expected] : cases)
        EXPECT_EQ(ClampToByte(v), expected) << v;
}

TEST(ReflectionLine, LowestRowWithARunOfObjectPixels) {
    TBGRABitmap b(10, 8, BGRAWhite);
    b.FillRect(Rect(2, 1, 8, 5), BGRA(20, 20, 20)); // object rows 1..4, six wide
    b.FillRect(Rect(0, 6, 3, 7), BGRA(20, 20, 20)); // a short run on row 6
    EXPECT_EQ(FindReflectionLine(b, BGRAWhite, 0.1, 6), 4);
    EXPECT_EQ(FindReflectionLine(b, BGRAWhite, 0.1, 3), 6);
    EXPECT_EQ(FindReflectionLine(b, BGRAWhite, 0.1, 7), 0); // no run that long
    // Near-white pixels count as background within the tolerance, not beyond it.
    TBGRABitmap grey(4, 3, BGRAWhite);
    grey.FillRect(Rect(0, 1, 4, 2), BGRA(240, 240, 240)); // distance 15 / 255 = 0.059
    EXPECT_EQ(FindReflectionLine(grey, BGRAWhite, 0.1, 4), 0);
    EXPECT_EQ(FindReflectionLine(grey, BGRAWhite, 0.05, 4), 1);
    // Partly transparent pixels are background whatever their colour.
    TBGRABitmap faint(4, 4, BGRA(0, 0, 0, 254));
    EXPECT_EQ(FindReflectionLine(faint, BGRAWhite, 0.1, 1), 0);
}

TEST(ReflectionLine, MakeBitmapOpaqueKeepsColours) {
    TBGRABitmap b(2, 1);
    b.SetPixel(0, 0, BGRA(10, 20, 30, 0));
    b.SetPixel(1, 0, BGRA(40, 50, 60, 128));
    MakeBitmapOpaque(b);
    EXPECT_EQ(b.GetPixel(0, 0), BGRA(10, 20, 30));
    EXPECT_EQ(b.GetPixel(1, 0), BGRA(40, 50, 60));
    TBGRABitmap opaque = b;
    MakeBitmapOpaque(opaque);
    EXPECT_EQ(opaque, b);
}
