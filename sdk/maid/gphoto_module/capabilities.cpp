// The Nikon module's capabilities, read from and written to the body's libgphoto2 settings: the value
// lists, shooting mode and battery, live view and its frames, lens drive and autofocus, capture and
// the transfer of a picture through the program's data procedure.
#include "gphoto_module/module.h"

#include "gphoto/jpeg_size.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace nikongp {

using namespace maid;

namespace {

constexpr auto kAnswerWait = std::chrono::milliseconds(1500);
constexpr uint32_t kBufferNotReady = 129;

// A value list: the names the program shows with the body's own value names behind them.
struct Choices {
    std::string setting;
    std::vector<std::string> shown;
    std::vector<std::string> body;
    uint32_t current = 0;
};

// libgphoto2's white-balance names and the module's names for them.
const std::pair<const char*, const char*> kWhiteBalances[] = {
    {"Automatic", "Auto"},  {"Tungsten", "Incandescent"}, {"Fluorescent", "Fluorescent"}, {"Daylight", "Sunny"},
    {"Flash", "Flash"},     {"Shade", "Shade"},           {"Cloudy", "Cloudy"},           {"Color Temperature", "Color Temperature"},
    {"Preset", "Preset 1"},
};

// The shift capability of each white-balance mode and the body's bias setting behind it.
const std::pair<uint32_t, const char*> kShiftSettings[] = {
    {cap::WhiteBalanceShiftAuto, "autowhitebias"}, {0x811A, "tungstenwhitebias"},
    {0x811B, "flourescentwhitebias"},              {0x811C, "daylightwhitebias"},
    {0x811D, "flashwhitebias"},                    {0x811E, "shadewhitebias"},
    {cap::WhiteBalanceShiftCloudy, "cloudywhitebias"},
};

// libgphoto2's exposure programs and the module's shooting-mode codes.
const std::pair<const char*, int32_t> kShootingModes[] = {
    {"M", 22},          {"P", 19},         {"A", 21},           {"S", 20},         {"Auto", 23},
    {"Automatic (No Flash)", 24}, {"Portrait", 13}, {"Landscape", 14}, {"Macro", 17}, {"Sports", 16},
    {"Night Portrait", 18}, {"Night Landscape", 0}, {"Children", 15},
};

// "0.0167s" as the program shows a shutter speed: "1/60"; "2.0000s" gives "2\"".
std::string ShutterText(const std::string& seconds)
{
    char* end = nullptr;
    const double s = std::strtod(seconds.c_str(), &end);
    if (end == seconds.c_str() || s <= 0)
        return seconds;
    char text[32];
    if (s < 0.3)
        std::snprintf(text, sizeof text, "1/%.0f", 1.0 / s);
    else
        std::snprintf(text, sizeof text, "%g\"", s);
    return text;
}

const gphoto::DevicePtr& Device(const Node& node)
{
    static const gphoto::DevicePtr none;
    Source* source = SourceOf(node);
    return source && !source->gone ? source->device : none;
}

std::optional<gphoto::Setting> SettingOf(const Node& node, const char* name)
{
    const gphoto::DevicePtr& device = Device(node);
    return device ? device->Find(name) : std::nullopt;
}

std::optional<Choices> ListOf(const Node& node, uint32_t capability)
{
    static const std::pair<uint32_t, std::vector<const char*>> kSettings[] = {
        {cap::ImageQuality, {"imagequality"}},           {cap::ImageSize, {"imagesize"}},
        {cap::ShutterSpeed, {"shutterspeed2", "shutterspeed"}}, {cap::Aperture, {"f-number"}},
        {cap::IsoSpeed, {"iso"}},                        {cap::WhiteBalanceMode, {"whitebalance"}},
    };
    for (const auto& [id, names] : kSettings) {
        if (id != capability)
            continue;
        for (const char* name : names) {
            const std::optional<gphoto::Setting> s = SettingOf(node, name);
            if (!s || s->choices.empty())
                continue;
            Choices list;
            list.setting = name;
            for (const std::string& choice : s->choices) {
                std::string shown = choice;
                if (capability == cap::Aperture && shown.rfind("f/", 0) == 0)
                    shown = shown.substr(2);
                if (std::strcmp(name, "shutterspeed") == 0)
                    shown = ShutterText(shown);
                if (capability == cap::WhiteBalanceMode) {
                    shown.clear();
                    for (const auto& [body, module] : kWhiteBalances) {
                        if (choice == body)
                            shown = module;
                    }
                    if (shown.empty())
                        continue;  // a mode the program has no shift for
                }
                if (choice == s->text)
                    list.current = static_cast<uint32_t>(list.shown.size());
                list.shown.push_back(shown);
                list.body.push_back(choice);
            }
            return list;
        }
    }
    return std::nullopt;
}

std::vector<uint8_t> Packed(const std::vector<std::string>& texts)
{
    std::vector<uint8_t> bytes;
    for (const std::string& text : texts) {
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
    }
    return bytes;
}

const char* ShiftSettingOf(uint32_t capability)
{
    for (const auto& [id, name] : kShiftSettings) {
        if (id == capability)
            return name;
    }
    return nullptr;
}

void PutBigEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    bytes[at] = static_cast<uint8_t>(value >> 8);
    bytes[at + 1] = static_cast<uint8_t>(value);
}

