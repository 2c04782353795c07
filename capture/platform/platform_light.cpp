#include "platform/platform_light.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

namespace {

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// A whole decimal integer with an optional sign, as the level texts use them.
bool ParseInt(const std::string& text, int& value) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    const auto result = std::from_chars(begin, end, value);
    return begin != end && result.ec == std::errc() && result.ptr == end;
}

} // namespace

TPlatformLight::TPlatformLight(int Channel_, int X_, int Y_, int Placement_)
    : Channel(Channel_), Placement(Placement_), X(X_), Y(Y_) {
    if (Channel >= 1 && Channel <= 6) {
        OffCode = 0xC0 + Channel;
        FrameCode = static_cast<std::uint8_t>(0x30 + Channel);
    } else if (Channel >= 7 && Channel <= 9) {
        OffCode = 0xD0 + Channel;
        FrameCode = static_cast<std::uint8_t>(0xD0 + Channel);
    } else if (Channel == 116) {
        FrameCode = 0x74;
    }
    OnCode = Channel == 116 ? 1 : Channel;
    SetOn(false);
}

void TPlatformLight::FillSections() {
    SectionMap.clear();
}

void TPlatformLight::AddSections(std::initializer_list<std::pair<int, const char*>> lines) {
    for (const auto& [channel, code] : lines)
        SectionMap.emplace_back(channel, code);
}

std::string TPlatformLight::GetSectionCode() const {
    for (const auto& [channel, code] : SectionMap)
        if (channel == Channel)
            return code;
    return {};
}

std::string TPlatformLight::GetName() const {
    return "LIGHT_" + std::to_string(Channel);
}

void TPlatformLight::SetSectionLevel(int Section, int Percent) {
    if (Section < 1 || Section > 5)
        throw std::out_of_range("Ligh section number out of range");
    if (Percent < 0 || Percent > 100)
        throw std::out_of_range("Light section percentage out of range");
    Sections[Section - 1] = static_cast<std::uint8_t>(Percent);
}

int TPlatformLight::ChannelFromName(const std::string& Name) {
    const std::size_t split = Name.find('_');
    if (split == std::string::npos || Name.find('_', split + 1) != std::string::npos)
        return -1;
    int channel = -1;
    return ParseInt(Name.substr(split + 1), channel) ? channel : -1;
}

int TPlatformLight::ChannelOfCode(const std::string& Code) const {
    const std::string wanted = Upper(Code);
    int channel = -1;
    for (const auto& [lineChannel, code] : SectionMap)
        if (Upper(code) == wanted)
            channel = lineChannel;
    return channel;
}

void TPlatformRXLight::FillSections() {
    TPlatformLight::FillSections();
    AddSections({{1, "BLF"}, {2, "BRF"}, {3, "BLB"}, {4, "BRB"}, {5, "BC"}, {7, "TL"}, {8, "TR"}});
}

// The K's lights sit where the RX's do.
void TPlatformKLight::FillSections() {
    TPlatformRXLight::FillSections();
}

void TPlatformRX2Light::FillSections() {
    TPlatformLight::FillSections();
    AddSections({{1, "TB"},
                 {2, "TC"},
                 {3, "BLF"},
                 {4, "BB"},
                 {5, "BC"},
                 {7, "BRF"},
                 {8, "TT"},
                 {9, "BL"},
                 {6, "BR"}});
}

void TPlatformSPINELMiniLight::FillSections() {
    TPlatformLight::FillSections();
    AddSections({{1, "FL"}, {2, "FR"}, {4, "BB"}});
}

void TPlatformVornLumioLight::FillSections() {
    TPlatformLight::FillSections();
    AddSections({{1, "FR"}, {2, "BR"}, {3, "FL"}, {4, "BL"}, {5, "BC"}});
}

void TPlatformGRANDOLight::FillSections() {
    TPlatformLight::FillSections();
    AddSections({{5, "BF"}, {4, "BB"}, {1, "L1"}, {2, "R1"}, {7, "L2"}, {8, "TL"}, {3, "TC"}});
}

void TPlatformGRANDO3Light::FillSections() {
    TPlatformLight::FillSections();
    AddSections({{5, "BF"}, {4, "BB"}, {1, "L1"}, {2, "R1"}, {8, "TL"}, {6, "TR"}, {116, "SH"}});
}

void TPlatformDUETTOLight::FillSections() {
    TPlatformLight::FillSections();
    AddSections({{5, "BC"}, {4, "BB"}, {1, "L1"}, {2, "R1"}});
}

void TPlatformShadowLight::FillSections() {
    TPlatformLight::FillSections();
    AddSections({{116, "SH"}});
}
