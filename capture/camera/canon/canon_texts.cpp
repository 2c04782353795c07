// The Canon camera's codes as the user interface shows them: result codes, shooting modes and
// the values of its settings.
#include "canon/canon_texts.h"

#include "core/resource_strings.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

namespace {

struct Row {
    std::uint32_t code;
    const char* text;
};

template <size_t N>
std::optional<std::string> Find(const Row (&rows)[N], std::uint32_t code)
{
    for (const Row& row : rows) {
        if (row.code == code)
            return std::string(row.text);
    }
    return std::nullopt;
}

std::string UnknownValue(std::uint32_t code)
{
    char text[32];
    std::snprintf(text, sizeof text, "Unknown (0x%X)", code);
    return text;
}

std::string Fill(const char* pattern, const std::string& first, const std::string& second = {})
{
    char text[128];
    std::snprintf(text, sizeof text, pattern, first.c_str(), second.c_str());
    return text;
}

const Row kErrors[] = {
    {1, "Not implemented"},
    {2, "Internal error"},
    {3, "Memory allocation error"},
    {4, "Memory release error"},
    {5, "Operation canceled"},
    {6, "Version error"},
    {7, "Not supported"},
    {8, "Unexpected exception"},
    {9, "Protection violation"},
    {10, "Missing subcomponent"},
    {11, "Selection unavailable"},
    {32, "I/O error"},
    {33, "Too many files open"},
    {34, "File does not exist"},
    {35, "Open error"},
    {36, "Close error"},
    {37, "Seek error"},
    {38, "Tell error"},
    {39, "Read error"},
    {40, "Write error"},
    {41, "Permission error"},
    {42, "Disk full"},
    {43, "File already exists"},
    {44, "Format error"},
    {45, "Invalid data"},
    {46, "File naming error"},
    {64, "Directory does not exist"},
    {65, "I/O error"},
    {66, "No file in directroy"},
    {67, "File in directory"},
    {68, "Directory full"},
    {80, "Property unavailable"},
    {81, "Property mismatch"},
    {83, "Property not loaded"},
    {96, "Invalid function parameter"},
    {97, "Handle error"},
    {98, "Pointer error"},
    {99, "Index error"},
    {100, "Length error"},
    {101, "Function pointer error"},
    {102, "Sort functoin error"},
    {128, "Device not found"},
    {129, "Device busy"},
    {130, "Device error"},
    {131, "Device emergency"},
    {132, "Device memory full"},
    {133, "Internal device error"},
    {134, "Device invalid parameter"},
    {135, "No Disk"},
    {136, "Disk error"},
    {137, "The CF gate has been changed"},
    {138, "The dial has been changed"},
    {139, "Device not installed"},
    {140, "Device connected in awake mode"},
    {141, "Device not released"},
    {160, "Stream I/O error"},
    {161, "Stream open error"},
    {162, "Stream already open"},
    {163, "Failed to open stream"},
    {164, "Failed to close stream"},
    {165, "Stream seek error"},
    {166, "Stream tell error"},
    {167, "Failed to read stream"},
    {168, "Failed to write stream"},
    {169, "Permission error"},
    {170, "Could not start reading thumbnail"},
    {171, "Invalid stream option"},
    {172, "Invalid stream termination"},
    {192, "Port in use"},
    {193, "Port disconnected"},
    {194, "Incompatible device"},
    {195, "Buffer full"},
    {196, "USB bus error"},
    {208, "Failed to lock the UI"},
    {209, "Failed to unlock the UI"},
    {224, "Unknown STI"},
    {225, "Internal STI error"},
    {226, "Device creation error"},
    {227, "Device release error"},
    {228, "Device startup faild"},
    {240, "Enumeration terminated"},
    {241, "Called in a mode when the function could not be used"},
    {242, "Handle not found"},
    {243, "Invalid ID"},
    {244, "Time out"},
    {245, "Not used"},
    {0x2003, "Session open error"},
    {0x2004, "Invalid transaction ID"},
    {0x2007, "Transfer problem"},
    {0x2008, "Storage error"},
    {0x200A, "Unsupported device property"},
    {0x200B, "Invalid object format code"},
    {0x2011, "Failed self-diagnosis"},
    {0x2012, "Failed in partial deletion"},
    {0x2014, "The given format is not supported"},
    {0x2015, "Invalid object information"},
    {0x2016, "Invalid code format"},
    {0x2017, "Unknown vendor code"},
    {0x2018, "Capture already terminated"},
    {0x201A, "Invalid parent object"},
    {0x201B, "Invalid property format"},
    {0x201C, "Invalid property value"},
    {0x201E, "Session already open"},
    {0x201F, "Transaction canceled"},
    {0x2020, "The given destination is not supported"},
    {0x8D01, "Focus failed"},
    {0x8D02, "Reserved"},
    {0x8D03, "Currently configuring mirror up"},
    {0x8D04, "Currently cleaning sensor"},
    {0x8D05, "Currently performing silent operations"},
    {0x8D06, "Card not installed"},
    {0x8D07, "Error writing to card. Please switch camera off and on and try again"},
    {0x8D08, "Card write protected"},
    {0x8D09, "Cropping movie"},
    {0x8D0A, "Strobe charging"},
    {0x8D0B, "Lens not found"},
    {0x8D0C, "This camera does not support taking pictures in Video mode.\r\n"
             "Please switch the camera back to Picture (Manual) mode"},
    {0x8D0D, "rsEDS_ERR_TAKE_PICTURE_LV_REL_PROHIBIT_MODE_NG"},
    {0xA001, "Unknown command"},
    {0xA005, "Operation refused"},
    {0xA006, "Lens cover closed"},
    {0xA101, "Battery is low"},
    {0xA102, "Image data set not ready for live view"},
};

const Row kShootingModes[] = {
    {0, "Program"},         {1, "TV"},
    {2, "AV"},              {3, "Manual"},
    {4, "Bulb"},            {5, "A_DEP"},
    {6, "DEP"},             {7, "Custom"},
    {8, "Lock"},            {9, "Green"},
    {10, "Night Portrait"}, {11, "Sports"},
    {12, "Portrait"},       {13, "Landscape"},
    {14, "Closeup"},        {15, "Flash Off"},
    {19, "Creative Auto"},  {20, "Movie"},
    {21, "Photo In Movie"}, {22, "Scene Intelligent Auto"},
    {23, "Night Scenes"},   {24, "Blacklit Scenes"},
    {25, "SCN"},            {26, "Children"},
    {27, "Food"},           {28, "Candlelight Portrait"},
};

const Row kIsoSpeeds[] = {
    {0x00, "Auto"},   {0x28, "6"},     {0x30, "12"},     {0x38, "25"},     {0x40, "50"},
    {0x48, "100"},    {0x4B, "125"},   {0x4D, "160"},    {0x50, "200"},    {0x53, "250"},
    {0x55, "320"},    {0x58, "400"},   {0x5B, "500"},    {0x5D, "640"},    {0x60, "800"},
    {0x63, "1000"},   {0x65, "1250"},  {0x68, "1600"},   {0x70, "3200"},   {0x78, "6400"},
    {0x80, "12800"},  {0x88, "25600"}, {0x90, "51200"},  {0x98, "102400"}, {0xFFFFFFFF, "Unknown"},
};

const Row kShutterSpeeds[] = {
    {0x0C, "Bulb"},   {0x10, "30s"},    {0x13, "25s"},    {0x14, "20s"},    {0x15, "20s"},
    {0x18, "15s"},    {0x1B, "13s"},    {0x1C, "10s"},    {0x1D, "10s"},    {0x20, "8s"},
    {0x23, "6s"},     {0x24, "6s"},     {0x25, "5s"},     {0x28, "4s"},     {0x2B, "3.2s"},
    {0x2C, "3s"},     {0x2D, "2.5s"},   {0x30, "2s"},     {0x33, "1.6s"},   {0x34, "1.5s"},
    {0x35, "1.3s"},   {0x38, "1s"},     {0x3B, "0.8s"},   {0x3C, "0.7s"},   {0x3D, "0.6s"},
    {0x40, "0.5s"},   {0x43, "0.4s"},   {0x44, "0.3s"},   {0x45, "0.3s"},   {0x48, "1/4 "},
    {0x4B, "1/5"},    {0x4C, "1/6"},    {0x4D, "1/6"},    {0x50, "1/8"},    {0x53, "1/10"},
    {0x54, "1/10"},   {0x55, "1/13"},   {0x58, "1/15"},   {0x5B, "1/20"},   {0x5C, "1/20"},
    {0x5D, "1/25"},   {0x60, "1/30"},   {0x63, "1/40"},   {0x64, "1/45"},   {0x65, "1/50"},
    {0x68, "1/60"},   {0x6B, "1/80"},   {0x6C, "1/90"},   {0x6D, "1/100"},  {0x70, "1/125"},
    {0x73, "1/160"},  {0x74, "1/180"},  {0x75, "1/200"},  {0x78, "1/250"},  {0x7B, "1/320"},
    {0x7C, "1/350"},  {0x7D, "1/400"},  {0x80, "1/500"},  {0x83, "1/640"},  {0x84, "1/750"},
    {0x85, "1/800"},  {0x88, "1/1000"}, {0x8B, "1/1250"}, {0x8C, "1/1500"}, {0x8D, "1/1600"},
    {0x90, "1/2000"}, {0x93, "1/2500"}, {0x94, "1/3000"}, {0x95, "1/3200"}, {0x98, "1/4000"},
    {0x9B, "1/5000"}, {0x9C, "1/6000"}, {0x9D, "1/6400"}, {0xA0, "1/8000"}, {0xFFFFFFFF, "Unknown"},
};

const Row kApertures[] = {
    {0x00, "00"}, {0x08, "1"},  {0x0B, "1.1"}, {0x0C, "1.2"}, {0x0D, "1.2"}, {0x10, "1.4"}, {0x13, "1.6"},
    {0x14, "1.8"}, {0x15, "1.8"}, {0x18, "2"}, {0x1B, "2.2"}, {0x1C, "2.5"}, {0x1D, "2.5"}, {0x20, "2.8"},
    {0x23, "3.2"}, {0x24, "3.5"}, {0x25, "3.5"}, {0x28, "4"}, {0x2B, "4.5"}, {0x2C, "4.5"}, {0x2D, "5.0"},
    {0x30, "5.6"}, {0x33, "6.3"}, {0x34, "6.7"}, {0x35, "7.1"}, {0x38, "8"}, {0x3B, "9"},  {0x3C, "9.5"},
    {0x3D, "10"}, {0x40, "11"}, {0x43, "13"}, {0x44, "13"}, {0x45, "14"}, {0x48, "16"}, {0x4B, "18"},
    {0x4C, "19"}, {0x4D, "20"}, {0x50, "22"}, {0x53, "25"}, {0x54, "27"}, {0x55, "29"}, {0x58, "32"},
    {0x5B, "36"}, {0x5C, "38"}, {0x5D, "40"}, {0x60, "45"}, {0x63, "51"}, {0x64, "54"}, {0x65, "57"},
    {0x68, "64"}, {0x6B, "72"}, {0x6C, "76"}, {0x6D, "80"}, {0x70, "91"}, {0xFFFFFFFF, "Unknown"},
};

// The JPEG part of an image-quality code: size SS and quality QQ.
std::optional<std::string> JpegPart(std::uint32_t size, std::uint32_t quality)
{
    static const Row kSizes[] = {{0x00, "Large"}, {0x01, "Middle"}, {0x02, "Small"}};
    static const Row kQualities[] = {{0x12, "Normal Quality"}, {0x13, "Fine Quality"}};
    const auto sizeName = Find(kSizes, size);
    const auto qualityName = Find(kQualities, quality);
    if (quality == 0x10 && (size == 0x00 || size == 0x02))
        return Fill(", %s", *sizeName);
    if (sizeName && qualityName)
        return Fill(", %s, %s", *sizeName, *qualityName);
    if (quality == 0x10 && size == 0x05)
        return std::string(", M1");
    if (quality == 0x10 && size == 0x06)
        return std::string(", M2");
    if (size == 0x0E && qualityName)
        return Fill(", S1, %s", *qualityName);
    if (quality == 0x13 && size == 0x0F)
        return std::string(", S2");
    if (quality == 0x13 && size == 0x10)
        return std::string(", S3");
    return std::nullopt;
}

}  // namespace