// The frame as the module's family hands it out: its header, then the JPEG.
std::vector<uint8_t> Frame(const Source& source, std::vector<uint8_t> jpeg)
{
    int width = 0;
    int height = 0;
    gphoto::JpegSize(jpeg, width, height);
    static const double kZoom[] = {1, 1.5, 2, 3, 4, 6};
    const double zoom = kZoom[std::min<uint32_t>(source.zoomIndex, 5)];
    const uint32_t areaWidth = static_cast<uint32_t>(width / zoom);
    const uint32_t areaHeight = static_cast<uint32_t>(height / zoom);
    const uint32_t cx = source.zoomCentre.x > 0 ? static_cast<uint32_t>(source.zoomCentre.x) : width / 2;
    const uint32_t cy = source.zoomCentre.y > 0 ? static_cast<uint32_t>(source.zoomCentre.y) : height / 2;
    std::vector<uint8_t> frame(kFrameHeaderSize, 0);
    PutBigEndian(frame, kFrameValueOffset, static_cast<uint32_t>(width));
    PutBigEndian(frame, kFrameValueOffset + 2, static_cast<uint32_t>(height));
    PutBigEndian(frame, kFrameValueOffset + 12, areaWidth);
    PutBigEndian(frame, kFrameValueOffset + 14, areaHeight);
    PutBigEndian(frame, kFrameValueOffset + 16, cx);
    PutBigEndian(frame, kFrameValueOffset + 18, cy);
    frame.insert(frame.end(), jpeg.begin(), jpeg.end());
    return frame;
}

int32_t Write(const Node& node, const std::string& setting, const std::string& value)
{
    const gphoto::DevicePtr& device = Device(node);
    if (!device)
        return result::CameraNotFound;
    return ResultOf(device->Set(setting, value, kAnswerWait), result::UnexpectedError);
}

int32_t Write(const Node& node, const std::string& setting, float value)
{
    const gphoto::DevicePtr& device = Device(node);
    if (!device)
        return result::CameraNotFound;
    return ResultOf(device->Set(setting, value, kAnswerWait), result::UnexpectedError);
}

int32_t SetLiveView(Node& node, uint32_t on)
{
    Source* source = SourceOf(node);
    if (!source || source->gone)
        return result::CameraNotFound;
    if (on > 1)
        return result::ValueOutOfBounds;
    if (SettingOf(node, "viewfinder")) {
        if (const int32_t e = Write(node, "viewfinder", on ? 1.0f : 0.0f))
            return e;
    }
    source->liveView = on == 1;
    source->frame.clear();
    source->device->WantPreview(source->liveView);
    return result::Ok;
}

int32_t GetUnsigned(Node& node, uint32_t capability, uint32_t& value)
{
    Source* source = SourceOf(node);
    switch (capability) {
    case cap::DataTypes:
        value = datatypes::Image;
        return result::Ok;
    case cap::LiveViewStatus:
        value = source && source->liveView ? 1 : 0;
        return result::Ok;
    case cap::LiveViewProhibited:
    case cap::AutofocusStatus:
        value = 0;
        return result::Ok;
    case cap::Autofocus: {
        const std::optional<gphoto::Setting> mode = SettingOf(node, "focusmode");
        value = mode && mode->text == "Manual" ? 18 : 1;  // 18: manual focus, nothing to start
        return result::Ok;
    }
    case cap::FocusDriveDirection:
        value = 0;
        return result::Ok;
    default:
        return result::NotSupported;
    }
}

