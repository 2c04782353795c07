#include "bgra/gamma.h"
#include "bgra/gsba.h"
#include "bgra/tests/test_pictures.h"
#include "imaging/colour_adjustment.h"
#include "imaging/edit_commands.h"
#include "imaging/image_operations.h"

#include <gtest/gtest.h>

namespace {

// Every colour on a coarse grid, each with alpha 255, 128 and 0.
TBGRABitmap ColourSweep() {
    const uint8_t alphas[] = {255, 128, 0};
    TBGRABitmap b(18 * 3, 18 * 18);
    int i = 0;
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 15)
            for (int blue = 0; blue < 256; blue += 15, ++i)
                for (int a = 0; a < 3; ++a)
                    b.SetPixel(a * 18 + i % 18, i / 18,
                               BGRA(uint8_t(r), uint8_t(g), uint8_t(blue), alphas[a]));
    return b;
}

TColorAdjustRecord Neutral() {
    TColorAdjustRecord a;
    a.Brightness = 32767;
    a.BrightnessMax = 65535;
    a.Saturation = 150;
    a.SaturationMax = 300;
    a.Hue = 50;
    a.HueMax = 100;
    a.GammaMin = -100;
    a.GammaMax = 100;
    a.ContrastMin = -255;
    a.ContrastMax = 255;
    return a;
}

void Replay(TBGRABitmap& b, const TColorAdjustRecord& a) {
    TImageOperations::Sharpen(b, a.Sharpen);
    TImageOperations::AdjustHueSaturationBrightness(b, a.Hue, a.HueMax, a.Saturation, a.SaturationMin,
                                                    a.SaturationMax, a.Brightness, a.BrightnessMin,
                                                    a.BrightnessMax);
    TImageOperations::AdjustGamma(b, a.GammaRed, a.GammaGreen, a.GammaBlue, a.GammaMin, a.GammaMax);
    TImageOperations::AdjustContrast(b, a.Contrast);
}

void ExecuteCommand(TBGRABitmap& b, const TColorAdjustRecord& a) {
    TURAdjustCommand(a, true, "", -1).Execute(b, 0);
}

// Both forms of the adjustment on a one-pixel picture.
std::pair<TBGRAPixel, TBGRAPixel> BothForms(TBGRAPixel pixel, const TColorAdjustRecord& a) {
    TBGRABitmap replay(1, 1, pixel), execute(1, 1, pixel);
    Replay(replay, a);
    ExecuteCommand(execute, a);
    return {replay.GetPixel(0, 0), execute.GetPixel(0, 0)};
}

} // namespace

TEST(ColourAdjustment, DerivedValuesOfTheWorkedExamples) {
    EXPECT_EQ(HueShift(50, 100), 0);
    EXPECT_EQ(std::uint16_t(HueShift(100, 100)), 32768); // half a turn
    EXPECT_EQ(std::uint16_t(HueShift(0, 100)), 32768);
    EXPECT_EQ(HueShift(75, 100), 16384);
    EXPECT_EQ(HueShift(1, 360), -32586); // -179 degrees: rnd(-179 * 65536 / 360)

    EXPECT_EQ(SaturationPosition(150, 0, 300), 150);
    EXPECT_EQ(SaturationPosition(0, -100, 100), 150); // |min| + value on the whole range
    EXPECT_EQ(SaturationPosition(300, 0, 300), 300);
    EXPECT_EQ(SaturationPosition(40, 70, 70), 150); // empty range: neutral
    EXPECT_EQ(SaturationFactor(150), 4096);
    EXPECT_EQ(SaturationFactor(300), 30266);
    EXPECT_EQ(SaturationFactor(0), 554); // rnd(e^-2 * 4096)

    EXPECT_TRUE(IsNeutralBrightness(32767, 0, 65535));
    EXPECT_TRUE(IsNeutralBrightness(0, -32768, 32767)); // (32767 - 32768) div 2 = 0
    EXPECT_FALSE(IsNeutralBrightness(32768, 0, 65535));

    const TGammaOffsets g = GammaOffsets(100, 0, -100, -100, 100);
    EXPECT_EQ(g.Red, 128); // rnd(127.5)
    EXPECT_EQ(g.Green, 0);
    EXPECT_EQ(g.Blue, -128);
    EXPECT_EQ(g.Mid, 0);
    EXPECT_TRUE(g.Active);
    EXPECT_FALSE(GammaOffsets(0, 0, 0, -100, 100).Active);
    EXPECT_FALSE(GammaOffsets(5, 5, 5, 7, 7).Active); // empty range
}

