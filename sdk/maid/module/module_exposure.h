// How a simulated camera's settings expose the studio: the texts of its shutter, aperture, ISO and
// white-balance lists and its lens position.
#pragma once

#include "simbody/exposure.h"

#include <string>

namespace maidsim {

struct Camera;

// "1/60" and "2\"" as seconds, "5.6" as an f-number, "200" as an ISO speed; 0 for a text that is no value.
double SecondsOfText(const std::string& text);
double NumberOfText(const std::string& text);
// The light colour (kelvin) a white-balance mode corrects for; 0 for the automatic and measured ones.
double KelvinOfWhiteBalance(const std::string& mode);

simbody::Exposure ExposureOf(const Camera& camera);

}  // namespace maidsim
