// Gamma expansion (8 to 16 bits) and compression (16 to 8 bits) tables shared by every colour rule.
//
// Exponent 1.7. Expansion: E[i] = rint(65535 * (i / 255)^1.7). Compression is the nearest inverse:
// every 16-bit value maps to the 8-bit level whose bucket it falls in, the buckets being split halfway
// between neighbouring E values. So C[E[i]] = i for all 256 levels, C[0] = 0, C[65535] = 255, and
// both tables are monotone. The tables are built once, on first use, and are read-only afterwards.
#pragma once

#include "bgra/bgra_pixel.h"

#include <cstdint>

constexpr double GammaExponent = 1.7;

// 256 entries.
const uint16_t* GammaExpansionTable();
// 65536 entries.
const uint8_t* GammaCompressionTable();

inline uint16_t GammaExpansion(uint8_t level) {
    return GammaExpansionTable()[level];
}
inline uint8_t GammaCompression(uint16_t value) {
    return GammaCompressionTable()[value];
}

// The fast lightness rule: sets the gamma-corrected lightness of red, green and blue to a 16-bit level,
// alpha untouched. L below 32768 scales each channel by C[2L] / 256 (truncated); 32768 leaves the
// pixel; 65535 gives white; above 32768 each channel's expansion e moves towards 65535 by
// (65535 - e) * (L - 32767) >> 15 and is compressed again.
TBGRAPixel ApplyLightnessFast(TBGRAPixel pixel, uint16_t lightness);