TEST(ColourAdjustment, NeutralSettingsLeaveEveryColourInBothForms) {
    TColorAdjustRecord signedRanges = Neutral();
    signedRanges.Brightness = 0;
    signedRanges.BrightnessMin = -32768;
    signedRanges.BrightnessMax = 32767;
    signedRanges.Saturation = 0;
    signedRanges.SaturationMin = -100;
    signedRanges.SaturationMax = 100;
    for (const TColorAdjustRecord& a : {Neutral(), signedRanges}) {
        const TBGRABitmap sweep = ColourSweep();
        TBGRABitmap replay = sweep, execute = sweep;
        Replay(replay, a);
        ExecuteCommand(execute, a);
        EXPECT_EQ(replay, sweep);
        EXPECT_EQ(execute, sweep);
    }
}

TEST(ColourAdjustment, HueSaturationAndBrightness) {
    TColorAdjustRecord a = Neutral();
    a.Hue = 100; // half a turn: red becomes cyan
    EXPECT_EQ(BothForms(BGRA(255, 0, 0), a).first, BGRA(0, 255, 255));
    EXPECT_EQ(BothForms(BGRA(255, 0, 0), a).second, BGRA(0, 255, 255));

    a = Neutral();
    a.Saturation = 300; // factor 30266: a weak red ends fully saturated, lightness kept
    for (const TBGRAPixel p :
         {BothForms(BGRA(150, 100, 100), a).first, BothForms(BGRA(150, 100, 100), a).second}) {
        EXPECT_NEAR(p.red, GammaCompression(uint16_t(GammaExpansion(150) + GammaExpansion(100))), 1);
        EXPECT_EQ(p.green, 0);
        EXPECT_EQ(p.blue, 0);
    }
    EXPECT_EQ(BothForms(BGRA(90, 90, 90, 200), a).first, BGRA(90, 90, 90, 200)); // grey has no saturation

    a = Neutral();
    a.Brightness = 65535;
    EXPECT_EQ(BothForms(BGRA(10, 100, 200, 77), a).first, BGRA(255, 255, 255, 77));
    EXPECT_EQ(BothForms(BGRA(10, 100, 200, 77), a).second, BGRA(255, 255, 255, 77));
    a.Brightness = 0;
    EXPECT_EQ(BothForms(BGRA(10, 100, 200, 77), a).first, BGRA(0, 0, 0, 77));
    EXPECT_EQ(BothForms(BGRA(10, 100, 200, 77), a).second, BGRA(0, 0, 0, 77));
    a.Brightness = 32768; // not the range's neutral value, but the rule's own: no change
    EXPECT_EQ(BothForms(BGRA(10, 100, 200), a).first, BGRA(10, 100, 200));
}

TEST(ColourAdjustment, OffsetsAndContrast) {
    TColorAdjustRecord a = Neutral();
    a.GammaRed = 100; // +128 on red only
    EXPECT_EQ(BothForms(BGRA(100, 50, 50), a).first, BGRA(228, 50, 50));
    EXPECT_EQ(BothForms(BGRA(200, 50, 50), a).second, BGRA(255, 50, 50));
    a.GammaMin = a.GammaMax = 3; // empty range: no change
    EXPECT_EQ(BothForms(BGRA(100, 50, 50), a).first, BGRA(100, 50, 50));

    a = Neutral();
    a.Contrast = 255; // c -> 3c - 255 limited to 0..255
    const struct {
        uint8_t in, out;
    } table[] = {{0, 0}, {85, 0}, {86, 3}, {100, 45}, {128, 129}, {169, 252}, {170, 255}, {255, 255}};
    for (const auto& row : table) {
        const auto [replay, execute] = BothForms(BGRA(row.in, row.in, row.in), a);
        EXPECT_EQ(replay, BGRA(row.out, row.out, row.out)) << int(row.in);
        EXPECT_EQ(execute, BGRA(row.out, row.out, row.out)) << int(row.in);
    }
    a.Contrast = -100; // a = 55: c -> rnd(100 + 55c / 255)
    EXPECT_EQ(BothForms(BGRA(0, 128, 255), a).first, BGRA(100, 128, 155));
}

