// How a simulated camera's settings expose the studio.
#include "module/module_exposure.h"

#include "module/module_state.h"

#include <cstdlib>
#include <map>

namespace maidsim {

using namespace maid;

double NumberOfText(const std::string& text)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0' && value > 0 ? value : 0;
}

double SecondsOfText(const std::string& text)
{
    if (text.rfind("1/", 0) == 0) {
        const double divisor = NumberOfText(text.substr(2));
        return divisor > 0 ? 1 / divisor : 0;
    }
    if (!text.empty() && text.back() == '"')
        return NumberOfText(text.substr(0, text.size() - 1));
    return 0;
}

double KelvinOfWhiteBalance(const std::string& mode)
{
    static const std::map<std::string, double> kModes{
        {"Incandescent", 3000}, {"Fluorescent", 4200}, {"Sunny", 5200}, {"Flash", 5400},
        {"Shade", 8000},        {"Cloudy", 6000},      {"Color Temperature", 5200},
    };
    auto found = kModes.find(mode);
    return found == kModes.end() ? 0 : found->second;
}

namespace {

std::string Chosen(const Camera& camera, uint32_t capability)
{
    auto found = camera.enums.find(capability);
    if (found == camera.enums.end() || found->second.current >= found->second.texts.size())
        return {};
    return found->second.texts[found->second.current];
}

}  // namespace

simbody::Exposure ExposureOf(const Camera& camera)
{
    simbody::Exposure exposure;
    exposure.shutterSeconds = SecondsOfText(Chosen(camera, cap::ShutterSpeed));
    exposure.fNumber = NumberOfText(Chosen(camera, cap::Aperture));
    exposure.iso = NumberOfText(Chosen(camera, cap::IsoSpeed));
    exposure.whiteBalanceKelvin = KelvinOfWhiteBalance(Chosen(camera, cap::WhiteBalanceMode));
    exposure.focus = camera.focusPosition / 10000.0;
    return exposure;
}

}  // namespace maidsim
