#include "platform/platform_protocol.h"

#include <cstdio>
#include <cstdlib>

namespace {

struct CodeEntry {
    std::uint8_t Code;
    int Value;
};

constexpr CodeEntry kSteps[] = {{0x6C, 2},   {0xB1, 4},   {0xB2, 8},   {0x60, 15},  {0xB4, 16},
                                {0x63, 30},  {0xB7, 32},  {0x64, 60},  {0xB8, 64},  {0x67, 90},
                                {0xC7, 120}, {0xBA, 128}, {0xC8, 180}, {0xCB, 240}, {0x6B, 360}};
constexpr CodeEntry kAngles[] = {{0xA0, 360}, {0xA1, 240}, {0xA2, 180}, {0xA3, 120},
                                 {0xA4, 90},  {0xA7, 30},  {0xA8, 60}};

template <std::size_t N> int Lookup(const CodeEntry (&table)[N], std::uint8_t code) {
    for (const CodeEntry& entry : table)
        if (entry.Code == code)
            return entry.Value;
    return -1;
}

} // namespace

bool IsPlatformTypeCode(std::uint8_t code) {
    switch (code) {
    case PlatformType::RX:
    case PlatformType::GRANDO2:
    case PlatformType::K:
    case PlatformType::GRANDO:
    case PlatformType::SPINEL:
    case PlatformType::RX2:
    case PlatformType::K2:
    case PlatformType::GRANDORX90v2:
    case PlatformType::VornLumio:
    case PlatformType::SPINELMini:
    case PlatformType::DUETTO:
    case PlatformType::GRANDO3:
    case PlatformType::Boomtrak:
        return true;
    default:
        return false;
    }
}

void StoreFunctionInfo(TPlatformFunctionsInfo& info, const TPlatformBuffer& frame) {
    const std::uint8_t code = frame[1];
    const std::uint8_t d1 = frame[2];
    const std::uint8_t d2 = frame[3];
    if (IsPlatformTypeCode(code)) {
        info.PlatformType = code;
        info.PlatformTypeData = d1;
        return;
    }
    switch (code) {
    case PlatformCode::InfoLightFunction: {
        info.LightFunction = d1;
        constexpr int kDimmingSteps[] = {0, 20, 10, 1};
        if (d2 < 4)
            info.DimmingStep = kDimmingSteps[d2];
        break;
    }
    case PlatformCode::InfoFlag1E:
        info.Flag1E = true;
        break;
    case PlatformCode::InfoStepAngles:
        info.StepAnglesSelectable = true;
        break;
    case PlatformCode::InfoStandby:
        info.Standby = true;
        break;
    case PlatformCode::InfoShadowLight:
        info.ShadowLight = true;
        break;
    case PlatformCode::InfoExtendedFunction:
        info.ExtendedFunction = true;
        break;
    case PlatformCode::InfoLaserCentering:
        info.LaserCentering = true;
        break;
    case PlatformCode::InfoExtendedValue:
        info.ExtendedFunctionValue = d1;
        break;
    default:
        break;
    }
}

TPlatformCommandRecord BuildCommandRecord(std::uint8_t command, std::uint8_t p1, std::uint8_t p2,
                                          std::uint8_t p3, std::uint8_t p4) {
    return {command, p1, p2, p3, p4};
}

TPlatformBuffer FrameBuffer(const TPlatformCommandRecord& record, bool newCommunication) {
    if (!newCommunication)
        return record;
    return {PlatformCode::Lead, record[0], record[1], record[2], record[3]};
}

std::vector<std::uint8_t> WireFrame(const TPlatformCommandRecord& record, bool newCommunication) {
    const TPlatformBuffer buffer = FrameBuffer(record, newCommunication);
    if (!newCommunication)
        return {buffer[0]};
    return {buffer.begin(), buffer.end()};
}

std::uint16_t EncodeRotation(int tenths) {
    return static_cast<std::uint16_t>(tenths >= 0 ? tenths : 3600 + std::abs(tenths));
}

std::uint8_t LowByte(int value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

std::uint8_t HighByte(int value) {
    return static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

std::uint8_t ReplyCode(const TPlatformBuffer& buffer, bool newCommunication) {
    return newCommunication ? buffer[1] : buffer[0];
}

int ReplyValue16(const TPlatformBuffer& buffer) {
    return buffer[2] + 256 * buffer[3];
}

std::string ByteToHex(std::uint8_t value) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

std::string BufferToHex(const TPlatformBuffer& buffer) {
    std::string text;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        if (i)
            text += ',';
        text += ByteToHex(buffer[i]);
    }
    return text;
}

int StepsOfCode(std::uint8_t code) {
    return Lookup(kSteps, code);
}

int WorkAngleOfCode(std::uint8_t code) {
    return Lookup(kAngles, code);
}

const std::vector<std::pair<std::string, std::uint8_t>>& PlatformCodeNames() {
    static const std::vector<std::pair<std::string, std::uint8_t>> names = [] {
        std::vector<std::pair<std::string, std::uint8_t>> list;
        for (const CodeEntry& entry : kSteps)
            list.emplace_back("PLATFORM_STEPS_" + std::to_string(entry.Value), entry.Code);
        for (const CodeEntry& entry : kAngles)
            list.emplace_back("PLATFORM_ANGLE_" + std::to_string(entry.Value), entry.Code);
        return list;
    }();
    return names;
}

int LightChannelOfReply(std::uint8_t code) {
    if (code >= 0x01 && code <= 0x09)
        return code;
    if (code >= 0xC1 && code <= 0xC6)
        return code - 0xC0;
    if (code >= 0xD7 && code <= 0xD9)
        return code - 0xD0;
    if (code == PlatformCode::ShadowLight)
        return 116;
    return -1;
}
