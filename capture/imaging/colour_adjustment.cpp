#include "imaging/colour_adjustment.h"

#include "bgra/gamma.h"
#include "bgra/gsba.h"
#include "imaging/image_operations.h"
#include "imaging/picture_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The low 16 bits of a whole number held in a double, as a 16-bit value keeps them.
std::int16_t Wrap16(double value) {
    return std::int16_t(std::uint16_t(std::int64_t(std::fmod(value, 65536.0)) & 0xFFFF));
}

uint8_t ClampChannel(std::int64_t value) {
    return uint8_t(std::clamp<std::int64_t>(value, 0, 255));
}

// The GSBA part of an adjustment: a hue turn and a saturation factor (4096 is neutral).
struct THueSaturation {
    std::int16_t Shift = 0;
    std::int32_t Factor = 4096;

    // A zero turn with the neutral factor gives the pixel back exactly; the bitmap layer's GSBA round
    // trip is only within one level, so such a pixel is not converted at all.
    bool Active() const { return Shift != 0 || Factor != 4096; }

    TBGRAPixel Apply(TBGRAPixel pixel) const {
        TGSBAPixel c = BGRAToGSBA(pixel);
        c.hue = std::uint16_t(c.hue + std::uint16_t(Shift));
        c.saturation =
            std::uint16_t(std::min<std::uint64_t>(65535, (std::uint64_t(Factor) * c.saturation) >> 12));
        return GSBAToBGRA(c);
    }
};

THueSaturation HueSaturationStep(std::int32_t hue, std::int32_t hueMax, std::int32_t saturation,
                                 std::int32_t saturationMin, std::int32_t saturationMax) {
    THueSaturation step;
    if (hueMax != 0)
        step.Shift = HueShift(hue, hueMax);
    step.Factor = SaturationFactor(SaturationPosition(saturation, saturationMin, saturationMax));
    return step;
}

void ApplyOffsets(TBGRAPixel& p, const TGammaOffsets& offsets) {
    if (offsets.Red != offsets.Mid)
        p.red = ClampChannel(p.red + offsets.Red);
    if (offsets.Green != offsets.Mid)
        p.green = ClampChannel(p.green + offsets.Green);
    if (offsets.Blue != offsets.Mid)
        p.blue = ClampChannel(p.blue + offsets.Blue);
}

template <class PixelRule> void ForEachVisiblePixel(TBGRABitmap& bitmap, PixelRule rule) {
    TBGRAPixel* p = bitmap.Data();
    for (size_t i = 0, n = bitmap.NbPixels(); i < n; ++i)
        if (p[i].alpha != 0)
            rule(p[i]);
}

} // namespace

bool operator==(const TColorAdjustRecord& a, const TColorAdjustRecord& b) {
    return a.Brightness == b.Brightness && a.BrightnessMin == b.BrightnessMin &&
           a.BrightnessMax == b.BrightnessMax && a.Saturation == b.Saturation &&
           a.SaturationMin == b.SaturationMin && a.SaturationMax == b.SaturationMax && a.Hue == b.Hue &&
           a.HueMax == b.HueMax && a.Sharpen == b.Sharpen && a.GammaRed == b.GammaRed &&
           a.GammaGreen == b.GammaGreen && a.GammaBlue == b.GammaBlue && a.GammaMin == b.GammaMin &&
           a.GammaMax == b.GammaMax && a.Contrast == b.Contrast && a.ContrastMin == b.ContrastMin &&
           a.ContrastMax == b.ContrastMax;
}

std::int16_t HueShift(std::int32_t hue, std::int32_t hueMax) {
    const double a = std::nearbyint((double(hue) / hueMax - 0.5) * 65536);
    const double b = std::nearbyint(a / 65536 * 3600); // tenths of a degree
    return Wrap16(std::nearbyint((b / 10) * 65536 / 360));
}

std::int32_t SaturationPosition(std::int32_t saturation, std::int32_t saturationMin,
                                std::int32_t saturationMax) {
    const std::int64_t range = std::int64_t(saturationMax) - saturationMin;
    if (range == 0)
        return 150;
    const std::int64_t g = saturationMin < 0 ? std::llabs(saturationMin) + saturation : saturation;
    const double s = std::nearbyint(double(g) * (300.0 / double(range)));
    return std::int32_t(std::clamp(s, -1e9, 1e9));
}

std::int32_t SaturationFactor(std::int32_t position) {
    const double factor = std::nearbyint(std::exp((position / 300.0 - 0.5) * 4) * 4096);
    // Above 2^28 every saturation but 0 ends at 65535 anyway.
    return std::int32_t(std::clamp(factor, 0.0, double(1 << 28)));
}

bool IsNeutralBrightness(std::int32_t brightness, std::int32_t brightnessMin, std::int32_t brightnessMax) {
    return brightness == (std::int64_t(brightnessMax) - std::llabs(brightnessMin)) / 2;
}

