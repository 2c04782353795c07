#include "bgra/blend.h"
#include "bgra/gamma.h"
#include "bgra/gsba.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(GammaTables, CompressionInvertsExpansionAndBothAreMonotone) {
    EXPECT_EQ(GammaExpansion(0), 0);
    EXPECT_EQ(GammaExpansion(255), 65535);
    EXPECT_EQ(GammaCompression(0), 0);
    EXPECT_EQ(GammaCompression(65535), 255);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(GammaCompression(GammaExpansion(uint8_t(i))), i) << i;
        if (i > 0) {
            EXPECT_GT(GammaExpansion(uint8_t(i)), GammaExpansion(uint8_t(i - 1))) << i;
        }
    }
    for (int v = 1; v < 65536; ++v)
        ASSERT_GE(GammaCompression(uint16_t(v)), GammaCompression(uint16_t(v - 1))) << v;
}

TEST(GammaTables, ExpansionFollowsTheExponent) {
    // rint(65535 * (128 / 255)^1.7)
    EXPECT_EQ(GammaExpansion(128), 20305);
    EXPECT_EQ(GammaExpansion(1), 5);
}

TEST(GSBA, PrimaryColoursAndGreys) {
    EXPECT_EQ(BGRAToGSBA(BGRA(255, 0, 0)).hue, 0);
    EXPECT_EQ(BGRAToGSBA(BGRA(0, 255, 0)).hue, 21845);
    EXPECT_EQ(BGRAToGSBA(BGRA(0, 0, 255)).hue, 43691);
    EXPECT_EQ(BGRAToGSBA(BGRA(255, 0, 0)).saturation, 65535);
    const TGSBAPixel grey = BGRAToGSBA(BGRA(128, 128, 128, 77));
    EXPECT_EQ(grey.saturation, 0);
    EXPECT_EQ(grey.lightness, GammaExpansion(128));
    EXPECT_EQ(grey.alpha, 77 * 257);
    EXPECT_EQ(BGRAToGSBA(BGRAWhite).lightness, 65535);
}

TEST(GSBA, RoundTripKeepsColours) {
    int worst = 0;
    for (int r = 0; r < 256; r += 3)
        for (int g = 0; g < 256; g += 5)
            for (int b = 0; b < 256; b += 7) {
                const TBGRAPixel p = BGRA(uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(r ^ g));
                const TBGRAPixel q = GSBAToBGRA(BGRAToGSBA(p));
                ASSERT_EQ(q.alpha, p.alpha);
                worst = std::max(
                    {worst, std::abs(q.red - p.red), std::abs(q.green - p.green), std::abs(q.blue - p.blue)});
            }
    EXPECT_LE(worst, 1);
}

TEST(Blend, TransparentAndOpaqueSourcesAndOpacity) {
    for (auto draw : {DrawPixelLinear, DrawPixelGamma}) {
        TBGRAPixel d = BGRA(10, 20, 30, 200);
        draw(d, BGRA(200, 100, 50, 0), 255);
        EXPECT_EQ(d, BGRA(10, 20, 30, 200));
        draw(d, BGRA(200, 100, 50, 255), 255);
        EXPECT_EQ(d, BGRA(200, 100, 50, 255));
        // Opacity 1 on alpha 127 rounds to 0: nothing drawn.
        draw(d, BGRA(0, 0, 0, 127), 1);
        EXPECT_EQ(d, BGRA(200, 100, 50, 255));
    }
    EXPECT_EQ(ApplyOpacity(255, 128), 128);
    EXPECT_EQ(ApplyOpacity(200, 100), 78); // (20000 + 127) div 255
}

TEST(Blend, OntoTransparentIsAnExactCopy) {
    for (int a = 1; a < 255; a += 3)
        for (int c = 0; c < 256; c += 17) {
            const TBGRAPixel src = BGRA(uint8_t(c), uint8_t(255 - c), uint8_t(c / 2), uint8_t(a));
            TBGRAPixel linear = BGRA(90, 80, 70, 0), gamma = linear;
            DrawPixelLinear(linear, src);
            DrawPixelGamma(gamma, src);
            ASSERT_EQ(linear, src);
            ASSERT_EQ(gamma, src);
        }
}

TEST(Blend, HalfWhiteOverOpaqueBlack) {
    TBGRAPixel linear = BGRABlack, gamma = BGRABlack;
    DrawPixelLinear(linear, BGRA(255, 255, 255, 128));
    DrawPixelGamma(gamma, BGRA(255, 255, 255, 128));
    EXPECT_EQ(linear, BGRA(128, 128, 128, 255)); // (255 * 32640 + 32512) div 65025
    // Mixed in linear light: C[(65535 * 32640 + 32512) div 65025] is brighter.
    EXPECT_EQ(gamma.red, GammaCompression(uint16_t((65535ull * 32640 + 32512) / 65025)));
    EXPECT_GT(gamma.red, linear.red);
    EXPECT_EQ(gamma.alpha, 255);
}

TEST(Blend, AlphaOfTwoHalfTransparentPixels) {
    TBGRAPixel d = BGRA(0, 0, 0, 128);
    DrawPixelLinear(d, BGRA(255, 0, 0, 128));
    // a12 = 65025 - 127 * 127 = 48896; (48896 + 127) div 255 = 192
    EXPECT_EQ(d.alpha, 192);
    // ws = 32640 of 48896: (255 * 32640 + 24448) div 48896 = 170
    EXPECT_EQ(d.red, 170);
}

TEST(Lightness, FastRuleAtItsFixedPointsAndBetween) {
    const TBGRAPixel p = BGRA(200, 100, 0, 77);
    EXPECT_EQ(ApplyLightnessFast(p, 32768), p);
    EXPECT_EQ(ApplyLightnessFast(p, 65535), BGRA(255, 255, 255, 77));
    EXPECT_EQ(ApplyLightnessFast(p, 0), BGRA(0, 0, 0, 77));
    // 32767: C[65534] = 255, so every channel loses one level (c * 255 >> 8).
    EXPECT_EQ(ApplyLightnessFast(p, 32767), BGRA(199, 99, 0, 77));
    // 16384: f = C[32768]; channels scale by f / 256.
    const unsigned f = GammaCompression(32768);
    EXPECT_EQ(ApplyLightnessFast(p, 16384), BGRA(uint8_t(200 * f >> 8), uint8_t(100 * f >> 8), 0, 77));
    // 49151: l = 16384, the expansion of each channel moves half-way to 65535.
    const uint32_t e = GammaExpansion(100);
    EXPECT_EQ(ApplyLightnessFast(p, 49151).green, GammaCompression(uint16_t(e + ((65535 - e) * 16384 >> 15))));
    EXPECT_EQ(ApplyLightnessFast(p, 49151).blue, GammaCompression(32768));
}
