#include "edsdk/gphoto_values.h"

#include "edsdk/edsdk.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace eds::gp {

namespace {

struct Named {
    int32_t code;
    const char* name;
};

// Shutter speeds, apertures, ISO speeds, white balance and shooting modes: libgphoto2 names the
// body's own codes, which are the SDK's codes.
const std::vector<Named> kShutterSpeeds = {
    {0x0C, "bulb"},  {0x10, "30"},    {0x13, "25"},     {0x14, "20.3"},   {0x15, "20"},     {0x18, "15"},
    {0x1B, "13"},    {0x1C, "10"},    {0x1D, "10.3"},   {0x20, "8"},      {0x23, "6.3"},    {0x24, "6"},
    {0x25, "5"},     {0x28, "4"},     {0x2B, "3.2"},    {0x2C, "3"},      {0x2D, "2.5"},    {0x30, "2"},
    {0x33, "1.6"},   {0x34, "1.5"},   {0x35, "1.3"},    {0x38, "1"},      {0x3B, "0.8"},    {0x3C, "0.7"},
    {0x3D, "0.6"},   {0x40, "0.5"},   {0x43, "0.4"},    {0x44, "0.3"},    {0x45, "0.3"},    {0x48, "1/4"},
    {0x4B, "1/5"},   {0x4C, "1/6"},   {0x4D, "1/6"},    {0x50, "1/8"},    {0x53, "1/10"},   {0x54, "1/10"},
    {0x55, "1/13"},  {0x58, "1/15"},  {0x5B, "1/20"},   {0x5C, "1/20"},   {0x5D, "1/25"},   {0x60, "1/30"},
    {0x63, "1/40"},  {0x64, "1/45"},  {0x65, "1/50"},   {0x68, "1/60"},   {0x6B, "1/80"},   {0x6C, "1/90"},
    {0x6D, "1/100"}, {0x70, "1/125"}, {0x73, "1/160"},  {0x74, "1/180"},  {0x75, "1/200"},  {0x78, "1/250"},
    {0x7B, "1/320"}, {0x7C, "1/350"}, {0x7D, "1/400"},  {0x80, "1/500"},  {0x83, "1/640"},  {0x84, "1/750"},
    {0x85, "1/800"}, {0x88, "1/1000"}, {0x8B, "1/1250"}, {0x8C, "1/1500"}, {0x8D, "1/1600"}, {0x90, "1/2000"},
    {0x93, "1/2500"}, {0x94, "1/3000"}, {0x95, "1/3200"}, {0x98, "1/4000"}, {0x9B, "1/5000"}, {0x9C, "1/6000"},
    {0x9D, "1/6400"}, {0xA0, "1/8000"},
};

const std::vector<Named> kApertures = {
    {0x08, "1"},   {0x0B, "1.1"}, {0x0C, "1.2"}, {0x0D, "1.2"}, {0x10, "1.4"}, {0x13, "1.6"}, {0x14, "1.8"},
    {0x15, "1.8"}, {0x18, "2"},   {0x1B, "2.2"}, {0x1C, "2.5"}, {0x1D, "2.5"}, {0x20, "2.8"}, {0x23, "3.2"},
    {0x24, "3.5"}, {0x25, "3.5"}, {0x28, "4"},   {0x2B, "4.5"}, {0x2C, "4.5"}, {0x2D, "5"},   {0x30, "5.6"},
    {0x33, "6.3"}, {0x34, "6.7"}, {0x35, "7.1"}, {0x38, "8"},   {0x3B, "9"},   {0x3C, "9.5"}, {0x3D, "10"},
    {0x40, "11"},  {0x43, "13"},  {0x44, "13"},  {0x45, "14"},  {0x48, "16"},  {0x4B, "18"},  {0x4C, "19"},
    {0x4D, "20"},  {0x50, "22"},  {0x53, "25"},  {0x54, "27"},  {0x55, "29"},  {0x58, "32"},  {0x5B, "36"},
    {0x5C, "38"},  {0x5D, "40"},  {0x60, "45"},  {0x63, "51"},  {0x64, "54"},  {0x65, "57"},  {0x68, "64"},
    {0x6B, "72"},  {0x6C, "76"},  {0x6D, "81"},  {0x70, "91"},
};

const std::vector<Named> kIsoSpeeds = {
    {0x00, "Auto"},   {0x28, "6"},      {0x30, "12"},     {0x38, "25"},     {0x40, "50"},     {0x43, "64"},
    {0x45, "80"},     {0x48, "100"},    {0x4B, "125"},    {0x4D, "160"},    {0x50, "200"},    {0x53, "250"},
    {0x55, "320"},    {0x58, "400"},    {0x5B, "500"},    {0x5D, "640"},    {0x60, "800"},    {0x63, "1000"},
    {0x65, "1250"},   {0x68, "1600"},   {0x6B, "2000"},   {0x6D, "2500"},   {0x70, "3200"},   {0x73, "4000"},
    {0x75, "5000"},   {0x78, "6400"},   {0x7B, "8000"},   {0x7D, "10000"},  {0x80, "12800"},  {0x83, "16000"},
    {0x85, "20000"},  {0x88, "25600"},  {0x8B, "32000"},  {0x8D, "40000"},  {0x90, "51200"},  {0x93, "64000"},
    {0x95, "80000"},  {0x98, "102400"}, {0xA0, "204800"}, {0xA8, "409600"}, {0xB0, "819200"},
};

const std::vector<Named> kWhiteBalances = {
    {0, "Auto"},    {1, "Daylight"}, {2, "Cloudy"}, {3, "Tungsten"}, {4, "Fluorescent"}, {5, "Flash"},
    {6, "Manual"},  {8, "Shadow"},   {9, "Color Temperature"},      {10, "Custom Whitebalance: PC-1"},
    {11, "Custom Whitebalance: PC-2"}, {12, "Custom Whitebalance: PC-3"}, {15, "Manual 2"}, {16, "Manual 3"},
    {18, "Manual 4"}, {19, "Manual 5"}, {20, "Custom Whitebalance: PC-4"}, {21, "Custom Whitebalance: PC-5"},
};

const std::vector<Named> kShootingModes = {
    {0, "P"},        {1, "TV"},        {2, "AV"},         {3, "Manual"},          {4, "Bulb"},
    {5, "A_DEP"},    {6, "DEP"},       {7, "Custom"},     {8, "Lock"},            {9, "Green"},
    {10, "Night Portrait"}, {11, "Sports"}, {12, "Portrait"}, {13, "Landscape"}, {14, "Closeup"},
    {15, "Flash Off"}, {19, "Creative Auto"}, {20, "Movie"}, {22, "Auto"}, {23, "Handheld Night Scene"},
    {24, "HDR Backlight Control"}, {25, "SCN"}, {27, "Food"},
};

const std::vector<Named> kFocusModes = {{0, "One Shot"}, {1, "AI Servo"}, {2, "AI Focus"}, {3, "Manual"}};

const std::vector<Named> kSaveTo = {{value::SaveToHost, "Internal RAM"}, {value::SaveToCamera, "Memory card"}};

// libgphoto2 names image formats by a condensed code of up to two files, each a size, a
// compression and a raw flag: (size1 << 12) | (compression1 << 8) | (size2 << 4) | compression2.
const std::vector<Named> kImageFormats = {
    {0x0C00, "RAW"},
    {0x1C00, "mRAW"},
    {0x2C00, "sRAW"},
    {0x0300, "Large Fine JPEG"},
    {0x0200, "Large Normal JPEG"},
    {0x1300, "Medium Fine JPEG"},
    {0x1200, "Medium Normal JPEG"},
    {0x2300, "Small Fine JPEG"},
    {0x2200, "Small Normal JPEG"},
    {0x0C03, "RAW + Large Fine JPEG"},
    {0x1C03, "mRAW + Large Fine JPEG"},
    {0x2C03, "sRAW + Large Fine JPEG"},
    {0x0C13, "RAW + Medium Fine JPEG"},
    {0x1C13, "mRAW + Medium Fine JPEG"},
    {0x2C13, "sRAW + Medium Fine JPEG"},
    {0x0C23, "RAW + Small Fine JPEG"},
    {0x1C23, "mRAW + Small Fine JPEG"},
    {0x2C23, "sRAW + Small Fine JPEG"},
    {0x0C02, "RAW + Large Normal JPEG"},
    {0x1C02, "mRAW + Large Normal JPEG"},
    {0x2C02, "sRAW + Large Normal JPEG"},
    {0x0C12, "RAW + Medium Normal JPEG"},
    {0x0C22, "RAW + Small Normal JPEG"},
};

// The SDK's image quality of a condensed libgphoto2 format.
int32_t QualityOfFormat(uint32_t condensed)
{
    auto jpegSize = [](uint32_t size) { return size >= 0xD ? size + 1 : size; };
    auto jpegQuality = [](uint32_t compression) { return compression == 3 ? 0x13u : compression == 2 ? 0x12u : 0x10u; };
    const uint32_t first = (condensed >> 8) & 0xFF;
    const uint32_t second = condensed & 0xFF;
    if (first & 0x08) {
        const uint32_t kind = first >> 4;
        const uint32_t jpeg = second ? (jpegSize(second >> 4) << 8 | jpegQuality(second & 7)) : 0xFF0Fu;
        return static_cast<int32_t>(kind << 24 | 0x64u << 16 | jpeg);
    }
    return static_cast<int32_t>(jpegSize(first >> 4) << 24 | jpegQuality(first & 7) << 16 | 0xFF0Fu);
}

const std::vector<Named>* TableOf(uint32_t propertyId)
{
    switch (propertyId) {
    case prop::ShutterSpeed: return &kShutterSpeeds;
    case prop::Aperture: return &kApertures;
    case prop::IsoSpeed: return &kIsoSpeeds;
    case prop::WhiteBalance: return &kWhiteBalances;
    case prop::ShootingMode:
    case prop::ShootingModeSelect: return &kShootingModes;
    case prop::FocusMode: return &kFocusModes;
    case prop::SaveTo: return &kSaveTo;
    case prop::ImageQuality: return &kImageFormats;
    default: return nullptr;
    }
}

// libgphoto2's name for a value its tables do not hold: "Unknown value 00ab".
std::optional<uint32_t> UnknownValue(const std::string& name)
{
    unsigned int value = 0;
    if (std::sscanf(name.c_str(), "Unknown value %x", &value) == 1)
        return value;
    return std::nullopt;
}

}  // namespace

