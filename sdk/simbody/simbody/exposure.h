// How a body exposes a picture: shutter, aperture, ISO, white balance and the lens's focus position.
#pragma once

#include <opencv2/core.hpp>

namespace simbody {

struct Exposure {
    double shutterSeconds = 1.0 / 60;
    double fNumber = 5.6;
    double iso = 100;
    // The light colour the body corrects for, in kelvin; 0 corrects for the studio's own lights (auto).
    double whiteBalanceKelvin = 0;
    // White-balance shift in steps: blue (-) to amber (+), magenta (-) to green (+).
    double shiftBlueAmber = 0;
    double shiftMagentaGreen = 0;
    // Where the lens is along its travel: 0 its nearest end, 1 its farthest; values beyond either end
    // stand at that end.
    double focus = 0.5;
};

// The studio's lamps: daylight-balanced.
constexpr double kStudioLightKelvin = 5200;

// Light gathered against f/5.6, 1/60 s and ISO 100 (1 at those); 0 for values no camera takes
// (zero, negative or not a number).
double ExposureFactor(const Exposure& exposure);
// Gains of the blue, green and red channels (green 1) that the body's white balance applies.
cv::Vec3f WhiteBalanceGains(const Exposure& exposure);

}  // namespace simbody
