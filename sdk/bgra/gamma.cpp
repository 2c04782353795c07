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
