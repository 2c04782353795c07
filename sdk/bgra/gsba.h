// The GSBA colour form: hue, saturation, gamma-corrected lightness and alpha, 16 bits each.
//
// The conversion is HSL computed in double precision on the gamma-expanded channels (see gamma.h) and
// quantised to 16 bits: hue 65536 is a full turn (0 red, 21845 green, 43691 blue), saturation and
// lightness 0..65535, alpha the 8-bit alpha times 257. Back to BGRA, each channel is computed in double
// precision, rounded to 16 bits and gamma-compressed. Callers that leave hue and saturation alone skip
// the conversion, so a neutral adjustment leaves every colour unchanged.
#pragma once

#include "bgra/bgra_pixel.h"

#include <cstdint>

struct TGSBAPixel {
    uint16_t hue = 0;
    uint16_t saturation = 0;
    uint16_t lightness = 0;
    uint16_t alpha = 0;
};

TGSBAPixel BGRAToGSBA(TBGRAPixel pixel);
TBGRAPixel GSBAToBGRA(TGSBAPixel pixel);
