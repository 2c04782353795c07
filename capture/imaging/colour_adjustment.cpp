#include "imaging/colour_adjustment.h"

#include "bgra/gamma.h"
#include "bgra/gsba.h"
#include "bgra/row_bands.h"
#include "imaging/image_operations.h"
#include "imaging/picture_tables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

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

// A rule for each of red, green and blue that depends on that channel alone, as three tables.
struct TChannelTables {
    std::array<uint8_t, 256> Red{}, Green{}, Blue{};

    template <class Rule> static TChannelTables Of(Rule rule) {
        TChannelTables tables;
        for (int c = 0; c < 256; ++c) {
            tables.Red[c] = rule(uint8_t(c), 0);
            tables.Green[c] = rule(uint8_t(c), 1);
            tables.Blue[c] = rule(uint8_t(c), 2);
        }
        return tables;
    }

    void Apply(TBGRAPixel& p) const {
        p.red = Red[p.red];
        p.green = Green[p.green];
        p.blue = Blue[p.blue];
    }
};

// Remembers a colour rule that depends on red, green and blue only. Neighbouring pixels of a
// photograph repeat their colours, so a small direct-mapped table saves most of the colour-space
// round trips; the result is the rule's own.
template <class Rule> class TColourMemo {
public:
    // Up to 65536 slots, fewer for a small picture.
    TColourMemo(const Rule& rule, std::size_t pixels)
        : rule_(rule), slotBits_(SlotBits(pixels)), slots_(std::size_t(1) << slotBits_, 0) {}

    TBGRAPixel operator()(TBGRAPixel p) {
        const std::uint32_t key = std::uint32_t(p.red) << 16 | std::uint32_t(p.green) << 8 | p.blue;
        std::uint64_t& slot = slots_[(key * 2654435761u) >> (32 - slotBits_)];
        if ((slot >> 24) != (std::uint64_t(key) | Valid)) {
            const TBGRAPixel q = rule_(p);
            slot = (std::uint64_t(key) | Valid) << 24 | std::uint32_t(q.red) << 16 |
                   std::uint32_t(q.green) << 8 | q.blue;
        }
        p.red = uint8_t(slot >> 16);
        p.green = uint8_t(slot >> 8);
        p.blue = uint8_t(slot);
        return p;
    }

private:
    static int SlotBits(std::size_t pixels) {
        int bits = 4;
        while (bits < 16 && (std::size_t(1) << bits) < pixels)
            ++bits;
        return bits;
    }
    static constexpr std::uint64_t Valid = std::uint64_t(1) << 24;
    const Rule& rule_;
    int slotBits_;
    std::vector<std::uint64_t> slots_;
};

// Calls Rule(pixel) for every pixel whose alpha is not 0, in row bands on several threads;
// MakeRule(pixels of the band) gives each band its own rule (and so its own memo).
template <class MakeRule> void ForEachVisiblePixel(TBGRABitmap& bitmap, MakeRule makeRule) {
    bitmap.Data(); // pixels of its own before the bands write them
    ForEachRowBand(bitmap.Height(), [&](int begin, int end) {
        auto rule = makeRule(std::size_t(end - begin) * std::size_t(bitmap.Width()));
        for (int y = begin; y < end; ++y) {
            TBGRAPixel* p = bitmap.ScanLine(y);
            for (int x = 0, n = bitmap.Width(); x < n; ++x)
                if (p[x].alpha != 0)
                    rule(p[x]);
        }
    });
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
    const TChannelTables lighten = TChannelTables::Of([&](uint8_t c, int) {
        return lightness ? ApplyLightnessFast(BGRA(c, c, c), std::uint16_t(brightness)).red : c;
    });
    auto hueSaturation = [&step](TBGRAPixel p) { return step.Apply(p); };
    ForEachVisiblePixel(bitmap, [&](std::size_t pixels) {
        return [&, memo = TColourMemo<decltype(hueSaturation)>(hueSaturation, pixels)](TBGRAPixel& p) mutable {
            if (step.Active())
                p = memo(p);
            lighten.Apply(p);
        };
    });
}

void TImageOperations::AdjustGamma(TBGRABitmap& bitmap, std::int16_t gammaRed, std::int16_t gammaGreen,
                                   std::int16_t gammaBlue, std::int16_t gammaMin, std::int16_t gammaMax) {
    const TGammaOffsets offsets = GammaOffsets(gammaRed, gammaGreen, gammaBlue, gammaMin, gammaMax);
    if (!offsets.Active)
        return;
    const TChannelTables tables = TChannelTables::Of([&](uint8_t c, int channel) {
        TBGRAPixel p = BGRA(c, c, c);
        ApplyOffsets(p, offsets);
        return channel == 0 ? p.red : channel == 1 ? p.green : p.blue;
    });
    ForEachVisiblePixel(bitmap, [&](std::size_t) { return [&](TBGRAPixel& p) { tables.Apply(p); }; });
}

