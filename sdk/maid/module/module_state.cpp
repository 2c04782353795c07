// Inside the simulated camera module: its cameras, their capabilities and what they deliver.
#include "module/module_state.h"

#include "module/module_exposure.h"
#include "simbody/studio.h"
#include "simbody/test_picture.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace maidsim {

using namespace maid;

namespace {

Enum Strings(std::vector<std::string> texts, uint32_t current)
{
    Enum e;
    e.type = enumtype::PackedString;
    e.texts = std::move(texts);
    e.current = current;
    return e;
}

Enum Unsigneds(std::vector<uint32_t> values, uint32_t current)
{
    Enum e;
    e.type = enumtype::Unsigned;
    e.values = std::move(values);
    e.current = current;
    return e;
}

MaidRange Grid(uint32_t steps, uint32_t index)
{
    MaidRange r{};
    r.lower = 0;
    r.upper = steps - 1;
    r.steps = steps;
    r.valueIndex = index;
    r.defaultIndex = index;
    r.value = index;
    r.defaultValue = index;
    return r;
}

const uint32_t kShiftCapabilities[] = {
    cap::WhiteBalanceShiftAuto, 0x811A, 0x811B, 0x811C, 0x811D, 0x811E, cap::WhiteBalanceShiftCloudy,
    cap::WhiteBalanceShiftColorTemperature, cap::WhiteBalanceShiftPreset1, 0x8250, 0x8251, 0x8252,
    cap::WhiteBalanceShiftPreset5, cap::WhiteBalanceShiftPreset6,
};

void SetUpCamera(Camera& camera, const Family& family)
{
    const CameraConfig& c = camera.config;
    auto& u = camera.unsignedValues;
    u[cap::LiveViewStatus] = 0;
    u[cap::LiveViewProhibited] = c.liveViewProhibited;
    u[cap::Autofocus] = c.manualFocus ? 18 : 1;
    u[cap::AutofocusStatus] = 0;
    u[cap::DeviceKind] = 1;
    u[cap::FocusDriveDirection] = 0;
    u[cap::MovieRecording] = 0;
    u[cap::MovieCardStatus] = c.movieCardStatus;
    u[cap::PreCapture] = 0;
    u[cap::SpotWhiteBalance] = 0;
    camera.integers[cap::ShootingMode] = c.shootingMode;
    camera.integers[cap::BatteryLevel] = c.batteryLevel;

    auto& e = camera.enums;
    e[cap::ImageQuality] = Strings({"JPEG Basic", "JPEG Normal", "JPEG Fine", "RAW", "RAW + JPEG Fine"}, 2);
    e[cap::ImageSize] = Strings({"Large", "Medium", "Small"}, 0);
    e[cap::ShutterSpeed] = Strings({"1/4000", "1/2000", "1/1000", "1/500", "1/250", "1/125", "1/60", "1/30", "1/15",
                                    "1/8", "1/4", "1/2", "1\""},
                                   6);
    e[cap::Aperture] = Strings({"2.8", "4", "5.6", "8", "11", "16", "22"}, 4);
    e[cap::IsoSpeed] = Strings({"100", "200", "400", "800", "1600", "3200", "6400"}, 0);
    e[cap::WhiteBalanceMode] = Strings({"Auto", "Incandescent", "Fluorescent", "Sunny", "Flash", "Shade", "Cloudy",
                                        "Color Temperature", "Preset 1", "Preset 2", "Preset 3", "Preset 4",
                                        "Preset 5", "Preset 6", "Natural Light Auto"},
                                       0);
    e[cap::LiveViewZoomRate] = Unsigneds({0, 1, 2, 3, 4, 5}, 0);
    e[cap::LiveViewSelector] = Unsigneds({0, 1}, 1);

    const uint32_t steps = static_cast<uint32_t>(family.gridWidth * family.gridHeight);
    const uint32_t centre = static_cast<uint32_t>((family.gridHeight / 2) * family.gridWidth + family.gridWidth / 2);
    for (uint32_t id : kShiftCapabilities)
        camera.ranges[id] = Grid(steps, centre);
    camera.ranges[cap::FocusDriveAmount] = Grid(32768, 0);
    camera.zoomCentre = {c.sensorWidth / 2, c.sensorHeight / 2};
}

void PutBigEndian16(std::vector<uint8_t>& bytes, size_t at, int value)
{
    bytes[at] = static_cast<uint8_t>((value >> 8) & 0xFF);
    bytes[at + 1] = static_cast<uint8_t>(value & 0xFF);
}

const int kZoomDivisors[] = {1, 2, 3, 4, 6, 8};

}  // namespace

