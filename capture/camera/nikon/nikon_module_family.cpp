// What a Nikon module family decides: the layout of its live-view frames' header and the grid
// of its white-balance shift.
#include "nikon/nikon_module_family.h"

#include <cctype>
#include <cmath>
#include <stdexcept>

namespace {

int BigEndian16(const std::uint8_t* at)
{
    return at[0] << 8 | at[1];
}

std::int64_t Nearest(double value)
{
    return static_cast<std::int64_t>(std::nearbyint(value));
}

}  // namespace

std::optional<int> NikonModuleFamily(const std::string& moduleName)
{
    static const std::string kPrefix = "TYPE";
    static const std::string kSuffix = " MODULE";
    if (moduleName.size() != kPrefix.size() + 4 + kSuffix.size())
        return std::nullopt;
    std::string upper;
    for (char ch : moduleName)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (upper.compare(0, kPrefix.size(), kPrefix) != 0 || upper.compare(kPrefix.size() + 4, kSuffix.size(), kSuffix) != 0)
        return std::nullopt;
    int number = 0;
    for (size_t i = kPrefix.size(); i < kPrefix.size() + 4; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(upper[i])))
            return std::nullopt;
        number = number * 10 + (upper[i] - '0');
    }
    return number;
}

std::optional<TNikonLiveViewLayout> NikonLiveViewLayout(const std::string& moduleName)
{
    const std::optional<int> family = NikonModuleFamily(moduleName);
    if (!family)
        return std::nullopt;
    const int n = *family;
    if ((n >= 14 && n <= 22) || (n >= 8 && n <= 12))
        return TNikonLiveViewLayout{384, 12};
    if (n == 13)
        return TNikonLiveViewLayout{384, 8};
    if (n >= 4 && n <= 7)
        return TNikonLiveViewLayout{384, 4};
    if (n == 3)
        return TNikonLiveViewLayout{128, 4};
    if (n == 1 || n == 2)
        return TNikonLiveViewLayout{64, 4};
    return std::nullopt;
}

std::optional<TNikonLiveViewHeader> ReadNikonLiveViewHeader(const std::uint8_t* frame, std::size_t size,
                                                             const TNikonLiveViewLayout& layout)
{
    const auto offset = static_cast<std::size_t>(layout.ValueOffset);
    if (size < static_cast<std::size_t>(layout.HeaderSize) || offset + 20 > static_cast<std::size_t>(layout.HeaderSize))
        return std::nullopt;
    const std::uint8_t* at = frame + offset;
    TNikonLiveViewHeader header;
    header.Width = BigEndian16(at);
    header.Height = BigEndian16(at + 2);
    header.ZoomWidth = BigEndian16(at + 12);
    header.ZoomHeight = BigEndian16(at + 14);
    header.CentreX = BigEndian16(at + 16);
    header.CentreY = BigEndian16(at + 18);
    return header;
}

TCameraWhiteBalanceResolution NikonWhiteBalanceResolution(const std::string& moduleName)
{
    const std::optional<int> family = NikonModuleFamily(moduleName);
    if (family && *family >= 13 && *family <= 22)
        return TCameraWhiteBalanceResolution{12, 5000, 2500};
    return TCameraWhiteBalanceResolution{12, 10000, 10000};
}

std::int32_t NikonShiftGridWidth(const TCameraWhiteBalanceResolution& r)
{
    return static_cast<std::int32_t>(std::trunc((r.Steps / 2) / (r.ScaleA / 10000.0))) * 2 + 1;
}

TCameraWhiteBalanceShift NikonShiftFromIndex(std::uint32_t index, const TCameraWhiteBalanceResolution& r)
{
    const std::int64_t width = NikonShiftGridWidth(r);
    TCameraWhiteBalanceShift shift;
    shift.ShiftB = static_cast<std::int32_t>(index / width - Nearest(6 / (r.ScaleB / 10000.0)));
    shift.ShiftA = static_cast<std::int32_t>(index % width - Nearest(6 / (r.ScaleA / 10000.0)));
    return shift;
}

double NikonShiftToValue(std::int32_t shiftA, std::int32_t shiftB, const TCameraWhiteBalanceResolution& r)
{
    const double a = std::trunc((static_cast<double>(r.ScaleA) * shiftA + 60000) / r.ScaleA);
    const double g = std::trunc((static_cast<double>(r.ScaleB) * shiftB + 60000) / r.ScaleB);
    return NikonShiftGridWidth(r) * g + a;
}

std::uint32_t NikonWhiteBalanceShiftCapability(const std::string& modeName)
{
    struct Mode {
        const char* name;
        std::uint32_t capability;
    };
    static const Mode kModes[] = {
        {"Auto", 0x8119},     {"Incandescent", 0x811A}, {"Fluorescent", 0x811B},       {"Sunny", 0x811C},
        {"Flash", 0x811D},    {"Shade", 0x811E},        {"Cloudy", 0x811F},            {"Color Temperature", 0x824E},
        {"Preset 1", 0x824F}, {"Preset 2", 0x8250},     {"Preset 3", 0x8251},          {"Preset 4", 0x8252},
        {"Preset 5", 0x8253}, {"Preset 6", 0x8355},
    };
    for (const Mode& mode : kModes) {
        if (modeName == mode.name)
            return mode.capability;
    }
    throw std::runtime_error("White Balance mode not supported: " + modeName);
}