TGammaOffsets GammaOffsets(std::int16_t gammaRed, std::int16_t gammaGreen, std::int16_t gammaBlue,
                           std::int16_t gammaMin, std::int16_t gammaMax) {
    TGammaOffsets offsets;
    if (gammaMax == gammaMin)
        return offsets;
    // value * 255 / range in one division: the exact half of 100 * 255 / 200 rounds to 128, where a
    // factor 255 / 200 held as a double (a little below 1.275) would give 127.
    const double range = double(gammaMax - gammaMin);
    auto offset = [range](std::int16_t value) { return Wrap16(std::nearbyint(value * 255.0 / range)); };
    offsets.Red = offset(gammaRed);
    offsets.Green = offset(gammaGreen);
    offsets.Blue = offset(gammaBlue);
    offsets.Mid = std::int32_t(std::nearbyint((gammaMin + gammaMax) * 0.5));
    offsets.Active =
        offsets.Red != offsets.Mid || offsets.Green != offsets.Mid || offsets.Blue != offsets.Mid;
    return offsets;
}

void TImageOperations::Sharpen(TBGRABitmap& bitmap, std::int32_t amount) {
    if (amount >= 1)
        bitmap = bitmap.FilterSharpen(float(amount) / 5.0f);
}

void TImageOperations::AdjustHueSaturationBrightness(TBGRABitmap& bitmap, std::int32_t hue,
                                                     std::int32_t hueMax, std::int32_t saturation,
                                                     std::int32_t saturationMin, std::int32_t saturationMax,
                                                     std::int32_t brightness, std::int32_t brightnessMin,
                                                     std::int32_t brightnessMax) {
    const THueSaturation step = HueSaturationStep(hue, hueMax, saturation, saturationMin, saturationMax);
    const bool lightness = !IsNeutralBrightness(brightness, brightnessMin, brightnessMax);
    if (!step.Active() && !lightness)
        return;
    ForEachVisiblePixel(bitmap, [&](TBGRAPixel& p) {
        if (step.Active())
            p = step.Apply(p);
        if (lightness)
            p = ApplyLightnessFast(p, std::uint16_t(brightness));
    });
}

void TImageOperations::AdjustGamma(TBGRABitmap& bitmap, std::int16_t gammaRed, std::int16_t gammaGreen,
                                   std::int16_t gammaBlue, std::int16_t gammaMin, std::int16_t gammaMax) {
    const TGammaOffsets offsets = GammaOffsets(gammaRed, gammaGreen, gammaBlue, gammaMin, gammaMax);
    if (!offsets.Active)
        return;
    ForEachVisiblePixel(bitmap, [&](TBGRAPixel& p) { ApplyOffsets(p, offsets); });
}

void TImageOperations::AdjustContrast(TBGRABitmap& bitmap, std::int32_t contrast) {
    if (contrast == 0)
        return;
    const float a = float(2 * std::int64_t(contrast) + 255);
    const float minus = float(-std::int64_t(contrast));
    auto rule = [&](uint8_t c) {
        const float v = minus + a * UnitTable(c);
        return uint8_t(std::clamp(std::nearbyint(v), 0.0f, 255.0f));
    };
    ForEachVisiblePixel(bitmap, [&](TBGRAPixel& p) {
        p.red = rule(p.red);
        p.green = rule(p.green);
        p.blue = rule(p.blue);
    });
}

void AdjustColorsInOnePass(TBGRABitmap& bitmap, const TColorAdjustRecord& adjust) {
    TBGRABitmap work = bitmap;
    if (adjust.Sharpen != 0)
        TImageOperations::Sharpen(work, adjust.Sharpen);
    const THueSaturation step = HueSaturationStep(adjust.Hue, adjust.HueMax, adjust.Saturation,
                                                  adjust.SaturationMin, adjust.SaturationMax);
    // The same neutral test as the replay: without it the neutral value of a 0..65535 range (32767)
    // would darken every channel by one level.
    const bool lightness =
        !IsNeutralBrightness(adjust.Brightness, adjust.BrightnessMin, adjust.BrightnessMax);
    const TGammaOffsets offsets =
        GammaOffsets(adjust.GammaRed, adjust.GammaGreen, adjust.GammaBlue, adjust.GammaMin, adjust.GammaMax);
    const double a = 2 * double(adjust.Contrast) + 255;
    auto contrast = [&](uint8_t c) {
        return uint8_t(std::clamp(std::nearbyint(a * (c / 255.0) - adjust.Contrast), 0.0, 255.0));
    };
    ForEachVisiblePixel(work, [&](TBGRAPixel& p) {
        if (step.Active())
            p = step.Apply(p);
        if (lightness)
            p = ApplyLightnessFast(p, std::uint16_t(adjust.Brightness));
        if (offsets.Active)
            ApplyOffsets(p, offsets);
        p.red = contrast(p.red);
        p.green = contrast(p.green);
        p.blue = contrast(p.blue);
    });
    bitmap = std::move(work);
}