uint32_t Enum::Choices() const
{
    return static_cast<uint32_t>(type == enumtype::PackedString ? texts.size() : values.size());
}

uint16_t Enum::BytesPerElement() const
{
    return type == enumtype::PackedString ? 1 : 4;
}

std::vector<uint8_t> Enum::Elements() const
{
    std::vector<uint8_t> bytes;
    if (type == enumtype::PackedString) {
        for (const std::string& text : texts)
            bytes.insert(bytes.end(), text.c_str(), text.c_str() + text.size() + 1);
    } else {
        bytes.resize(values.size() * sizeof(uint32_t));
        std::memcpy(bytes.data(), values.data(), bytes.size());
    }
    return bytes;
}

uint32_t Enum::Count() const
{
    return static_cast<uint32_t>(Elements().size() / BytesPerElement());
}

bool Camera::LiveView() const
{
    return unsignedValues.at(cap::LiveViewStatus) == 1;
}

Module& State()
{
    static Module module;
    return module;
}

Family FamilyOf(const std::string& moduleName)
{
    std::string upper = moduleName;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char ch) { return std::toupper(ch); });
    int number = 0;
    char rest[16] = {};
    Family family;
    if (std::sscanf(upper.c_str(), "TYPE%4d %15s", &number, rest) != 2 || std::strcmp(rest, "MODULE") != 0)
        return family;
    if (number == 13) {
        family.valueOffset = 8;
    } else if (number >= 4 && number <= 7) {
        family.valueOffset = 4;
    } else if (number == 3) {
        family.headerSize = 128;
        family.valueOffset = 4;
    } else if (number == 1 || number == 2) {
        family.headerSize = 64;
        family.valueOffset = 4;
    }
    // These families shift white balance in half steps on one axis and quarter steps on the other.
    if (number >= 13 && number <= 22) {
        family.gridWidth = 25;
        family.gridHeight = 49;
    }
    return family;
}

void ResetModule(const std::string& name)
{
    Module& m = State();
    m = Module{};
    m.name = name;
    m.family = FamilyOf(name);
}

uint32_t AddCamera(const CameraConfig& config)
{
    Module& m = State();
    auto camera = std::make_shared<Camera>();
    camera->id = m.nextCamera++;
    camera->config = config;
    SetUpCamera(*camera, m.family);
    m.cameras[camera->id] = camera;
    return camera->id;
}

void RemoveCamera(uint32_t id)
{
    Module& m = State();
    Camera* camera = FindCamera(id);
    if (!camera || !camera->attached)
        return;
    camera->attached = false;
    camera->recordingNode = 0;
    camera->recorder.reset();
    for (const auto& [ref, node] : m.tree) {
        auto reported = m.announced.find(ref);
        if (node.type == object::Module && reported != m.announced.end() && reported->second.count(id))
            m.events.Post(ref, event::RemoveChild, static_cast<intptr_t>(id));
    }
}

Camera* FindCamera(uint32_t id)
{
    Module& m = State();
    auto found = m.cameras.find(id);
    return found == m.cameras.end() ? nullptr : found->second.get();
}

Camera* CameraOfNode(const Node& node)
{
    return node.source ? FindCamera(node.source) : nullptr;
}

Shot* ShotOfNode(const Node& node)
{
    Camera* camera = CameraOfNode(node);
    if (!camera || !node.shot)
        return nullptr;
    auto found = camera->waiting.find(node.shot);
    return found == camera->waiting.end() ? nullptr : &found->second;
}

