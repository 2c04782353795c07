// Colour helpers of the picture routines: text forms, TColor channels, blending, distance.
#pragma once

#include "bgra/bgra_pixel.h"

#include <cstdint>
#include <string>

// A colour of the widget toolkit: red in the low byte, then green, then blue.
using TColor = uint32_t;

// "r,g,b,a": exactly four parts split at ","; a part that is no integer gives 255, an integer keeps
// its low byte. Any other text gives opaque white.
TBGRAPixel StrToBGRAPixel(const std::string& text);
// "r,g,b,a".
std::string BGRAPixelToStr(TBGRAPixel pixel);

inline uint8_t Red(TColor color) {
    return uint8_t(color);
}
inline uint8_t Green(TColor color) {
    return uint8_t(color >> 8);
}
inline uint8_t Blue(TColor color) {
    return uint8_t(color >> 16);
}
inline TColor RGBToColor(uint8_t red, uint8_t green, uint8_t blue) {
    return TColor(red) | TColor(green) << 8 | TColor(blue) << 16;
}

// Each channel round(c1 + percentage * (c2 - c1) / 100), limited to 0..255; the percentage is a
// fixed-point value times 10000.
TColor BlendColors(TColor color1, TColor color2, int64_t percentage);
TColor InvertColor(TColor color);

// The fast square root every tolerance test uses: on the bit pattern i of x, the result's pattern is
// (i - 0x3F800000) / 2 (truncated) + 0x3F800000. Exact for powers of four, a little high elsewhere,
// and a tiny positive number for 0.
float FastSqrt(float x);

// Mode 0: distance over red, green and blue; 1, 2, 3: the red, green or blue difference alone.
float ColorDistance(TBGRAPixel color1, TBGRAPixel color2, int channelMode);

// Transparent white.
constexpr TBGRAPixel GetTransparentColor() {
    return BGRA(255, 255, 255, 0);
}

// Digits always; backspace (8) too with editing keys; "," too with editing keys and decimals.
bool IsNumericKey(char key, bool editingKeys, bool decimals);