void TImageOperations::AdjustContrast(TBGRABitmap& bitmap, std::int32_t contrast) {
    if (contrast == 0)
        return;
    const float a = float(2 * std::int64_t(contrast) + 255);
    const float minus = float(-std::int64_t(contrast));
    const TChannelTables tables = TChannelTables::Of([&](uint8_t c, int) {
        const float v = minus + a * UnitTable(c);
        return uint8_t(std::clamp(std::nearbyint(v), 0.0f, 255.0f));
    });
    ForEachVisiblePixel(bitmap, [&](std::size_t) { return [&](TBGRAPixel& p) { tables.Apply(p); }; });
}

namespace {

// What an Adjust record asks for beside the sharpening: the hue and saturation step, whether the
// lightness rule runs (the same neutral test as the replay's: without it the neutral value of a 0..65535
// range, 32767, would darken every channel by one level) and the channel offsets.
struct TAdjustSteps {
    THueSaturation HueSaturation;
    bool Lightness;
    TGammaOffsets Offsets;

    explicit TAdjustSteps(const TColorAdjustRecord& adjust)
        : HueSaturation(HueSaturationStep(adjust.Hue, adjust.HueMax, adjust.Saturation, adjust.SaturationMin,
                                          adjust.SaturationMax)),
          Lightness(!IsNeutralBrightness(adjust.Brightness, adjust.BrightnessMin, adjust.BrightnessMax)),
          Offsets(GammaOffsets(adjust.GammaRed, adjust.GammaGreen, adjust.GammaBlue, adjust.GammaMin,
                               adjust.GammaMax)) {}

    // The lightness rule and the offsets on one channel value.
    uint8_t LightnessAndOffset(uint8_t c, int channel, std::int32_t brightness) const {
        TBGRAPixel p = BGRA(c, c, c);
        if (Lightness)
            p = ApplyLightnessFast(p, std::uint16_t(brightness));
        if (Offsets.Active)
            ApplyOffsets(p, Offsets);
        return channel == 0 ? p.red : channel == 1 ? p.green : p.blue;
    }

    // Every visible pixel through the hue and saturation step (when it changes anything), then the
    // tables: lightness, offsets and contrast each work on a channel alone.
    void Apply(TBGRABitmap& bitmap, const TChannelTables& tables) const {
        if (!HueSaturation.Active()) {
            ForEachVisiblePixel(bitmap, [&](std::size_t) { return [&](TBGRAPixel& p) { tables.Apply(p); }; });
            return;
        }
        auto rule = [&](TBGRAPixel p) {
            p = HueSaturation.Apply(p);
            tables.Apply(p);
            return p;
        };
        ForEachVisiblePixel(bitmap, [&](std::size_t pixels) {
            return [memo = TColourMemo<decltype(rule)>(rule, pixels)](TBGRAPixel& p) mutable { p = memo(p); };
        });
    }
};

} // namespace

void AdjustColorsInReplayOrder(TBGRABitmap& bitmap, const TColorAdjustRecord& adjust) {
    TImageOperations::Sharpen(bitmap, adjust.Sharpen);
    const TAdjustSteps steps(adjust);
    if (!steps.HueSaturation.Active() && !steps.Lightness && !steps.Offsets.Active && adjust.Contrast == 0)
        return;
    const float a = float(2 * std::int64_t(adjust.Contrast) + 255);
    const float minus = float(-std::int64_t(adjust.Contrast));
    steps.Apply(bitmap, TChannelTables::Of([&](uint8_t c, int channel) {
        c = steps.LightnessAndOffset(c, channel, adjust.Brightness);
        // AdjustContrast's rule, in single precision.
        return adjust.Contrast == 0 ? c : uint8_t(std::clamp(std::nearbyint(minus + a * UnitTable(c)), 0.0f, 255.0f));
    }));
}

void AdjustColorsInOnePass(TBGRABitmap& bitmap, const TColorAdjustRecord& adjust) {
    TBGRABitmap work = bitmap;
    if (adjust.Sharpen != 0)
        TImageOperations::Sharpen(work, adjust.Sharpen);
    const TAdjustSteps steps(adjust);
    const double a = 2 * double(adjust.Contrast) + 255;
    // The contrast always runs here, in double precision.
    steps.Apply(work, TChannelTables::Of([&](uint8_t c, int channel) {
        const uint8_t v = steps.LightnessAndOffset(c, channel, adjust.Brightness);
        return uint8_t(std::clamp(std::nearbyint(a * (v / 255.0) - adjust.Contrast), 0.0, 255.0));
    }));
    bitmap = std::move(work);
}
