// How a simulated Canon body's dials expose the studio.
#include "edsdk/sim_exposure.h"

#include "edsdk/sim_state.h"

#include <algorithm>
#include <cmath>

namespace eds::sim {

// The codes count eighths of a stop: the aperture from f/1 at 0x08, the shutter from 1 s at 0x38,
// the ISO speed from 100 at 0x48.
double FNumberOfCode(int32_t code)
{
    if (code < 0x08 || code > 0x70)
        return 0;
    return std::pow(2.0, (code - 0x08) / 16.0);
}

double SecondsOfCode(int32_t code)
{
    if (code == 0x0C)  // bulb: open as long as the button is held, here the longest time
        return 30;
    if (code < 0x10 || code > 0xA0)
        return 0;
    return std::pow(2.0, -(code - 0x38) / 8.0);
}

double IsoOfCode(int32_t code)
{
    if (code == 0)  // automatic: the base speed under the studio's lights
        return 100;
    if (code < 0x28 || code > 0x98)
        return 0;
    return 100 * std::pow(2.0, (code - 0x48) / 8.0);
}

double KelvinOfWhiteBalance(int32_t code)
{
    switch (code) {
    case 1:  // daylight
        return 5200;
    case 2:  // cloudy
        return 6000;
    case 3:  // tungsten
        return 3200;
    case 4:  // white fluorescent
        return 4000;
    case 5:  // flash
        return 6000;
    case 8:  // shade
        return 7000;
    case 9:  // colour temperature
        return 5200;
    default:  // automatic, custom and the others measured in the studio
        return 0;
    }
}

simbody::Exposure ExposureOf(const BodyState& body)
{
    simbody::Exposure exposure;
    exposure.fNumber = FNumberOfCode(ValueOf(body, prop::Aperture));
    exposure.shutterSeconds = SecondsOfCode(ValueOf(body, prop::ShutterSpeed));
    exposure.iso = IsoOfCode(ValueOf(body, prop::IsoSpeed));
    exposure.whiteBalanceKelvin = KelvinOfWhiteBalance(ValueOf(body, prop::WhiteBalance));
    auto shift = body.properties.find(prop::WhiteBalanceShift);
    if (shift != body.properties.end() && shift->second.data.size() == 2) {
        exposure.shiftBlueAmber = shift->second.data[0];
        exposure.shiftMagentaGreen = shift->second.data[1];
    }
    exposure.focus = body.focusPosition / 1000.0;
    return exposure;
}

void PictureSize(const BodyState& body, int& width, int& height)
{
    // The size sits in the top byte of the image quality: large, medium, small.
    static const int kShares[] = {4, 3, 2};
    const uint32_t size = (static_cast<uint32_t>(ValueOf(body, prop::ImageQuality)) >> 24) & 0xFF;
    const int share = kShares[std::min<uint32_t>(size, 2)];
    width = std::max(2, body.config.pictureWidth * share / 4);
    height = std::max(2, body.config.pictureHeight * share / 4);
}

}  // namespace eds::sim
