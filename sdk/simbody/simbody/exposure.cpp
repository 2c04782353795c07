// How a body exposes a picture: shutter, aperture, ISO, white balance and the lens's focus position.
#include "simbody/exposure.h"

#include <algorithm>
#include <cmath>

namespace simbody {

namespace {

bool Usable(double value)
{
    return std::isfinite(value) && value > 0;
}

// The colour of a black body at this temperature, red, green and blue in 0..1 (a fit to the Planck
// locus, good from 1000 K to 40000 K).
cv::Vec3d BlackBody(double kelvin)
{
    const double t = std::clamp(kelvin, 1000.0, 40000.0) / 100;
    double red = 1;
    double green = 0;
    double blue = 1;
    if (t <= 66) {
        green = (99.4708025861 * std::log(t) - 161.1195681661) / 255;
        blue = t <= 19 ? 0 : (138.5177312231 * std::log(t - 10) - 305.0447927307) / 255;
    } else {
        red = 329.698727446 * std::pow(t - 60, -0.1332047592) / 255;
        green = 288.1221695283 * std::pow(t - 60, -0.0755148492) / 255;
    }
    auto unit = [](double v) { return std::clamp(v, 0.01, 1.0); };
    return {unit(red), unit(green), unit(blue)};
}

}  // namespace

double ExposureFactor(const Exposure& exposure)
{
    if (!Usable(exposure.shutterSeconds) || !Usable(exposure.fNumber) || !Usable(exposure.iso))
        return 0;
    const double aperture = 5.6 / exposure.fNumber;
    return exposure.shutterSeconds * 60 * aperture * aperture * exposure.iso / 100;
}

cv::Vec3f WhiteBalanceGains(const Exposure& exposure)
{
    const double kelvin = Usable(exposure.whiteBalanceKelvin) ? exposure.whiteBalanceKelvin : kStudioLightKelvin;
    const cv::Vec3d light = BlackBody(kStudioLightKelvin);
    const cv::Vec3d corrected = BlackBody(kelvin);
    // The body scales each channel so that a light of `kelvin` would come out grey.
    cv::Vec3d gains{light[0] / corrected[0], light[1] / corrected[1], light[2] / corrected[2]};
    gains /= gains[1];
    const double amber = std::isfinite(exposure.shiftBlueAmber) ? std::clamp(exposure.shiftBlueAmber, -9.0, 9.0) : 0;
    const double green =
        std::isfinite(exposure.shiftMagentaGreen) ? std::clamp(exposure.shiftMagentaGreen, -9.0, 9.0) : 0;
    const double red = gains[0] * (1 + 0.03 * amber) * (1 - 0.015 * green);
    const double blue = gains[2] * (1 - 0.03 * amber) * (1 - 0.015 * green);
    return {static_cast<float>(blue), 1.0f, static_cast<float>(red)};
}

}  // namespace simbody
