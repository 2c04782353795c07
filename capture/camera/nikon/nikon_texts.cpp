// The Nikon camera's codes as the user interface shows them: results, shooting modes, battery
// and the values of enumerated capabilities.
#include "nikon/nikon_texts.h"

#include "core/resource_strings.h"
#include "maid/maid.h"

#include <cstdio>
#include <string>

namespace {

struct Row {
    std::int32_t code;
    const char* text;
};

constexpr TResourceString rsUnknownError{"nikontexts.rsunknownerror", "Unknown error"};

const Row kResults[] = {
    {-127, "Operation not supported"},
    {-126, "Unexpected data type"},
    {-125, "Value out of bounds"},
    {-124, "Buffer size"},
    {-123, "Operation aborted"},
    {-122, "No media"},
    {-121, "No event proc"},
    {-120, "No data proc"},
    {-119, "Zombie object"},
    {-118, "Out of memory"},
    {-117, "Unexpected error"},
    {-116, "Hardware error"},
    {-115, "Missing component error"},
    {0, "No error"},
    {1, "Pending"},
    {2, "Orphaned children"},
    {127, "Vendor base"},
    {128, "Aperture FEE"},
    {129, "Buffer not ready"},
    {130, "Normal TTL"},
    {131, "Media full"},
    {132, "Invalid media"},
    {133, "Erase failure"},
    {134, "Camera not found"},
    {135, "Battery don't work"},
    {136, "Shutter bulb"},
    {137, "Out of focus"},
    {138, "Protected"},
    {139, "File exists"},
    {140, "Sharing violation"},
    {141, "Data trans failure"},
    {142, "Session failure"},
    {143, "File removed"},
    {144, "Bus reset"},
    {145, "Non CPU lens"},
    {146, "Release button pressed"},
    {147, "Battery exhausted"},
    {148, "Capture failure"},
    {149, "Invalid string"},
    {150, "Not initialized"},
    {151, "Capture disable"},
    {152, "Device busy"},
    {153, "Capture dust failure"},
    {154, "ICA down"},
    {158, "Cpx playback mode"},
    {159, "Not live view"},
    {160, "MF drive end"},
    {256, "D1 origin"},
};

const char* const kShootingModes[] = {
    "Night Landscape", "Party Indoor", "Beach Snow",    "Sunset",         "Duskdawn",     "Pet Portrait",
    "Candlelight",     "Blossom",      "Autumn Colors", "Food",           "Silhouette",   "Highkey",
    "Lowkey",          "Portrait",     "Landscape",     "Children",       "Sports",       "Closeup",
    "Night Portrait",  "Program",      "Speed Priority", "Aperture Priority", "Manual",   "Auto",
    "Flash Off",       "Night Vision", "Color Sketch",  "Miniature",      "Select Color",
};

std::string Printf(const char* pattern, long long value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

}  // namespace

std::string NikonErrorText(std::int32_t code)
{
    for (const Row& row : kResults) {
        if (row.code == code) {
            // Translatable under "nikontexts.rserror<code>".
            const std::string name = "nikontexts.rserror" + std::to_string(code);
            return TResourceString{name.c_str(), row.text}.Text();
        }
    }
    return rsUnknownError.Text();
}

std::string NikonShootingModeName(std::int32_t value, std::int32_t readResult)
{
    if (readResult == maid::result::NotSupported)
        return "Unsupported";
    if (readResult != maid::result::Ok)
        return {};
    if (value >= 0 && value < static_cast<std::int32_t>(std::size(kShootingModes)))
        return kShootingModes[value];
    return Printf("Unknown (%lld)", value);
}

std::string NikonBatteryText(std::int32_t level)
{
    return level == -1 ? std::string("charging...") : Printf("%lld%%", level);
}

std::string NikonEnumValueText(std::uint32_t capability, std::uint32_t value)
{
    static const char* const kZoomRates[] = {"Full", "25%", "33%", "50%", "66%", "100%"};
    if (capability != maid::cap::LiveViewZoomRate)
        return {};
    if (value < std::size(kZoomRates))
        return kZoomRates[value];
    return Printf("LiveViewImageZoomRate %lld", value);
}
