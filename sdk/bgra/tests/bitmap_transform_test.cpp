#include "bgra/bgra_bitmap.h"
#include "test_pictures.h"

#include <gtest/gtest.h>

#include <tuple>

TEST(QuarterTurns, AreExactPermutations) {
    const TBGRABitmap b = NoisePicture(5, 3);
    const TBGRABitmap cw = b.RotateCW();
    ASSERT_EQ(cw.Width(), 3);
    ASSERT_EQ(cw.Height(), 5);
    // The left column, read bottom-up, becomes the top row.
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(cw.GetPixel(x, 0), b.GetPixel(0, 2 - x));
    EXPECT_EQ(cw.GetPixel(0, 4), b.GetPixel(4, 2));
    const TBGRABitmap ccw = b.RotateCCW();
    EXPECT_EQ(ccw.GetPixel(0, 0), b.GetPixel(4, 0));
    EXPECT_EQ(ccw.GetPixel(2, 4), b.GetPixel(0, 2));
    EXPECT_EQ(cw.RotateCCW(), b);
    EXPECT_EQ(cw.RotateCW(), b.RotateUD());
    EXPECT_EQ(b.RotateUD().GetPixel(0, 0), b.GetPixel(4, 2));
    EXPECT_EQ(b.RotateUD().RotateUD(), b);
    EXPECT_TRUE(TBGRABitmap().RotateCW().Empty());
}

TEST(SimpleStretch, CentreSamplingAndIdentity) {
    TBGRABitmap row(4, 1);
    for (int x = 0; x < 4; ++x)
        row.SetPixel(x, 0, BGRA(uint8_t(x), 0, 0));
    const TBGRABitmap down = row.Resample(2, 1, TResampleMode::rmSimpleStretch);
    EXPECT_EQ(down.GetPixel(0, 0).red, 1); // ((2x + 1) * 4) div 4
    EXPECT_EQ(down.GetPixel(1, 0).red, 3);
    const TBGRABitmap up = row.Resample(6, 1, TResampleMode::rmSimpleStretch);
    const int expected[6] = {0, 1, 1, 2, 3, 3}; // ((2x + 1) * 4) div 12
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(up.GetPixel(x, 0).red, expected[x]) << x;
    const TBGRABitmap noise = NoisePicture(7, 5);
    EXPECT_EQ(noise.Resample(7, 5, TResampleMode::rmSimpleStretch), noise);
}

TEST(FineResample, IdentityAtOneToOne) {
    const TBGRABitmap noise = NoisePicture(9, 6);
    EXPECT_EQ(noise.Resample(9, 6), noise);
}

class FineResampleSizes : public ::testing::TestWithParam<std::tuple<int, int, TResampleFilter>> {};

TEST_P(FineResampleSizes, UniformStaysUniformAndTransparentLendsNoColour) {
    const auto [w, h, filter] = GetParam();
    for (TBGRAPixel colour : {BGRA(12, 200, 99, 255), BGRA(250, 3, 128, 77)}) {
        TBGRABitmap uniform(10, 7, colour);
        uniform.ResampleFilter = filter;
        EXPECT_EQ(uniform.Resample(w, h), TBGRABitmap(w, h, colour)) << w << "x" << h;
    }
    // Opaque green on the left, transparent white on the right: no pixel may turn whitish.
    TBGRABitmap half(10, 7, BGRA(255, 255, 255, 0));
    half.FillRect(Rect(0, 0, 5, 7), BGRA(0, 180, 0));
    half.ResampleFilter = filter;
    const TBGRABitmap r = half.Resample(w, h);
    int opaque = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const TBGRAPixel p = r.GetPixel(x, y);
            if (p.alpha == 0) {
                EXPECT_EQ(p, BGRAPixelTransparent);
                continue;
            }
            EXPECT_EQ(p, BGRA(0, 180, 0, p.alpha)) << x << "," << y;
            opaque += p.alpha == 255;
        }
    EXPECT_GT(opaque, 0);
}

INSTANTIATE_TEST_SUITE_P(ShrinkEnlargeMixed, FineResampleSizes,
                         ::testing::Combine(::testing::Values(3, 10, 23), ::testing::Values(2, 8, 16),
                                            ::testing::Values(TResampleFilter::rfLinear,
                                                              TResampleFilter::rfHalfCosine)));

