// Colour adjustment: the Adjust command's settings, the values derived from them, and its single pass.
// The four separate steps are TImageOperations' (image_operations.h). Alpha never changes and pixels
// with alpha 0 are left untouched.
#pragma once

#include "bgra/bgra_bitmap.h"

#include <cstdint>

// The settings of the Adjust command, in their stored order.
struct TColorAdjustRecord {
    std::int32_t Brightness = 0;
    std::int32_t BrightnessMin = 0;
    std::int32_t BrightnessMax = 0;
    std::int32_t Saturation = 0;
    std::int32_t SaturationMin = 0;
    std::int32_t SaturationMax = 0;
    std::int32_t Hue = 0;
    std::int32_t HueMax = 0;
    std::int32_t Sharpen = 0;
    std::int16_t GammaRed = 0;
    std::int16_t GammaGreen = 0;
    std::int16_t GammaBlue = 0;
    std::int16_t GammaMin = 0;
    std::int16_t GammaMax = 0;
    std::int32_t Contrast = 0;
    std::int32_t ContrastMin = 0; // carried only
    std::int32_t ContrastMax = 0; // carried only

    friend bool operator==(const TColorAdjustRecord& a, const TColorAdjustRecord& b);
    friend bool operator!=(const TColorAdjustRecord& a, const TColorAdjustRecord& b) { return !(a == b); }
};

// The hue turn in GSBA units (65536 a full turn) for Hue on a scale of HueMax: Hue = HueMax / 2 is
// no turn, Hue = HueMax half a turn. HueMax must not be 0 (0 switches the shift off).
std::int16_t HueShift(std::int32_t hue, std::int32_t hueMax);
// The saturation position s on a 0..300 scale (150 neutral); 150 when the range is empty.
std::int32_t SaturationPosition(std::int32_t saturation, std::int32_t saturationMin,
                                std::int32_t saturationMax);
// rnd(e^((s / 300 - 0.5) * 4) * 4096): 4096 for s = 150, 30266 for s = 300.
std::int32_t SaturationFactor(std::int32_t position);
// Whether Brightness is the neutral value of its range: (BrightnessMax - |BrightnessMin|) div 2.
bool IsNeutralBrightness(std::int32_t brightness, std::int32_t brightnessMin, std::int32_t brightnessMax);

// The per-channel offsets of AdjustGamma: each value times 255 / (GammaMax - GammaMin), rounded, and the
// middle of the range. A channel whose offset equals Mid is left alone. Active is false when the
// range is empty or every offset equals Mid.
struct TGammaOffsets {
    std::int16_t Red = 0;
    std::int16_t Green = 0;
    std::int16_t Blue = 0;
    std::int32_t Mid = 0;
    bool Active = false;
};
TGammaOffsets GammaOffsets(std::int16_t gammaRed, std::int16_t gammaGreen, std::int16_t gammaBlue,
                           std::int16_t gammaMin, std::int16_t gammaMax);

// The replay's four steps in their order (TImageOperations' Sharpen, AdjustHueSaturationBrightness,
// AdjustGamma and AdjustContrast) with their results, the three colour steps in one pass over the pixels.
void AdjustColorsInReplayOrder(TBGRABitmap& bitmap, const TColorAdjustRecord& adjust);

// The Adjust command's single pass over a copy of the picture: sharpening, then per pixel hue and
// saturation, lightness, offsets and contrast (in double precision).
void AdjustColorsInOnePass(TBGRABitmap& bitmap, const TColorAdjustRecord& adjust);