std::vector<uint32_t> Module::Sources() const
{
    std::vector<uint32_t> ids;
    for (const auto& [id, camera] : cameras) {
        if (camera->attached)
            ids.push_back(id);
    }
    return ids;
}

std::vector<uint32_t> Module::Shots(uint32_t source) const
{
    std::vector<uint32_t> ids;
    if (const Camera* camera = FindCamera(source)) {
        for (const auto& [id, shot] : camera->waiting)
            ids.push_back(id);
    }
    return ids;
}

std::optional<uint32_t> Module::DataTypeOf(const Node& item) const
{
    const Shot* shot = ShotOfNode(item);
    if (!shot)
        return std::nullopt;
    return shot->video ? datatypes::Video : datatypes::Image;
}

bool Module::Announce(Node& module, uint32_t source)
{
    return announced[module.ref].insert(source).second;
}

std::vector<CapDef> CapsOf(const Node& node)
{
    namespace t = captype;
    const uint32_t get = op::Get;
    const uint32_t set = op::Set;
    const uint32_t getSet = op::Get | op::Set;
    const uint32_t list = op::Get | op::Set | op::GetArray;
    std::vector<CapDef> caps{{cap::EventProc, t::Callback, set}, {cap::Name, t::String, get}};
    const Camera* camera = CameraOfNode(node);
    switch (node.type) {
    case object::Source: {
        caps.insert(caps.end(), {
                                    {cap::Capture, t::Process, op::Start},
                                    {cap::ShootingMode, t::Integer, get},
                                    {cap::BatteryLevel, t::Integer, get},
                                    {cap::AutofocusStatus, t::Unsigned, get},
                                    {cap::DeviceKind, t::Unsigned, get},
                                    {cap::ImageQuality, t::Enum, list},
                                    {cap::ImageSize, t::Enum, list},
                                    {cap::ShutterSpeed, t::Enum, list},
                                    {cap::Aperture, t::Enum, list},
                                    {cap::IsoSpeed, t::Enum, list},
                                    {cap::WhiteBalanceMode, t::Enum, list},
                                    {cap::LiveViewStatus, t::Unsigned, getSet},
                                    {cap::LiveViewProhibited, t::Unsigned, get},
                                    {cap::MovieRecording, t::Unsigned, set},
                                    {cap::MovieCardStatus, t::Unsigned, get},
                                    {cap::SpotWhiteBalance, t::Unsigned, get},
                                    {cap::LiveViewSelector, t::Enum, list},
                                });
        for (uint32_t id : kShiftCapabilities)
            caps.push_back({id, t::Range, getSet});
        if (camera && camera->config.autofocusCapture)
            caps.push_back({cap::CaptureWithAutofocus, t::Process, op::Start});
        if (camera && camera->config.preCapture)
            caps.push_back({cap::PreCapture, t::Unsigned, getSet});
        if (camera && camera->LiveView()) {
            caps.insert(caps.end(), {
                                        {cap::LiveViewImage, t::Array, op::Get | op::GetArray},
                                        {cap::LiveViewZoomRate, t::Enum, list},
                                        {cap::LiveViewZoomCentre, t::Point, getSet},
                                        {cap::FocusDriveAmount, t::Range, getSet},
                                        {cap::FocusDriveDirection, t::Unsigned, set},
                                        {cap::Autofocus, t::Unsigned, getSet},
                                    });
        }
        break;
    }
    case object::Item:
        caps.push_back({cap::DataTypes, t::Unsigned, get});
        break;
    case object::Data: {
        caps.push_back({cap::DataProc, t::Callback, set});
        const Shot* shot = ShotOfNode(node);
        if (shot && shot->video)
            caps.push_back({cap::MovieTransfer, t::Generic, op::Get | op::GetArray});
        else
            caps.push_back({cap::Acquire, t::Process, op::Start});
        break;
    }
    default:
        break;
    }
    return caps;
}