TEST(FineResample, ShrinkAveragesAreasAndEnlargeInterpolates) {
    TBGRABitmap row(4, 1);
    for (int x = 0; x < 4; ++x)
        row.SetPixel(x, 0, BGRA(uint8_t(x * 60), 0, 0));
    const TBGRABitmap half = row.Resample(2, 1);
    EXPECT_EQ(half.GetPixel(0, 0).red, 30);
    EXPECT_EQ(half.GetPixel(1, 0).red, 150);
    const TBGRABitmap third = row.Resample(3, 1); // [0, 4/3), [4/3, 8/3), [8/3, 4)
    EXPECT_EQ(third.GetPixel(0, 0).red, 15);      // (0 * 3 + 60 * 1) / 4
    EXPECT_EQ(third.GetPixel(1, 0).red, 90);

    TBGRABitmap two(2, 1);
    two.SetPixel(0, 0, BGRA(0, 0, 0));
    two.SetPixel(1, 0, BGRA(200, 0, 0));
    two.ResampleFilter = TResampleFilter::rfLinear;
    const TBGRABitmap lin = two.Resample(8, 1);
    // Centres of output pixels at source positions -0.375, -0.125, 0.125, ..., 1.375.
    const int expected[8] = {0, 0, 25, 75, 125, 175, 200, 200};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(lin.GetPixel(x, 0).red, expected[x]) << x;
    two.ResampleFilter = TResampleFilter::rfHalfCosine;
    const TBGRABitmap cosine = two.Resample(8, 1);
    EXPECT_LT(cosine.GetPixel(2, 0).red, 25);
    EXPECT_EQ(cosine.GetPixel(7, 0).red, 200);
}

TEST(DrawRotated, QuarterTurnsAreExact) {
    const TBGRABitmap src = NoisePicture(6, 4);
    for (const auto& [angle, expected] :
         {std::pair{90.0, src.RotateCW()}, std::pair{-90.0, src.RotateCCW()},
          std::pair{180.0, src.RotateUD()}, std::pair{450.0, src.RotateCW()}, std::pair{0.0, src}}) {
        TBGRABitmap dest(expected.Width(), expected.Height());
        dest.DrawRotated(src, expected.Width() / 2.0, expected.Height() / 2.0, angle);
        EXPECT_EQ(dest, expected) << angle;
    }
}

TEST(DrawRotated, PositiveAngleTurnsClockwiseOnScreen) {
    // A white marker right of the centre moves down when turned by +30 degrees.
    TBGRABitmap src(41, 41);
    src.FillRect(Rect(34, 19, 38, 23), BGRAWhite);
    TBGRABitmap dest(41, 41);
    dest.DrawRotated(src, 20.5, 20.5, 30);
    // Marker centre (15.5, 0) relative to the centre turns to (13.4, 7.75).
    EXPECT_EQ(dest.GetPixel(33, 28), BGRAWhite);
    EXPECT_EQ(dest.GetPixel(33, 12).alpha, 0);
}

TEST(DrawRotated, InsideStaysUniformAndOutsideTransparent) {
    const TBGRABitmap src(20, 20, BGRA(30, 60, 90));
    TBGRABitmap dest(40, 40);
    dest.DrawRotated(src, 20, 20, 45);
    EXPECT_EQ(dest.GetPixel(20, 20), BGRA(30, 60, 90));
    EXPECT_EQ(dest.GetPixel(20, 7), BGRA(30, 60, 90)); // within the diamond's reach of 14.1
    EXPECT_EQ(dest.GetPixel(7, 7), BGRAPixelTransparent);
    EXPECT_EQ(dest.GetPixel(0, 20), BGRAPixelTransparent);
    // Edge pixels are partly covered: colour kept, alpha reduced.
    const TBGRAPixel edge = dest.GetPixel(20, 6);
    EXPECT_GT(edge.alpha, 0);
    EXPECT_LT(edge.alpha, 255);
    EXPECT_EQ(edge, BGRA(30, 60, 90, edge.alpha));
}