const char* ListSettingOf(uint32_t propertyId)
{
    switch (propertyId) {
    case prop::ShutterSpeed: return "shutterspeed";
    case prop::Aperture: return "aperture";
    case prop::IsoSpeed: return "iso";
    case prop::WhiteBalance: return "whitebalance";
    case prop::ShootingMode:
    case prop::ShootingModeSelect: return "autoexposuremode";
    case prop::FocusMode: return "focusmode";
    case prop::SaveTo: return "capturetarget";
    case prop::ImageQuality: return "imageformat";
    default: return nullptr;
    }
}

std::optional<int32_t> CodeOf(uint32_t propertyId, const std::string& name)
{
    const std::vector<Named>* table = TableOf(propertyId);
    if (!table)
        return std::nullopt;
    for (const Named& entry : *table) {
        if (name == entry.name)
            return propertyId == prop::ImageQuality ? QualityOfFormat(static_cast<uint32_t>(entry.code)) : entry.code;
    }
    if (const std::optional<uint32_t> value = UnknownValue(name))
        return propertyId == prop::ImageQuality ? QualityOfFormat(*value) : static_cast<int32_t>(*value);
    return std::nullopt;
}

std::vector<int32_t> CodesOf(uint32_t propertyId, const std::vector<std::string>& offered)
{
    std::vector<int32_t> codes;
    const std::vector<Named>* table = TableOf(propertyId);
    for (size_t i = 0; i < offered.size(); ++i) {
        const std::optional<int32_t> first = CodeOf(propertyId, offered[i]);
        if (!first)
            continue;
        int32_t code = *first;
        const size_t earlier = static_cast<size_t>(std::count(offered.begin(), offered.begin() + static_cast<long>(i), offered[i]));
        if (table && earlier > 0) {
            size_t seen = 0;
            for (const Named& entry : *table) {
                if (offered[i] == entry.name && seen++ == earlier)
                    code = propertyId == prop::ImageQuality ? QualityOfFormat(static_cast<uint32_t>(entry.code)) : entry.code;
            }
        }
        codes.push_back(code);
    }
    return codes;
}