std::vector<Shot> MakeShots(Camera& camera)
{
    const Enum& quality = camera.enums.at(cap::ImageQuality);
    const std::string& chosen = quality.texts.at(quality.current);
    const bool raw = chosen.rfind("RAW", 0) == 0;
    const bool jpeg = !raw || chosen.find("JPEG") != std::string::npos;
    static const int kSizeShares[] = {4, 3, 2};  // quarters of the full size
    const int share = kSizeShares[std::min<uint32_t>(camera.enums.at(cap::ImageSize).current, 2)];

    std::vector<Shot> shots;
    auto add = [&](bool isRaw) {
        Shot shot;
        const uint32_t number = static_cast<uint32_t>(++camera.shots);
        shot.raw = isRaw;
        shot.id = ((isRaw ? 1u : 5u) << 27) | number;
        char name[32];
        std::snprintf(name, sizeof name, isRaw ? "DSC_%04u.NEF" : "DSC_%04u.JPG", number);
        shot.fileName = name;
        shot.bytes = isRaw ? simbody::MakeTestRaw(camera.config.rawBytes, number)
                           : simbody::TheStudio().PhotographJpeg(ExposureOf(camera),
                                                                 std::max(2, camera.config.pictureWidth * share / 4),
                                                                 std::max(2, camera.config.pictureHeight * share / 4),
                                                                 camera.config.name);
        camera.waiting[shot.id] = shot;
        shots.push_back(shot);
    };
    if (raw)
        add(true);
    if (jpeg)
        add(false);
    return shots;
}

Shot MakeMovie(Camera& camera)
{
    Shot shot;
    const uint32_t number = static_cast<uint32_t>(++camera.shots);
    shot.video = true;
    shot.id = (9u << 27) | number;
    char name[32];
    std::snprintf(name, sizeof name, "DSC_%04u.MOV", number);
    shot.fileName = name;
    if (camera.recorder)
        shot.bytes = camera.recorder->Finish();
    camera.recorder.reset();
    if (shot.bytes.empty())
        shot.bytes = simbody::MakeTestRaw(camera.config.movieBytes, 1000 + number);
    camera.waiting[shot.id] = shot;
    return shot;
}

void ZoomArea(const Camera& camera, int& width, int& height)
{
    const uint32_t rate = std::min<uint32_t>(camera.enums.at(cap::LiveViewZoomRate).current, 5);
    width = camera.config.sensorWidth / kZoomDivisors[rate];
    height = camera.config.sensorHeight / kZoomDivisors[rate];
}

void PlaceZoomCentre(Camera& camera, int x, int y)
{
    int width = 0;
    int height = 0;
    ZoomArea(camera, width, height);
    camera.zoomCentre.x = std::clamp(x, width / 2, camera.config.sensorWidth - width / 2);
    camera.zoomCentre.y = std::clamp(y, height / 2, camera.config.sensorHeight - height / 2);
}

std::vector<uint8_t> MakeFrame(Camera& camera)
{
    const Family& family = State().family;
    std::vector<uint8_t> frame(static_cast<size_t>(family.headerSize));
    int width = 0;
    int height = 0;
    ZoomArea(camera, width, height);
    const size_t at = static_cast<size_t>(family.valueOffset);
    PutBigEndian16(frame, at, camera.config.sensorWidth);
    PutBigEndian16(frame, at + 2, camera.config.sensorHeight);
    PutBigEndian16(frame, at + 12, width);
    PutBigEndian16(frame, at + 14, height);
    PutBigEndian16(frame, at + 16, camera.zoomCentre.x);
    PutBigEndian16(frame, at + 18, camera.zoomCentre.y);
    ++camera.frames;
    const auto jpeg =
        simbody::TheStudio().LiveViewJpeg(ExposureOf(camera), std::max(2, camera.config.liveViewWidth),
                                          std::max(2, camera.config.liveViewHeight));
    frame.insert(frame.end(), jpeg.begin(), jpeg.end());
    return frame;
}

}  // namespace maidsim
