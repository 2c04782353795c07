// How a simulated Canon body's dials expose the studio: its aperture, shutter, ISO and white-balance codes
// and its lens position. Internal to kv_edsdk.
#pragma once

#include "simbody/exposure.h"

#include <cstdint>

namespace eds::sim {

struct BodyState;

// The f-number, seconds and ISO speed a code stands for; 0 for codes that stand for none.
double FNumberOfCode(int32_t code);
double SecondsOfCode(int32_t code);
double IsoOfCode(int32_t code);
// The light colour (kelvin) a white-balance setting corrects for; 0 for the automatic ones.
double KelvinOfWhiteBalance(int32_t code);

simbody::Exposure ExposureOf(const BodyState& body);
// The size of a picture at the image quality's size: large, medium or small.
void PictureSize(const BodyState& body, int& width, int& height);

}  // namespace eds::sim
