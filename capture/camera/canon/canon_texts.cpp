// The Canon camera's codes as the user interface shows them: result codes, shooting modes and
// the values of its settings.
#include "canon/canon_texts.h"

#include "core/resource_strings.h"

#include <cstdio>
#include <optional>
#include <utility>

namespace {

struct Row {
    std::uint32_t code;
    const char* text;
};

struct ErrorRow {
    std::uint32_t code;
    TResourceString text;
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

// The result messages; translatable like the program's other texts.
const ErrorRow kErrors[] = {
    {1, {"canoncameraunit.rserror0001", "Not implemented"}},
    {2, {"canoncameraunit.rserror0002", "Internal error"}},
    {3, {"canoncameraunit.rserror0003", "Memory allocation error"}},
    {4, {"canoncameraunit.rserror0004", "Memory release error"}},
    {5, {"canoncameraunit.rserror0005", "Operation canceled"}},
    {6, {"canoncameraunit.rserror0006", "Version error"}},
    {7, {"canoncameraunit.rserror0007", "Not supported"}},
    {8, {"canoncameraunit.rserror0008", "Unexpected exception"}},
    {9, {"canoncameraunit.rserror0009", "Protection violation"}},
    {10, {"canoncameraunit.rserror000a", "Missing subcomponent"}},
    {11, {"canoncameraunit.rserror000b", "Selection unavailable"}},
    {32, {"canoncameraunit.rserror0020", "I/O error"}},
    {33, {"canoncameraunit.rserror0021", "Too many files open"}},
    {34, {"canoncameraunit.rserror0022", "File does not exist"}},
    {35, {"canoncameraunit.rserror0023", "Open error"}},
    {36, {"canoncameraunit.rserror0024", "Close error"}},
    {37, {"canoncameraunit.rserror0025", "Seek error"}},
    {38, {"canoncameraunit.rserror0026", "Tell error"}},
    {39, {"canoncameraunit.rserror0027", "Read error"}},
    {40, {"canoncameraunit.rserror0028", "Write error"}},
    {41, {"canoncameraunit.rserror0029", "Permission error"}},
    {42, {"canoncameraunit.rserror002a", "Disk full"}},
    {43, {"canoncameraunit.rserror002b", "File already exists"}},
    {44, {"canoncameraunit.rserror002c", "Format error"}},
    {45, {"canoncameraunit.rserror002d", "Invalid data"}},
    {46, {"canoncameraunit.rserror002e", "File naming error"}},
    {64, {"canoncameraunit.rserror0040", "Directory does not exist"}},
    {65, {"canoncameraunit.rserror0041", "I/O error"}},
    {66, {"canoncameraunit.rserror0042", "No file in directroy"}},
    {67, {"canoncameraunit.rserror0043", "File in directory"}},
    {68, {"canoncameraunit.rserror0044", "Directory full"}},
    {80, {"canoncameraunit.rserror0050", "Property unavailable"}},
    {81, {"canoncameraunit.rserror0051", "Property mismatch"}},
    {83, {"canoncameraunit.rserror0053", "Property not loaded"}},
    {96, {"canoncameraunit.rserror0060", "Invalid function parameter"}},
    {97, {"canoncameraunit.rserror0061", "Handle error"}},
    {98, {"canoncameraunit.rserror0062", "Pointer error"}},
    {99, {"canoncameraunit.rserror0063", "Index error"}},
    {100, {"canoncameraunit.rserror0064", "Length error"}},
    {101, {"canoncameraunit.rserror0065", "Function pointer error"}},
    {102, {"canoncameraunit.rserror0066", "Sort functoin error"}},
    {128, {"canoncameraunit.rserror0080", "Device not found"}},
    {129, {"canoncameraunit.rserror0081", "Device busy"}},
    {130, {"canoncameraunit.rserror0082", "Device error"}},
    {131, {"canoncameraunit.rserror0083", "Device emergency"}},
    {132, {"canoncameraunit.rserror0084", "Device memory full"}},
    {133, {"canoncameraunit.rserror0085", "Internal device error"}},
    {134, {"canoncameraunit.rserror0086", "Device invalid parameter"}},
    {135, {"canoncameraunit.rserror0087", "No Disk"}},
    {136, {"canoncameraunit.rserror0088", "Disk error"}},
    {137, {"canoncameraunit.rserror0089", "The CF gate has been changed"}},
    {138, {"canoncameraunit.rserror008a", "The dial has been changed"}},
    {139, {"canoncameraunit.rserror008b", "Device not installed"}},
    {140, {"canoncameraunit.rserror008c", "Device connected in awake mode"}},
    {141, {"canoncameraunit.rserror008d", "Device not released"}},
    {160, {"canoncameraunit.rserror00a0", "Stream I/O error"}},
    {161, {"canoncameraunit.rserror00a1", "Stream open error"}},
    {162, {"canoncameraunit.rserror00a2", "Stream already open"}},
    {163, {"canoncameraunit.rserror00a3", "Failed to open stream"}},
    {164, {"canoncameraunit.rserror00a4", "Failed to close stream"}},
    {165, {"canoncameraunit.rserror00a5", "Stream seek error"}},
    {166, {"canoncameraunit.rserror00a6", "Stream tell error"}},
    {167, {"canoncameraunit.rserror00a7", "Failed to read stream"}},
    {168, {"canoncameraunit.rserror00a8", "Failed to write stream"}},
    {169, {"canoncameraunit.rserror00a9", "Permission error"}},
    {170, {"canoncameraunit.rserror00aa", "Could not start reading thumbnail"}},
    {171, {"canoncameraunit.rserror00ab", "Invalid stream option"}},
    {172, {"canoncameraunit.rserror00ac", "Invalid stream termination"}},
    {192, {"canoncameraunit.rserror00c0", "Port in use"}},
    {193, {"canoncameraunit.rserror00c1", "Port disconnected"}},
    {194, {"canoncameraunit.rserror00c2", "Incompatible device"}},
    {195, {"canoncameraunit.rserror00c3", "Buffer full"}},
    {196, {"canoncameraunit.rserror00c4", "USB bus error"}},
    {208, {"canoncameraunit.rserror00d0", "Failed to lock the UI"}},
    {209, {"canoncameraunit.rserror00d1", "Failed to unlock the UI"}},
    {224, {"canoncameraunit.rserror00e0", "Unknown STI"}},
    {225, {"canoncameraunit.rserror00e1", "Internal STI error"}},
    {226, {"canoncameraunit.rserror00e2", "Device creation error"}},
    {227, {"canoncameraunit.rserror00e3", "Device release error"}},
    {228, {"canoncameraunit.rserror00e4", "Device startup faild"}},
    {240, {"canoncameraunit.rserror00f0", "Enumeration terminated"}},
    {241, {"canoncameraunit.rserror00f1", "Called in a mode when the function could not be used"}},
    {242, {"canoncameraunit.rserror00f2", "Handle not found"}},
    {243, {"canoncameraunit.rserror00f3", "Invalid ID"}},
    {244, {"canoncameraunit.rserror00f4", "Time out"}},
    {245, {"canoncameraunit.rserror00f5", "Not used"}},
    {0x2003, {"canoncameraunit.rserror2003", "Session open error"}},
    {0x2004, {"canoncameraunit.rserror2004", "Invalid transaction ID"}},
    {0x2007, {"canoncameraunit.rserror2007", "Transfer problem"}},
    {0x2008, {"canoncameraunit.rserror2008", "Storage error"}},
    {0x200A, {"canoncameraunit.rserror200a", "Unsupported device property"}},
    {0x200B, {"canoncameraunit.rserror200b", "Invalid object format code"}},
    {0x2011, {"canoncameraunit.rserror2011", "Failed self-diagnosis"}},
    {0x2012, {"canoncameraunit.rserror2012", "Failed in partial deletion"}},
    {0x2014, {"canoncameraunit.rserror2014", "Unsupported format specification"}},
    {0x2015, {"canoncameraunit.rserror2015", "Invalid object information"}},
    {0x2016, {"canoncameraunit.rserror2016", "Invalid code format"}},
    {0x2017, {"canoncameraunit.rserror2017", "Unknown vendor code"}},
    {0x2018, {"canoncameraunit.rserror2018", "Capture already terminated"}},
    {0x201A, {"canoncameraunit.rserror201a", "Invalid parent object"}},
    {0x201B, {"canoncameraunit.rserror201b", "Invalid property format"}},
    {0x201C, {"canoncameraunit.rserror201c", "Invalid property value"}},
    {0x201E, {"canoncameraunit.rserror201e", "Session already open"}},
    {0x201F, {"canoncameraunit.rserror201f", "Transaction canceled"}},
    {0x2020, {"canoncameraunit.rserror2020", "Unsupported destination specification"}},
    {0x8D01, {"canoncameraunit.rserror8d01", "Focus failed"}},
    {0x8D02, {"canoncameraunit.rserror8d02", "Reserved"}},
    {0x8D03, {"canoncameraunit.rserror8d03", "Currently configuring mirror up"}},
    {0x8D04, {"canoncameraunit.rserror8d04", "Currently cleaning sensor"}},
    {0x8D05, {"canoncameraunit.rserror8d05", "Currently performing silent operations"}},
    {0x8D06, {"canoncameraunit.rserror8d06", "Card not installed"}},
    {0x8D07,
     {"canoncameraunit.rserror8d07", "Error writing to card. Please switch camera off and on and try again"}},
    {0x8D08, {"canoncameraunit.rserror8d08", "Card write protected"}},
    {0x8D09, {"canoncameraunit.rserror8d09", "Cropping movie"}},
    {0x8D0A, {"canoncameraunit.rserror8d0a", "Strobe charging"}},
    {0x8D0B, {"canoncameraunit.rserror8d0b", "Lens not found"}},
    {0x8D0C,
     {"canoncameraunit.rserror8d0c", "This camera does not support taking pictures in Video mode.\r\n"
                                     "Please switch the camera back to Picture (Manual) mode"}},
    {0x8D0D, {"canoncameraunit.rserror8d0d", "rsEDS_ERR_TAKE_PICTURE_LV_REL_PROHIBIT_MODE_NG"}},
    {0xA001, {"canoncameraunit.rserrora001", "Unknown command"}},
    {0xA005, {"canoncameraunit.rserrora005", "Operation refused"}},
    {0xA006, {"canoncameraunit.rserrora006", "Lens cover closed"}},
    {0xA101, {"canoncameraunit.rserrora101", "Battery is low"}},
    {0xA102, {"canoncameraunit.rserrora102", "Image data set not ready for live view"}},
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
    for (const ErrorRow& row : kErrors) {
        if (row.code == code)
            return row.text.Text();
    }
    return std::string();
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
