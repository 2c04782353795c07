#include "bgra/gamma.h"

#include <array>
#include <cmath>

namespace {

struct GammaTables {
    std::array<uint16_t, 256> expansion{};
    std::array<uint8_t, 65536> compression{};

    GammaTables() {
        for (int i = 0; i < 256; ++i)
            expansion[i] = uint16_t(std::nearbyint(65535.0 * std::pow(i / 255.0, GammaExponent)));
        // Level i owns the values from the midpoint below E[i] up to the midpoint above it; an exact
        // midpoint goes to the upper level.
        int level = 0;
        for (int v = 0; v < 65536; ++v) {
            while (level < 255 && 2 * v >= expansion[level] + expansion[level + 1])
                ++level;
            compression[v] = uint8_t(level);
        }
    }
};

const GammaTables& Tables() {
    static const GammaTables tables;
    return tables;
}

} // namespace

const uint16_t* GammaExpansionTable() {
    return Tables().expansion.data();
}
const uint8_t* GammaCompressionTable() {
    return Tables().compression.data();
}

TBGRAPixel ApplyLightnessFast(TBGRAPixel pixel, uint16_t lightness) {
    if (lightness == 32768)
        return pixel;
    if (lightness == 65535)
        return TBGRAPixel{255, 255, 255, pixel.alpha};
    if (lightness < 32768) {
        const uint32_t f = GammaCompression(uint16_t(2 * lightness));
        return TBGRAPixel{uint8_t((pixel.blue * f) >> 8), uint8_t((pixel.green * f) >> 8),
                          uint8_t((pixel.red * f) >> 8), pixel.alpha};
    }
    const uint32_t l = lightness - 32767u;
    auto lighten = [l](uint8_t channel) {
        const uint32_t e = GammaExpansion(channel);
        return GammaCompression(uint16_t(e + (((65535 - e) * l) >> 15)));
    };
    return TBGRAPixel{lighten(pixel.blue), lighten(pixel.green), lighten(pixel.red), pixel.alpha};
}