std::optional<std::string> NameOf(uint32_t propertyId, int32_t code, const std::vector<std::string>& offered)
{
    for (const std::string& name : offered) {
        if (CodeOf(propertyId, name) == code)
            return name;
    }
    return std::nullopt;
}

std::optional<int32_t> BatteryPercent(const std::string& text)
{
    if (text == "Low")
        return 10;
    char* end = nullptr;
    const long percent = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '%' || percent < 0)
        return std::nullopt;
    return static_cast<int32_t>(std::min(percent, 100L));
}

std::vector<uint32_t> PropertiesOf(const std::string& setting)
{
    static const std::pair<const char*, std::vector<uint32_t>> kChanges[] = {
        {"shutterspeed", {prop::ShutterSpeed}},
        {"aperture", {prop::Aperture}},
        {"iso", {prop::IsoSpeed}},
        {"whitebalance", {prop::WhiteBalance}},
        {"whitebalanceadjusta", {prop::WhiteBalanceShift}},
        {"whitebalanceadjustb", {prop::WhiteBalanceShift}},
        {"autoexposuremode", {prop::ShootingMode}},
        {"focusmode", {prop::FocusMode}},
        {"imageformat", {prop::ImageQuality}},
        {"batterylevel", {prop::BatteryLevel}},
        {"capturetarget", {prop::SaveTo}},
        {"depthoffield", {prop::DepthOfFieldPreview}},
    };
    for (const auto& [name, properties] : kChanges) {
        if (setting == name)
            return properties;
    }
    return {};
}

}  // namespace eds::gp
