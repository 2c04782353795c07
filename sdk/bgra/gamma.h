// Gamma expansion (8 to 16 bits) and compression (16 to 8 bits) tables shared by every colour rule.
//
// Exponent 1.7. Expansion: E[i] = rint(65535 * (i / 255)^1.7). Compression is the nearest inverse:
// every 16-bit value maps to the 8-bit level whose bucket it falls in, the buckets being split halfway
// between neighbouring E values. So C[E[i]] = i for all 256 levels, C[0] = 0, C[65535] = 255, and
// both tables are monotone. The tables are built once, on first use, and are read-only afterwards.
#pragma once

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