TEST(ColourAdjustment, TransparentPixelsStayUntouched) {
    TColorAdjustRecord a;
    a.Brightness = 1000;
    a.BrightnessMax = 65535;
    a.Saturation = 290;
    a.SaturationMax = 300;
    a.Hue = 10;
    a.HueMax = 100;
    a.Sharpen = 10;
    a.GammaRed = 50;
    a.GammaMin = -100;
    a.GammaMax = 100;
    a.Contrast = 120;
    const TBGRAPixel hidden = BGRA(10, 200, 30, 0);
    TBGRABitmap picture = NoisePicture(6, 5, 7);
    picture.SetPixel(2, 2, hidden);
    TBGRABitmap replay = picture, execute = picture;
    Replay(replay, a);
    ExecuteCommand(execute, a);
    EXPECT_EQ(replay.GetPixel(2, 2), hidden);
    EXPECT_EQ(execute.GetPixel(2, 2), hidden);
    for (size_t i = 0; i < picture.NbPixels(); ++i) {
        EXPECT_EQ(replay.Data()[i].alpha, picture.Data()[i].alpha);
        EXPECT_EQ(execute.Data()[i].alpha, picture.Data()[i].alpha);
    }
}

TEST(ColourAdjustment, SharpenStrengthIsAmountOverFive) {
    const TBGRABitmap picture = NoisePicture(7, 6, 3);
    for (int amount : {0, -4}) {
        TBGRABitmap b = picture;
        TImageOperations::Sharpen(b, amount);
        EXPECT_EQ(b, picture) << amount;
    }
    TBGRABitmap five = picture, four = picture;
    TImageOperations::Sharpen(five, 5);
    TImageOperations::Sharpen(four, 4);
    EXPECT_EQ(five, picture.FilterSharpen(1.0f));
    EXPECT_EQ(four, picture.FilterSharpen(0.8f));
    EXPECT_NE(five, picture);
}

// The passes work in row bands on several threads and remember colours they have seen: on a picture of
// random colours (which also collide in the memo) every pixel must still get the rule's own result.
TEST(ColourAdjustment, BandedPassesGiveEachPixelTheRulesOwnResult) {
    TColorAdjustRecord a = Neutral();
    a.Hue = 70;
    a.Saturation = 200;
    a.Brightness = 40000;
    a.GammaRed = 30;
    a.GammaBlue = -20;
    a.Contrast = 25;
    const TBGRABitmap original = NoisePicture(640, 480, 7);
    TBGRABitmap replay = original, execute = original;
    Replay(replay, a);
    ExecuteCommand(execute, a);

    const std::int16_t shift = HueShift(a.Hue, a.HueMax);
    const std::int32_t factor = SaturationFactor(SaturationPosition(a.Saturation, a.SaturationMin, a.SaturationMax));
    auto hueSaturation = [&](TBGRAPixel p) {
        TGSBAPixel c = BGRAToGSBA(p);
        c.hue = std::uint16_t(c.hue + std::uint16_t(shift));
        c.saturation = std::uint16_t(std::min<std::uint64_t>(65535, (std::uint64_t(factor) * c.saturation) >> 12));
        return ApplyLightnessFast(GSBAToBGRA(c), std::uint16_t(a.Brightness));
    };
    TBGRABitmap first = original;
    TImageOperations::AdjustHueSaturationBrightness(first, a.Hue, a.HueMax, a.Saturation, a.SaturationMin,
                                                    a.SaturationMax, a.Brightness, a.BrightnessMin,
                                                    a.BrightnessMax);
    int checked = 0;
    for (int y = 0; y < original.Height(); ++y)
        for (int x = 0; x < original.Width(); ++x) {
            const TBGRAPixel p = original.GetPixel(x, y);
            if (p.alpha == 0) {
                ASSERT_EQ(replay.GetPixel(x, y), p);
                ASSERT_EQ(execute.GetPixel(x, y), p);
                continue;
            }
            ASSERT_EQ(first.GetPixel(x, y), hueSaturation(p)) << x << "," << y;
            if (++checked % 997 == 0) {
                const auto [replayed, executed] = BothForms(p, a);
                ASSERT_EQ(replayed, replay.GetPixel(x, y)) << x << "," << y;
                ASSERT_EQ(executed, execute.GetPixel(x, y)) << x << "," << y;
            }
        }
}