int32_t SetUnsigned(Node& node, uint32_t capability, uint32_t value)
{
    Source* source = SourceOf(node);
    switch (capability) {
    case cap::LiveViewStatus:
        return SetLiveView(node, value);
    case cap::Autofocus:
        // 0 starts the autofocus; stopping it needs nothing of the body.
        return value == 0 ? Write(node, "autofocusdrive", 1.0f) : value == 1 ? result::Ok : result::ValueOutOfBounds;
    case cap::FocusDriveDirection: {
        if (!source || !source->liveView)
            return result::NotLiveView;
        if (value > 1)
            return result::ValueOutOfBounds;
        const float amount = static_cast<float>(std::max<uint32_t>(1, source->driveAmount));
        return Write(node, "manualfocusdrive", value == 1 ? amount : -amount);
    }
    default:
        return result::NotSupported;
    }
}

MaidRange ShiftRange(const Node& node, uint32_t capability)
{
    MaidRange range{};
    range.lower = 0;
    range.upper = kShiftGrid * kShiftGrid - 1;
    range.steps = kShiftGrid * kShiftGrid;
    const std::optional<gphoto::Setting> bias = SettingOf(node, ShiftSettingOf(capability));
    const Source* source = SourceOf(node);
    uint32_t along = kShiftGrid / 2;
    if (bias && bias->max > bias->min)
        along = static_cast<uint32_t>(std::lround((bias->number - bias->min) * (kShiftGrid - 1) / (bias->max - bias->min)));
    range.valueIndex = (source ? source->shiftGreen : kShiftGrid / 2) * kShiftGrid + along;
    range.defaultIndex = kShiftGrid * kShiftGrid / 2;
    return range;
}

std::vector<CapDef> CapsOf(const Node& node)
{
    constexpr uint32_t get = op::Get;
    constexpr uint32_t set = op::Set;
    std::vector<CapDef> caps = {{cap::Name, captype::String, get}};
    switch (node.type) {
    case object::Module:
        caps.push_back({cap::EventProc, captype::Callback, set});
        return caps;
    case object::Item:
        caps.push_back({cap::EventProc, captype::Callback, set});
        caps.push_back({cap::DataTypes, captype::Unsigned, get});
        return caps;
    case object::Data:
        caps.push_back({cap::DataProc, captype::Callback, set});
        caps.push_back({cap::Acquire, captype::Process, op::Start});
        return caps;
    default:
        break;
    }
    caps.push_back({cap::EventProc, captype::Callback, set});
    caps.push_back({cap::Capture, captype::Process, op::Start});
    for (uint32_t list : {cap::ImageQuality, cap::ImageSize, cap::ShutterSpeed, cap::Aperture, cap::IsoSpeed,
                          cap::WhiteBalanceMode}) {
        if (ListOf(node, list))
            caps.push_back({list, captype::Enum, get | set | op::GetArray});
    }
    if (const std::optional<gphoto::Setting> program = SettingOf(node, "expprogram")) {
        for (const auto& [name, code] : kShootingModes) {
            if (program->text == name)
                caps.push_back({cap::ShootingMode, captype::Integer, get});
        }
    }
    if (SettingOf(node, "batterylevel"))
        caps.push_back({cap::BatteryLevel, captype::Integer, get});
    for (const auto& [id, name] : kShiftSettings) {
        if (SettingOf(node, name))
            caps.push_back({id, captype::Range, get | set});
    }
    caps.push_back({cap::AutofocusStatus, captype::Unsigned, get});
    if (SettingOf(node, "viewfinder")) {
        caps.push_back({cap::LiveViewStatus, captype::Unsigned, get | set});
        caps.push_back({cap::LiveViewProhibited, captype::Unsigned, get});
        caps.push_back({cap::LiveViewImage, captype::Array, get | op::GetArray});
        caps.push_back({cap::LiveViewZoomRate, captype::Enum, get | set | op::GetArray});
        caps.push_back({cap::LiveViewZoomCentre, captype::Point, get | set});
    }
    if (SettingOf(node, "manualfocusdrive")) {
        caps.push_back({cap::FocusDriveAmount, captype::Range, get | set});
        caps.push_back({cap::FocusDriveDirection, captype::Unsigned, get | set});
    }
    if (SettingOf(node, "autofocusdrive"))
        caps.push_back({cap::Autofocus, captype::Unsigned, get | set});
    return caps;
}

