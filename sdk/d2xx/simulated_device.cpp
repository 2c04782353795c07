#include "d2xx/simulated_device.h"

#include "simbody/studio.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <utility>

namespace d2xx {

namespace {

// The device firmware's own code tables of old communication: value -> code.
const std::map<int, std::uint8_t> kOldStepsCodes{
    {2, 0x6C},  {4, 0xB1},  {8, 0xB2},   {15, 0x60},  {16, 0xB4},  {30, 0x63},  {32, 0xB7}, {60, 0x64},
    {64, 0xB8}, {90, 0x67}, {120, 0xC7}, {128, 0xBA}, {180, 0xC8}, {240, 0xCB}, {360, 0x6B}};
const std::map<int, std::uint8_t> kOldAngleCodes{{360, 0xA0}, {240, 0xA1}, {180, 0xA2}, {120, 0xA3},
                                                 {90, 0xA4},  {30, 0xA7},  {60, 0xA8}};

constexpr std::uint8_t kLead = 0x3A;

int ChannelOfFrameCode(std::uint8_t code) {
    if (code >= 0x31 && code <= 0x36)
        return code - 0x30;
    if (code >= 0xD7 && code <= 0xD9)
        return code - 0xD0;
    if (code == 0x74)
        return 116;
    return -1;
}

std::uint8_t OnCode(int channel) {
    return channel == 116 ? 0x74 : static_cast<std::uint8_t>(channel);
}

std::uint8_t OffCode(int channel) {
    if (channel >= 1 && channel <= 6)
        return static_cast<std::uint8_t>(0xC0 + channel);
    if (channel >= 7 && channel <= 9)
        return static_cast<std::uint8_t>(0xD0 + channel);
    return 0x74;
}

std::uint8_t Lo(int v) {
    return static_cast<std::uint8_t>(v & 0xFF);
}
std::uint8_t Hi(int v) {
    return static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

SimProfile Make(std::string name, std::uint8_t type, bool newComm, std::vector<int> lights,
                std::vector<int> steps, std::vector<int> angles) {
    SimProfile p;
    p.Name = std::move(name);
    p.TypeCode = type;
    p.NewCommunication = newComm;
    p.LightChannels = std::move(lights);
    p.Steps = std::move(steps);
    p.WorkAngles = std::move(angles);
    return p;
}

} // namespace

std::vector<SimProfile> BuiltInProfiles() {
    std::vector<SimProfile> list;

    // Sectioned lights on 5 and 4, shadow light 116; dimming step 1, so levels travel as percentages.
    using Role = simbody::LightRole;
    SimProfile grando3 =
        Make("GRANDO3", 0xF7, true, {5, 4, 1, 2, 8, 6, 116}, {8, 16, 24, 36, 48, 72}, {360, 180, 90});
    grando3.LightRoles = {{5, Role::Backdrop}, {4, Role::Base},   {1, Role::FrontLeft}, {2, Role::FrontRight},
                          {8, Role::Top},      {6, Role::Top},    {116, Role::Shadow}};
    grando3.FunctionInfo = true;
    grando3.FunctionFrames = {{0xF7, 1, 0}, {0x0F, 1, 3}, {0x21, 0, 0}, {0x22, 0, 0},
                              {0x23, 0, 0}, {0x2E, 0, 0}, {0x70, 0, 0}, {0xA0, 1, 0}};
    list.push_back(grando3);

    // Whole lights in tenths (dimming step 10).
    SimProfile rx2 = Make("RX2", 0xF1, true, {1, 2, 3, 4, 5, 7, 8, 9, 6}, {8, 16, 24, 32}, {360, 90});
    rx2.LightRoles = {{1, Role::Top},       {2, Role::Top},       {3, Role::FrontLeft},
                      {4, Role::Base},      {5, Role::Backdrop},  {7, Role::FrontRight},
                      {8, Role::Top},       {9, Role::FrontLeft}, {6, Role::FrontRight}};
    rx2.LightStepPercent = 10;
    rx2.FunctionInfo = true;
    rx2.FunctionFrames = {{0xF1, 1, 0}, {0x0F, 1, 2}, {0x2E, 0, 0}, {0xA0, 0, 0}};
    list.push_back(rx2);

    SimProfile rx = Make("RX", 0xBB, false, {1, 2, 3, 4, 5, 7, 8}, {8, 16, 32, 64}, {360, 180, 90});
    rx.LightRoles = {{1, Role::FrontLeft}, {2, Role::FrontRight}, {3, Role::Backdrop}, {4, Role::Backdrop},
                     {5, Role::Backdrop},  {7, Role::Top},        {8, Role::Top}};
    list.push_back(rx);
    list.push_back(Make("SPINEL", 0xBF, false, {}, {8, 16, 32}, {360, 90}));

    SimProfile arm = Make("Boomtrak", 0xF8, true, {}, {8}, {360});
    arm.FunctionInfo = true;
    arm.FunctionFrames = {{0xF8, 1, 0}};
    arm.CameraArm = true;
    list.push_back(arm);

    list.push_back(Make("UNKNOWN", 0x42, true, {}, {8}, {360}));
    return list;
}

SimProfile ProfileByName(const std::string& name) {
    for (const SimProfile& p : BuiltInProfiles())
        if (p.Name == name)
            return p;
    throw std::invalid_argument("unknown simulated device profile: " + name);
}

SimDevice::SimDevice(std::string serialNumber, std::string description, SimProfile profile)
    : serial_(std::move(serialNumber)), description_(std::move(description)), profile_(std::move(profile)) {
    ResetState();
}

SimDevice::~SimDevice() {
    simbody::TheStudio().ForgetLights(this);
}

void SimDevice::SetProfile(SimProfile profile) {
    profile_ = std::move(profile);
    ResetState();
}

void SimDevice::ResetState() {
    timeline_.clear();
    rx_.clear();
    parse_.clear();
    stepsIndex_ = 0;
    angleIndex_ = 0;
    stepIndex_ = 0;
    position_ = 0;
    busyUntil_ = 0;
    freeRotation_ = 0;
    freeMode_ = false;
    lights_.clear();
    simbody::TheStudio().ForgetLights(this);
    for (int channel : profile_.LightChannels) {
        lights_[channel] = SimLightState{};
        ShowLight(channel);
    }
    ShowPosition();
}

void SimDevice::ShowLight(int channel) const {
    auto light = lights_.find(channel);
    auto role = profile_.LightRoles.find(channel);
    if (light == lights_.end() || role == profile_.LightRoles.end())
        return;
    const SimLightState& state = light->second;
    double level = state.Level;
    if (level < 0) {
        level = 0;
        for (int section : state.Sections)
            level += section / 5.0;
    }
    const int percent = static_cast<int>(std::nearbyint(level * std::max(1, profile_.LightStepPercent)));
    simbody::TheStudio().SetLight(this, channel, role->second, std::clamp(percent, 0, 100));
}

void SimDevice::ShowPosition(std::int64_t turnMs) const {
    if (profile_.CameraArm)
        return;
    simbody::TheStudio().SetAngle(position_ / 10.0);
    if (freeRotation_ != 0 && profile_.FullTurnMs > 0)
        simbody::TheStudio().Turn(freeRotation_ * 360.0 / (Scaled(profile_.FullTurnMs) / 1000.0), turnMs);
}

void SimDevice::SetFreeRotation(int direction, std::int64_t now, std::int64_t turnMs) {
    if (freeRotation_ != 0) {
        const std::int64_t turnMs = std::max<std::int64_t>(1, Scaled(profile_.FullTurnMs));
        const std::int64_t turned = (now - freeRotationStart_) * 3600 / turnMs;
        position_ = static_cast<int>(((position_ + freeRotation_ * turned) % 3600 + 3600) % 3600);
    }
    freeRotation_ = direction;
    freeRotationStart_ = now;
    ShowPosition(turnMs);
}

bool SimDevice::Consume(int& counter) {
    if (counter <= 0)
        return false;
    --counter;
    return true;
}

int SimDevice::Steps() const {
    return profile_.Steps.empty() ? 0 : profile_.Steps[stepsIndex_];
}

int SimDevice::WorkAngle() const {
    return profile_.WorkAngles.empty() ? 0 : profile_.WorkAngles[angleIndex_];
}

SimLightState SimDevice::Light(int channel) const {
    auto it = lights_.find(channel);
    return it == lights_.end() ? SimLightState{} : it->second;
}

std::int64_t SimDevice::Scaled(double ms) const {
    return static_cast<std::int64_t>(std::nearbyint(ms * timeFactor_));
}

void SimDevice::Receive(const std::uint8_t* data, std::size_t count, std::int64_t nowMs) {
    received_.push_back({nowMs, std::vector<std::uint8_t>(data, data + count)});
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t byte = data[i];
        if (!profile_.NewCommunication) {
            HandleOld(byte, nowMs);
            continue;
        }
        // New communication: a frame starts at ':'; anything before it is discarded.
        if (parse_.empty() && byte != kLead)
            continue;
        parse_.push_back(byte);
        if (parse_.size() == 5) {
            std::array<std::uint8_t, 5> frame{};
            std::copy(parse_.begin(), parse_.end(), frame.begin());
            parse_.clear();
            HandleNew(frame, nowMs);
        }
    }
}

void SimDevice::Advance(std::int64_t nowMs) {
    while (!timeline_.empty() && timeline_.begin()->first <= nowMs) {
        Pending item = std::move(timeline_.begin()->second);
        timeline_.erase(timeline_.begin());
        if (item.Effect)
            item.Effect();
        rx_.insert(rx_.end(), item.Bytes.begin(), item.Bytes.end());
    }
}

std::size_t SimDevice::Take(std::uint8_t* target, std::size_t count) {
    const std::size_t n = std::min(count, rx_.size());
    std::copy(rx_.begin(), rx_.begin() + static_cast<std::ptrdiff_t>(n), target);
    rx_.erase(rx_.begin(), rx_.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
}

std::int64_t SimDevice::NextEventMs() const {
    return timeline_.empty() ? std::numeric_limits<std::int64_t>::max() : timeline_.begin()->first;
}

void SimDevice::Purge() {
    rx_.clear();
    parse_.clear();
}

void SimDevice::Inject(const std::vector<std::uint8_t>& bytes, std::int64_t nowMs) {
    Advance(nowMs);
    rx_.insert(rx_.end(), bytes.begin(), bytes.end());
}

void SimDevice::Reply(std::uint8_t code, std::uint8_t d1, std::uint8_t d2, std::uint8_t d3, std::int64_t due,
                      std::function<void()> effect, int tag) {
    std::vector<std::uint8_t> bytes;
    if (profile_.NewCommunication)
        bytes = {kLead, code, d1, d2, d3};
    else
        bytes = {code};
    due += replyDelayMs_;
    const std::size_t split = static_cast<std::size_t>(std::max(0, splitBytes_));
    if (split > 0 && split < bytes.size()) {
        std::vector<std::uint8_t> rest(bytes.begin() + static_cast<std::ptrdiff_t>(split), bytes.end());
        bytes.resize(split);
        timeline_.emplace(due, Pending{std::move(bytes), std::move(effect), tag});
        timeline_.emplace(due + splitGapMs_, Pending{std::move(rest), {}, tag});
        return;
    }
    timeline_.emplace(due, Pending{std::move(bytes), std::move(effect), tag});
}

void SimDevice::CancelTagged(int tag) {
    for (auto it = timeline_.begin(); it != timeline_.end();)
        it = it->second.Tag == tag ? timeline_.erase(it) : std::next(it);
}

void SimDevice::Stop(std::int64_t now) {
    CancelTagged(kTagMotion);
    if (freeRotation_ != 0)
        SetFreeRotation(0, now);
    freeMode_ = false;
    busyUntil_ = 0;
}

void SimDevice::Connect(bool report, std::int64_t now) {
    Stop(now);
    stepIndex_ = 0;
    if (!report)
        return;
    ReportSteps(0xB1, now);
    ReportWorkAngle(0xA0, now);
}

void SimDevice::ReportSteps(std::uint8_t newCode, std::int64_t now) {
    const int steps = Steps();
    if (profile_.NewCommunication) {
        Reply(newCode, Lo(steps), Hi(steps), 0, now + Scaled(5));
        return;
    }
    auto it = kOldStepsCodes.find(steps);
    if (it != kOldStepsCodes.end())
        Reply(it->second, 0, 0, 0, now + Scaled(5));
}

void SimDevice::ReportWorkAngle(std::uint8_t newCode, std::int64_t now) {
    const int angle = WorkAngle();
    if (profile_.NewCommunication) {
        Reply(newCode, Lo(angle), Hi(angle), 0, now + Scaled(6));
        return;
    }
    auto it = kOldAngleCodes.find(angle);
    if (it != kOldAngleCodes.end())
        Reply(it->second, 0, 0, 0, now + Scaled(6));
}

void SimDevice::Rotate(int moveTenths, bool stepOfProgram, bool returnToStart, std::int64_t now) {
    const int steps = std::max(1, Steps());
    const int angle = WorkAngle();
    const bool fullTurn = angle == 360;
    const int lastIndex = fullTurn ? steps - 1 : steps;
    bool allStepsEnd = false;
    int newIndex = stepIndex_;
    if (stepOfProgram) {
        const int stepTenths = angle * 10 / steps;
        if (stepIndex_ >= lastIndex) {
            // Return to the start: on a full turn the last step closes the circle.
            moveTenths = fullTurn ? stepTenths : -stepIndex_ * stepTenths;
            newIndex = 0;
        } else {
            moveTenths = stepTenths;
            newIndex = stepIndex_ + 1;
            allStepsEnd = newIndex == lastIndex;
        }
    } else if (returnToStart) {
        newIndex = 0;
    }
    const std::int64_t start = std::max(now, busyUntil_);
    const std::int64_t end = start + Scaled(std::abs(moveTenths) / 3600.0 * profile_.FullTurnMs) + Scaled(5);
    busyUntil_ = end;
    stepIndex_ = newIndex;
    Reply(
        0xCC, 0, 0, 0, end,
        [this, moveTenths] {
            position_ = ((position_ + moveTenths) % 3600 + 3600) % 3600;
            ShowPosition();
        },
        kTagMotion);
    if (allStepsEnd)
        Reply(0xFC, 0, 0, 0, end + 1, {}, kTagMotion);
}

void SimDevice::HandleLight(int channel, std::uint8_t p1, std::uint8_t p2, std::uint8_t p3, bool toggle,
                            std::int64_t now) {
    auto it = lights_.find(channel);
    if (it == lights_.end())
        return;
    SimLightState& light = it->second;
    const std::int64_t due = now + Scaled(5);
    if (toggle) {
        const bool on = light.Level == 0;
        light.Level = on ? 100 : 0;
        light.Sections.fill(light.Level);
        ShowLight(channel);
        Reply(on ? OnCode(channel) : OffCode(channel), 0, 0, 0, due);
        return;
    }
    if (p3 == 0xFF) {
        light.Level = p1;
        light.Sections.fill(p1);
    } else if (p3 == 0xFE) {
        light.Level = -1;
        light.Sections[3] = p1;
        light.Sections[4] = p2;
    } else {
        light.Level = -1;
        light.Sections[0] = p1;
        light.Sections[1] = p2;
        light.Sections[2] = p3;
    }
    ShowLight(channel);
    Reply(OnCode(channel), p1, p2, p3, due);
}

void SimDevice::HandleOld(std::uint8_t command, std::int64_t now) {
    const int channel = ChannelOfFrameCode(command);
    if (channel > 0) {
        HandleLight(channel, 0, 0, 0, true, now);
        return;
    }
    switch (command) {
    case 0xAA:
        if (!dropIdentification_)
            Reply(profile_.TypeCode, 0, 0, 0, now + Scaled(5));
        break;
    case 0x1B:
        Connect(true, now);
        break;
    case 0x0D:
        Rotate(0, true, false, now);
        break;
    case 0x2E:
    case 0x2C:
        if (!profile_.Steps.empty()) {
            const std::size_t n = profile_.Steps.size();
            stepsIndex_ = command == 0x2E ? (stepsIndex_ + 1) % n : (stepsIndex_ + n - 1) % n;
        }
        ReportSteps(0, now);
        break;
    case 0x2A:
    case 0x29:
        if (!profile_.WorkAngles.empty()) {
            const std::size_t n = profile_.WorkAngles.size();
            angleIndex_ = command == 0x2A ? (angleIndex_ + 1) % n : (angleIndex_ + n - 1) % n;
        }
        ReportWorkAngle(0, now);
        break;
    case 0x6D:
        freeMode_ = true;
        break;
    case 0x5B:
    case 0x5D:
        if (freeMode_)
            SetFreeRotation(command == 0x5B ? -1 : 1, now);
        break;
    case 0xA1:
    case 0xA2:
    case 0xA4:
        // The light switch travels without its parameter: each command turns the light over.
        Calibrate(command, calibrationLight_ ? 0 : 1, now);
        break;
    default:
        break;
    }
}

void SimDevice::Calibrate(std::uint8_t command, std::uint8_t light, std::int64_t now) {
    if (command == 0xA4) {
        calibrationLight_ = light != 0;
        return;
    }
    CancelTagged(kTagCalibration);
    if (command == 0xA1)
        Reply(0x55, 0, 0, 0, now + Scaled(profile_.CalibrationMs), {}, kTagCalibration);
}

void SimDevice::HandleNew(const std::array<std::uint8_t, 5>& frame, std::int64_t now) {
    const std::uint8_t command = frame[1];
    const std::uint8_t p1 = frame[2], p2 = frame[3], p3 = frame[4];
    const int value = p1 + 256 * p2;
    const std::int64_t soon = now + Scaled(5);
    const int channel = ChannelOfFrameCode(command);
    if (channel > 0) {
        HandleLight(channel, p1, p2, p3, false, now);
        return;
    }
    switch (command) {
    case 0xAA:
        if (!dropIdentification_)
            Reply(profile_.TypeCode, profile_.FunctionInfo ? 0xAB : 0x00, 0, 0, soon);
        break;
    case 0xAB: {
        if (!profile_.FunctionInfo)
            break;
        // An acknowledgement first, then the information items and the end code.
        std::int64_t due = soon;
        Reply(0x06, 0, 0, 0, due);
        for (const auto& item : profile_.FunctionFrames)
            Reply(item[0], item[1], item[2], 0, due += Scaled(20));
        Reply(0xAB, 0, 0, 0, due + Scaled(20));
        break;
    }
    case 0x44:
        Connect(true, now);
        break;
    case 0x1B:
        Connect(false, now);
        break;
    case 0x0D: {
        if (profile_.CameraArm)
            break;
        if (value == 0) {
            Rotate(0, !(p3 & 1), p3 & 1, now);
        } else {
            const int move = value <= 3600 ? value : -(value - 3600);
            Rotate(move, false, p3 & 1, now);
        }
        break;
    }
    case 0x2E:
    case 0x2C: {
        const std::size_t n = profile_.Steps.size();
        auto wanted = std::find(profile_.Steps.begin(), profile_.Steps.end(), value);
        if (command == 0x2C && wanted != profile_.Steps.end())
            stepsIndex_ = static_cast<std::size_t>(wanted - profile_.Steps.begin());
        else if (n > 0)
            stepsIndex_ = command == 0x2E ? (stepsIndex_ + 1) % n : (stepsIndex_ + n - 1) % n;
        ReportSteps(0x2C, now);
        break;
    }
    case 0x2A:
    case 0x29: {
        const std::size_t n = profile_.WorkAngles.size();
        auto wanted = std::find(profile_.WorkAngles.begin(), profile_.WorkAngles.end(), value);
        if (command == 0x2A && wanted != profile_.WorkAngles.end())
            angleIndex_ = static_cast<std::size_t>(wanted - profile_.WorkAngles.begin());
        else if (n > 0)
            angleIndex_ = command == 0x2A ? (angleIndex_ + 1) % n : (angleIndex_ + n - 1) % n;
        ReportWorkAngle(0x2A, now);
        break;
    }
    case 0x6D:
        freeMode_ = true;
        break;
    case 0x5B:
    case 0x5D:
        if (freeMode_)
            SetFreeRotation(command == 0x5B ? -1 : 1, now);
        break;
    case 0x43: {
        if (!freeMode_)
            break;
        const std::int64_t recording = now + Scaled(profile_.VideoRunUpMs);
        const std::int64_t end = recording + Scaled(profile_.FullTurnMs);
        // The studio ends the turn itself, on time, whenever the device's report of it is read.
        SetFreeRotation(1, now, end - now);
        Reply(0xCD, 0, 0, 0, recording, {}, kTagMotion);
        Reply(
            0xCD, 1, 0, 0, end, [this, end] { SetFreeRotation(0, end); }, kTagMotion);
        break;
    }
    case 0x71:
        laser_ = p1 != 0;
        Reply(0x71, p1, 0, 0, soon);
        break;
    case 0x72:
        standby_ = p1;
        Reply(0x72, p1, 0, 0, soon);
        break;
    case 0xA1:
    case 0xA2:
    case 0xA4:
        Calibrate(command, p1, now);
        break;
    case 0x0E: {
        if (!profile_.CameraArm)
            break;
        const int target = p1;
        const std::int64_t end =
            now + Scaled(std::abs(target - armAngle_) / 360.0 * profile_.FullTurnMs) + Scaled(5);
        Reply(
            0x11, p1, 0, 0, end, [this, target] { armAngle_ = target; }, kTagMotion);
        break;
    }
    case 0x80: {
        if (!profile_.CameraArm)
            break;
        const int target = p1;
        const std::int64_t end = now + Scaled(std::abs(target - armHeight_) * 20.0) + Scaled(5);
        Reply(
            0x12, p1, 0, 0, end, [this, target] { armHeight_ = target; }, kTagMotion);
        break;
    }
    default:
        break;
    }
}

} // namespace d2xx
