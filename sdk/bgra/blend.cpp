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

} // namespace

void DrawPixelLinear(TBGRAPixel& dest, TBGRAPixel src, uint8_t opacity) {
    const uint8_t as = ApplyOpacity(src.alpha, opacity);
    if (as == 0)
        return;
    if (as == 255) {
        dest = src;
        return;
    }
    const Weights w = OverWeights(dest.alpha, as);
    auto mix = [&](uint8_t d, uint8_t s) { return uint8_t((d * w.wd + s * w.ws + w.a12 / 2) / w.a12); };
    dest.red = mix(dest.red, src.red);
    dest.green = mix(dest.green, src.green);
    dest.blue = mix(dest.blue, src.blue);
    dest.alpha = uint8_t((w.a12 + 127) / 255);
}

void DrawPixelGamma(TBGRAPixel& dest, TBGRAPixel src, uint8_t opacity) {
    const uint8_t as = ApplyOpacity(src.alpha, opacity);
    if (as == 0)
        return;
    if (as == 255) {
        dest = src;
        return;
    }
    const Weights w = OverWeights(dest.alpha, as);
    const uint16_t* e = GammaExpansionTable();
    const uint8_t* c = GammaCompressionTable();
    auto mix = [&](uint8_t d, uint8_t s) {
        const uint64_t v = (uint64_t(e[d]) * w.wd + uint64_t(e[s]) * w.ws + w.a12 / 2) / w.a12;
        return c[v];
    };
    dest.red = mix(dest.red, src.red);
    dest.green = mix(dest.green, src.green);
    dest.blue = mix(dest.blue, src.blue);
    dest.alpha = uint8_t((w.a12 + 127) / 255);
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
