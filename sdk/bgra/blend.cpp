#include "bgra/blend.h"

#include "bgra/gamma.h"

namespace {

struct Weights {
    uint32_t a12, ws, wd;
};

Weights OverWeights(uint8_t destAlpha, uint8_t srcAlpha) {
    const uint32_t a12 = 65025 - (255 - destAlpha) * (255 - srcAlpha);
    const uint32_t ws = 255u * srcAlpha;
    return {a12, ws, a12 - ws};
}

// "over" with the given channel mix; the alpha rule is the same for both blends.
template <class Mix> void DrawPixelOver(TBGRAPixel& dest, TBGRAPixel src, uint8_t opacity, Mix mix) {
    const uint8_t as = ApplyOpacity(src.alpha, opacity);
    if (as == 0)
        return;
    if (as == 255) {
        dest = src;
        return;
    }
    const Weights w = OverWeights(dest.alpha, as);
    dest.red = mix(dest.red, src.red, w);
    dest.green = mix(dest.green, src.green, w);
    dest.blue = mix(dest.blue, src.blue, w);
    dest.alpha = uint8_t((w.a12 + 127) / 255);
}

} // namespace

void DrawPixelLinear(TBGRAPixel& dest, TBGRAPixel src, uint8_t opacity) {
    DrawPixelOver(dest, src, opacity, [](uint8_t d, uint8_t s, const Weights& w) {
        return uint8_t((d * w.wd + s * w.ws + w.a12 / 2) / w.a12);
    });
}

void DrawPixelGamma(TBGRAPixel& dest, TBGRAPixel src, uint8_t opacity) {
    const uint16_t* e = GammaExpansionTable();
    const uint8_t* c = GammaCompressionTable();
    DrawPixelOver(dest, src, opacity, [e, c](uint8_t d, uint8_t s, const Weights& w) {
        return c[(uint64_t(e[d]) * w.wd + uint64_t(e[s]) * w.ws + w.a12 / 2) / w.a12];
    });
}

void DrawPixelMode(TBGRAPixel& dest, TBGRAPixel src, TDrawMode mode, uint8_t opacity) {
    switch (mode) {
    case TDrawMode::dmSet:
        dest = src;
        break;
    case TDrawMode::dmDrawWithTransparency:
        DrawPixelGamma(dest, src, opacity);
        break;
    case TDrawMode::dmLinearBlend:
        DrawPixelLinear(dest, src, opacity);
        break;
    }
}