int32_t GetCapability(Node& node, const CapDef& def, uint32_t dataType, intptr_t data)
{
    if (!data)
        return result::UnexpectedError;
    Source* source = SourceOf(node);
    switch (def.type) {
    case captype::String: {
        if (dataType != type::StringPtr)
            return result::UnexpectedDataType;
        std::string text = kModuleName;
        if (node.type == object::Source && source)
            text = source->device->Model();
        else if (const Shot* shot = ShotOf(node))
            text = shot->name;
        std::snprintf(reinterpret_cast<MaidString*>(data)->text, sizeof(MaidString::text), "%s", text.c_str());
        return result::Ok;
    }
    case captype::Unsigned: {
        if (dataType != type::UnsignedPtr)
            return result::UnexpectedDataType;
        return GetUnsigned(node, def.id, *reinterpret_cast<uint32_t*>(data));
    }
    case captype::Integer: {
        if (dataType != type::IntegerPtr)
            return result::UnexpectedDataType;
        auto* value = reinterpret_cast<int32_t*>(data);
        if (def.id == cap::BatteryLevel) {
            const std::optional<gphoto::Setting> s = SettingOf(node, "batterylevel");
            *value = s ? std::atoi(s->text.c_str()) : 0;
            return result::Ok;
        }
        const std::optional<gphoto::Setting> program = SettingOf(node, "expprogram");
        for (const auto& [name, code] : kShootingModes) {
            if (program && program->text == name) {
                *value = code;
                return result::Ok;
            }
        }
        return result::NotSupported;
    }
    case captype::Enum: {
        if (dataType != type::EnumPtr)
            return result::UnexpectedDataType;
        auto* target = reinterpret_cast<MaidEnum*>(data);
        if (def.id == cap::LiveViewZoomRate) {
            target->type = enumtype::Unsigned;
            target->count = 6;
            target->value = source ? source->zoomIndex : 0;
            target->defaultValue = 0;
            target->bytesPerElement = 4;
            return result::Ok;
        }
        const std::optional<Choices> list = ListOf(node, def.id);
        if (!list)
            return result::NotSupported;
        target->type = enumtype::PackedString;
        target->count = static_cast<uint32_t>(Packed(list->shown).size());
        target->value = list->current;
        target->defaultValue = 0;
        target->bytesPerElement = 1;
        return result::Ok;
    }
    case captype::Range: {
        if (dataType != type::RangePtr)
            return result::UnexpectedDataType;
        auto* range = reinterpret_cast<MaidRange*>(data);
        if (def.id == cap::FocusDriveAmount) {
            *range = MaidRange{};
            range->upper = 32767;
            range->steps = 32768;
            range->valueIndex = source ? source->driveAmount : 0;
            return result::Ok;
        }
        *range = ShiftRange(node, def.id);
        return result::Ok;
    }
    case captype::Point:
        if (dataType != type::PointPtr)
            return result::UnexpectedDataType;
        *reinterpret_cast<MaidPoint*>(data) = source ? source->zoomCentre : MaidPoint{};
        return result::Ok;
    case captype::Array: {
        if (dataType != type::ArrayPtr)
            return result::UnexpectedDataType;
        if (!source || !source->liveView)
            return result::NotLiveView;
        if (std::optional<std::vector<uint8_t>> jpeg = source->device->TakePreview())
            source->frame = Frame(*source, std::move(*jpeg));
        if (source->frame.empty())
            return kBufferNotReady;
        auto* target = reinterpret_cast<MaidArray*>(data);
        target->type = 0;
        target->count = static_cast<uint32_t>(source->frame.size());
        target->bytesPerElement = 1;
        return result::Ok;
    }
    default:
        return result::NotSupported;
    }
}

