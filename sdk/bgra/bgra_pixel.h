// The 32-bit pixel: bytes blue, green, red, alpha in memory, straight (not premultiplied) alpha.
#pragma once

#include <cstdint>

struct TBGRAPixel {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t alpha = 0;

    friend bool operator==(const TBGRAPixel& a, const TBGRAPixel& b) {
        return a.blue == b.blue && a.green == b.green && a.red == b.red && a.alpha == b.alpha;
    }
    friend bool operator!=(const TBGRAPixel& a, const TBGRAPixel& b) { return !(a == b); }
};
static_assert(sizeof(TBGRAPixel) == 4, "a pixel is four bytes");

// Pixel from red, green, blue and alpha (the order people write colours in).
constexpr TBGRAPixel BGRA(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255) {
    return TBGRAPixel{blue, green, red, alpha};
}

constexpr TBGRAPixel BGRAPixelTransparent = BGRA(0, 0, 0, 0);
constexpr TBGRAPixel BGRABlack = BGRA(0, 0, 0);
constexpr TBGRAPixel BGRAWhite = BGRA(255, 255, 255);

// The packed form: blue in the low byte, then green, red, alpha.
constexpr uint32_t BGRAToPacked(TBGRAPixel p) {
    return uint32_t(p.blue) | uint32_t(p.green) << 8 | uint32_t(p.red) << 16 | uint32_t(p.alpha) << 24;
}
constexpr TBGRAPixel PackedToBGRA(uint32_t v) {
    return TBGRAPixel{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}
