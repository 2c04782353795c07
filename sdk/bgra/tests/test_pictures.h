// Small generated pictures for the bitmap tests.
#pragma once

#include "bgra/bgra_bitmap.h"

#include <cstdint>

// Deterministic noise with every alpha value, transparent pixels keeping their colour.
inline TBGRABitmap NoisePicture(int width, int height, uint32_t seed = 1) {
    TBGRABitmap b(width, height);
    uint32_t s = seed;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            s = s * 1664525u + 1013904223u;
            b.ScanLine(y)[x] = PackedToBGRA(s);
        }
    return b;
}