int32_t GetCapabilityArray(Node& node, const CapDef& def, uint32_t dataType, intptr_t data)
{
    if (!data)
        return result::UnexpectedError;
    Source* source = SourceOf(node);
    if (def.type == captype::Array) {
        if (dataType != type::ArrayPtr)
            return result::UnexpectedDataType;
        auto* target = reinterpret_cast<MaidArray*>(data);
        if (!source || source->frame.empty())
            return kBufferNotReady;
        if (!target->data || size_t(target->count) * target->bytesPerElement < source->frame.size())
            return result::BufferSize;
        std::memcpy(target->data, source->frame.data(), source->frame.size());
        return result::Ok;
    }
    if (def.type != captype::Enum || dataType != type::EnumPtr)
        return result::UnexpectedDataType;
    auto* target = reinterpret_cast<MaidEnum*>(data);
    std::vector<uint8_t> elements;
    if (def.id == cap::LiveViewZoomRate) {
        for (uint32_t v = 0; v < 6; ++v) {
            for (int i = 0; i < 4; ++i)
                elements.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
    } else if (const std::optional<Choices> list = ListOf(node, def.id)) {
        elements = Packed(list->shown);
    } else {
        return result::NotSupported;
    }
    const size_t bytesPerElement = def.id == cap::LiveViewZoomRate ? 4 : 1;
    if (!target->data || target->bytesPerElement != bytesPerElement ||
        size_t(target->count) * target->bytesPerElement < elements.size())
        return result::BufferSize;
    std::memcpy(target->data, elements.data(), elements.size());
    return result::Ok;
}

int32_t SetCapability(Node& node, const CapDef& def, uint32_t dataType, intptr_t data)
{
    Source* source = SourceOf(node);
    switch (def.type) {
    case captype::Unsigned:
        if (dataType != type::Unsigned)
            return result::UnexpectedDataType;
        return SetUnsigned(node, def.id, static_cast<uint32_t>(data));
    case captype::Enum: {
        if (dataType != type::EnumPtr)
            return result::UnexpectedDataType;
        if (!data)
            return result::UnexpectedError;
        const uint32_t index = reinterpret_cast<const MaidEnum*>(data)->value;
        if (def.id == cap::LiveViewZoomRate) {
            if (index > 5 || !source)
                return result::ValueOutOfBounds;
            source->zoomIndex = index;
            return result::Ok;
        }
        const std::optional<Choices> list = ListOf(node, def.id);
        if (!list)
            return result::NotSupported;
        if (index >= list->body.size())
            return result::ValueOutOfBounds;
        return Write(node, list->setting, list->body[index]);
    }
    case captype::Range: {
        if (dataType != type::RangePtr)
            return result::UnexpectedDataType;
        if (!data || !source)
            return result::UnexpectedError;
        const MaidRange& given = *reinterpret_cast<const MaidRange*>(data);
        if (def.id == cap::FocusDriveAmount) {
            if (given.valueIndex > 32767)
                return result::ValueOutOfBounds;
            source->driveAmount = given.valueIndex;
            return result::Ok;
        }
        if (given.valueIndex >= kShiftGrid * kShiftGrid)
            return result::ValueOutOfBounds;
        const std::optional<gphoto::Setting> bias = SettingOf(node, ShiftSettingOf(def.id));
        if (!bias)
            return result::NotSupported;
        const float along = static_cast<float>(given.valueIndex % kShiftGrid);
        const float value = bias->min + along * (bias->max - bias->min) / (kShiftGrid - 1);
        const int32_t e = Write(node, ShiftSettingOf(def.id), std::round(value));
        if (e == result::Ok)
            source->shiftGreen = given.valueIndex / kShiftGrid;
        return e;
    }
    case captype::Point:
        if (dataType != type::PointPtr)
            return result::UnexpectedDataType;
        if (!data || !source)
            return result::UnexpectedError;
        source->zoomCentre = *reinterpret_cast<const MaidPoint*>(data);
        return result::Ok;
    default:
        return result::NotSupported;
    }
}

int32_t StartCapability(Node& node, const CapDef& def, const Call& call, bool& deferred)
{
    Work job;
    job.node = node.ref;
    job.source = node.source;
    job.call = call;
    if (def.id == cap::Acquire) {
        if (!node.dataProc.proc)
            return result::NoDataProc;
        if (!ShotOf(node))
            return result::UnexpectedError;
        job.kind = Work::Kind::Acquire;
    } else {
        const gphoto::DevicePtr& device = Device(node);
        if (!device)
            return result::CameraNotFound;
        if (const int32_t e = ResultOf(device->Capture(), result::CaptureFailure))
            return e;
        job.kind = Work::Kind::Capture;
    }
    State().work.Start(job);
    deferred = true;
    return result::Pending;
}

}  // namespace

const maidcore::CapabilityTable& Capabilities()
{
    static const maidcore::CapabilityTable table{CapsOf, StartCapability, SetCapability, GetCapability,
                                                 GetCapabilityArray};
    return table;
}

}  // namespace nikongp
