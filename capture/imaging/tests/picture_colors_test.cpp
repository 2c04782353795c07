#include "imaging/ratio_text.h"
#include "imaging/picture_colors.h"
#include "imaging/picture_tables.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(PictureColors, TextForms) {
    struct Case {
        const char* text;
        TBGRAPixel pixel;
    } cases[] = {
        {"1,2,3,4", BGRA(1, 2, 3, 4)},   {"10,x,30,40", BGRA(10, 255, 30, 40)},
        {" 5, 6,7,8", BGRA(5, 6, 7, 8)}, {"1,2,3", BGRAWhite},
        {"1,2,3,4,5", BGRAWhite},        {"", BGRAWhite},
        {"1;2;3;4", BGRAWhite},          {"0,0,0,", BGRA(0, 0, 0, 255)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrToBGRAPixel(c.text), c.pixel) << c.text;
    EXPECT_EQ(BGRAPixelToStr(BGRA(1, 22, 255, 0)), "1,22,255,0");
    EXPECT_EQ(StrToBGRAPixel(BGRAPixelToStr(BGRA(9, 8, 7, 6))), BGRA(9, 8, 7, 6));
}

TEST(PictureColors, TColorBlendAndInvert) {
    const TColor red = RGBToColor(255, 0, 0);
    EXPECT_EQ(red, 0x0000FFu);
    EXPECT_EQ(Blue(RGBToColor(1, 2, 3)), 3);
    // round(0 + 50 * 255 / 100) = round(127.5) = 128; 25 %: round(63.75) = 64.
    EXPECT_EQ(BlendColors(RGBToColor(0, 0, 0), RGBToColor(255, 255, 255), 500000), RGBToColor(128, 128, 128));
    EXPECT_EQ(BlendColors(RGBToColor(0, 100, 255), RGBToColor(255, 100, 0), 250000),
              RGBToColor(64, 100, 191));
    EXPECT_EQ(InvertColor(RGBToColor(0, 100, 255)), RGBToColor(255, 155, 0));
}

TEST(PictureColors, FastSquareRootAndDistance) {
    EXPECT_EQ(FastSqrt(4), 2.0f);
    EXPECT_EQ(FastSqrt(16), 4.0f);
    EXPECT_EQ(FastSqrt(2), 1.5f);
    EXPECT_GT(FastSqrt(0), 0.0f);
    EXPECT_LT(FastSqrt(0), 1e-18f);
    EXPECT_GE(FastSqrt(10), std::sqrt(10.0f));
    const TBGRAPixel a = BGRA(10, 20, 30), b = BGRA(13, 24, 30);
    EXPECT_EQ(ColorDistance(a, b, 0), FastSqrt(25));
    EXPECT_EQ(ColorDistance(a, b, 1), FastSqrt(9));
    EXPECT_EQ(ColorDistance(a, b, 2), 4.0f);
    EXPECT_EQ(ColorDistance(a, b, 3), FastSqrt(0));
}

TEST(PictureColors, NumericKeys) {
    for (char digit = '0'; digit <= '9'; ++digit)
        EXPECT_TRUE(IsNumericKey(digit, false, false));
    EXPECT_FALSE(IsNumericKey(8, false, true));
    EXPECT_FALSE(IsNumericKey(',', false, true));
    EXPECT_TRUE(IsNumericKey(8, true, false));
    EXPECT_FALSE(IsNumericKey(',', true, false));
    EXPECT_TRUE(IsNumericKey(',', true, true));
    EXPECT_FALSE(IsNumericKey('.', true, true));
    EXPECT_FALSE(IsNumericKey('a', true, true));
}

TEST(PictureTables, Entries) {
    EXPECT_EQ(SinTable(90), 1.0f);
    EXPECT_EQ(SinTable(-180), float(std::sin(-3.14159265358979323846)));
    EXPECT_EQ(CosTable(0), 1.0f);
    EXPECT_EQ(CosTable(180), -1.0f);
    EXPECT_EQ(SquareTable(-3000), 9000000);
    EXPECT_EQ(UnitTable(255), 1.0f);
    EXPECT_EQ(UnitTable(51), float(51 / 255.0));
}

TEST(AspectRatio, Texts) {
    struct Case {
        int w, h;
        bool description;
        const char* text;
    } cases[] = {
        {4000, 3000, false, "1.33:1 (4:3)"},
        {1920, 1080, true, "1.78:1 (16:9) Widescreen video"},
        {1920, 1080, false, "1.78:1 (16:9)"},
        {6000, 4000, false, "1.5:1 (3:2)"},
        {2390, 1000, true, "2.39:1 35mm anamorphic post-1970"},
        {220, 100, true, "2.2:1 (11:5) 70mm standard"},
        {1000, 1000, true, "1:1"},
        {1000, 3000, false, "0.33:1"},
        {0, 100, true, ""},
        {100, 0, true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AspectRatioToStr(c.w, c.h, c.description), c.text) << c.w << "x" << c.h;
}