std::string CanonErrorText(std::uint32_t code)
{
    const std::optional<std::string> text = Find(kErrors, code);
    if (!text)
        return std::string();
    // Translatable under "canontexts.rserror<code>".
    const std::string name = "canontexts.rserror" + std::to_string(code);
    return TResourceString{name.c_str(), text->c_str()}.Text();
}

std::string CanonShootingModeName(std::uint32_t code)
{
    return Find(kShootingModes, code).value_or("Unknown");
}

std::string CanonIsoSpeedText(std::uint32_t code)
{
    return Find(kIsoSpeeds, code).value_or(UnknownValue(code));
}

std::string CanonWhiteBalanceText(std::uint32_t code)
{
    static const Row kPrograms[] = {
        {0, "Auto"},
        {1, "Daylight"},
        {2, "Cloudy"},
        {3, "Tungsten"},
        {4, "Fluorescent"},
        {5, "Flash"},
        {6, "Manual - set by shoot white paper"},
        {8, "Shade"},
        {9, "Color temperature"},
        {static_cast<std::uint32_t>(-2), "Copied from another image"},
        {static_cast<std::uint32_t>(-1), "Image coordinates"},
    };
    static const std::pair<std::uint32_t, const char*> kNumbered[] = {
        {10, "%s 1"}, {11, "%s 2"}, {12, "%s 3"}, {20, "%s 4"}, {21, "%s 5"},
        {15, "%s 2"}, {16, "%s 3"}, {18, "%s 4"}, {19, "%s 5"},
    };
    if (auto text = Find(kPrograms, code))
        return *text;
    for (const auto& [number, pattern] : kNumbered) {
        if (number == code)
            return Fill(pattern, code >= 15 && code <= 19 ? "Manual" : "Custom");
    }
    return UnknownValue(code);
}

std::string CanonShutterSpeedText(std::uint32_t code)
{
    return Find(kShutterSpeeds, code).value_or(UnknownValue(code));
}

std::string CanonApertureText(std::uint32_t code)
{
    return Find(kApertures, code).value_or(UnknownValue(code));
}

std::string CanonImageQualityText(std::uint32_t code)
{
    static const char* const kRawKinds[] = {"RAW", "MRAW(SRAW1)", "SRAW(SRAW2)"};
    if (code == 0xFFFFFFFF)
        return "Unknown";
    const std::uint32_t high = code >> 24;
    if ((code & 0xFFFF) == 0xFF0F && ((code >> 16) & 0xFF) == 0x64) {
        if (high <= 2)
            return std::string(" ") + kRawKinds[high];
    } else if ((code & 0xFFFF) == 0xFF0F) {
        if (auto jpeg = JpegPart(high, (code >> 16) & 0xFF))
            return " JPEG" + *jpeg;
    } else if (((code >> 16) & 0xFF) == 0x64 && high <= 2) {
        if (auto jpeg = JpegPart((code >> 8) & 0xFF, code & 0xFF))
            return std::string(" ") + kRawKinds[high] + " + JPEG" + *jpeg;
    }
    return UnknownValue(code);
}
