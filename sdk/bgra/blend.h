// Drawing one pixel over another ("over"), linear or gamma-corrected, with an opacity factor.
//
// The source alpha after opacity is as = (a * opacity + 127) div 255. With as = 0 the destination
// stays, with as = 255 the source replaces it. Otherwise, with ad the destination alpha,
//   a12 = 65025 - (255 - ad) * (255 - as),  ws = 255 * as,  wd = a12 - ws,
//   alpha   = (a12 + 127) div 255,
//   linear  : channel = (d * wd + s * ws + a12 / 2) div a12,
//   gamma   : channel = C[(E[d] * wd + E[s] * ws + a12 / 2) div a12]   (E, C: gamma.h).
// Drawing onto a fully transparent pixel is therefore an exact copy of the source.
#pragma once

#include "bgra/bgra_pixel.h"

#include <cstdint>

enum class TDrawMode {
    dmSet,                  // copy all four bytes
    dmDrawWithTransparency, // gamma-corrected "over"
    dmLinearBlend,          // linear "over"
};

inline uint8_t ApplyOpacity(uint8_t alpha, uint8_t opacity) {
    return uint8_t((alpha * opacity + 127) / 255);
}

void DrawPixelLinear(TBGRAPixel& dest, TBGRAPixel src, uint8_t opacity = 255);
void DrawPixelGamma(TBGRAPixel& dest, TBGRAPixel src, uint8_t opacity = 255);

// Draws one pixel in the given mode; dmSet ignores the opacity.
void DrawPixelMode(TBGRAPixel& dest, TBGRAPixel src, TDrawMode mode, uint8_t opacity = 255);
