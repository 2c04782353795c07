#include "platform/platform.h"

#include "core/shared_tables.h"
#include "core/ui_utils.h"
#include "platform/platform_camera_link.h"
#include "platform/platform_delay.h"
#include "platform/platform_events.h"
#include "platform/platform_log.h"
#include "platform/platform_manager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

namespace {

std::string Trim(const std::string& text) {
    const auto first =
        std::find_if_not(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
    const auto last =
        std::find_if_not(text.rbegin(), text.rend(), [](unsigned char c) { return std::isspace(c); });
    return first < last.base() ? std::string(first, last.base()) : std::string();
}

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Items of a lights string: separated by "," and by white space.
std::vector<std::string> SplitItems(const std::string& text) {
    std::vector<std::string> items;
    std::string item;
    for (char c : text) {
        if (c == ',' || std::isspace(static_cast<unsigned char>(c))) {
            if (!item.empty())
                items.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    if (!item.empty())
        items.push_back(item);
    return items;
}

IPlatformCameraLink* Cameras(const TPlatform& platform) {
    return platform.Manager ? platform.Manager->Cameras() : nullptr;
}

} // namespace

// ---- TPlatformSettings ----

void TPlatformSettings::SetStepsCode(int CodeOrValue) {
    int steps = CodeOrValue;
    if (!NewCommunication) {
        steps = CodeOrValue >= 0 && CodeOrValue <= 0xFF ? StepsOfCode(static_cast<std::uint8_t>(CodeOrValue))
                                                        : -1;
        if (steps < 0)
            return;
    }
    if (steps == Steps)
        return;
    Steps = steps;
    if (RequestedSteps < 1) {
        RequestedSteps = Steps;
        if (OnStepsChange)
            OnStepsChange(*this, Steps);
    }
}

void TPlatformSettings::SetWorkAngleCode(int CodeOrValue) {
    int angle = CodeOrValue;
    if (!NewCommunication) {
        angle = CodeOrValue >= 0 && CodeOrValue <= 0xFF
                    ? WorkAngleOfCode(static_cast<std::uint8_t>(CodeOrValue))
                    : -1;
        if (angle < 0)
            return;
    }
    if (angle == WorkAngle)
        return;
    WorkAngle = angle;
    if (RequestedWorkAngle <= 0) {
        RequestedWorkAngle = WorkAngle;
        if (OnWorkAngleChange)
            OnWorkAngleChange(*this, WorkAngle);
    }
}

void TPlatformSettings::SetCurrentStep(int Step) {
    if (Step == CurrentStep)
        return;
    CurrentStep = Steps < Step - 1 ? 1 : Step;
}

bool TPlatformSettings::IsLastStep() const {
    if (!SelectedAngles.empty())
        return CurrentStep - 1 >= static_cast<int>(SelectedAngles.size());
    return CurrentStep - 1 >= Steps;
}

void TPlatformSettings::SetPaused(bool Value) {
    if (Paused == Value)
        return;
    Paused = Value;
    if (OnPausedChange)
        OnPausedChange(*this);
}

std::string TPlatformSettings::SelectedAnglesText() const {
    std::string text;
    for (std::size_t i = 0; i < SelectedAngles.size(); ++i)
        text += (i ? "," : "") + std::to_string(SelectedAngles[i]);
    return text;
}

// ---- TPlatform: construction and model defaults ----

TPlatform::TPlatform(FT_HANDLE Handle_) : Handle(Handle_), Settings(std::make_unique<TPlatformSettings>()) {}

TPlatform::~TPlatform() = default;

int TPlatform::GetExtendedFunctionValue() const {
    if (!HasExtendedFunction() || !FunctionsInfo)
        return -1;
    return FunctionsInfo->ExtendedFunctionValue;
}

bool TPlatform::HasExtendedFunction() const {
    return FunctionsInfo ? FunctionsInfo->ExtendedFunction : true;
}

bool TPlatform::CanRunProgram(const TPlatformSettings&) const {
    return true;
}

void TPlatform::SendDefaultLightState() {
    if (!Manager)
        return;
    TRequestedLightState entry;
    entry.Channel = 5;
    entry.Level = 30;
    entry.Sections.fill(30);
    Manager->SendEvent(std::make_unique<TPlatformChangeLightStateEvent>(entry));
}

// ---- Command writer ----

TPlatformCommandRecord TPlatform::BuildCommand(std::uint8_t Command, std::uint8_t P1, std::uint8_t P2,
                                               std::uint8_t P3, std::uint8_t P4) {
    return BuildCommandRecord(Command, P1, P2, P3, P4);
}

int TPlatform::SendBuffer(const TPlatformCommandRecord& Record) {
    PlatformWait(50);
    const std::vector<std::uint8_t> wire = WireFrame(Record, NewCommunication);
    PlatformLog(this,
                "Sending buffer to platform [" + BufferToHex(FrameBuffer(Record, NewCommunication)) + "]");
    std::uint32_t written = 0;
    return static_cast<int>(FT_Write(Handle, wire.data(), static_cast<std::uint32_t>(wire.size()), &written));
}

int TPlatform::SendCommandByte(std::uint8_t Command) {
    return SendBuffer(BuildCommand(Command));
}

int TPlatform::NextWorkAngle(int Value) {
    return SendBuffer(BuildCommand(PlatformCode::NextWorkAngle, LowByte(Value), HighByte(Value)));
}

int TPlatform::PreviousWorkAngle() {
    return SendCommandByte(PlatformCode::PreviousWorkAngle);
}

int TPlatform::NextProgram() {
    return SendCommandByte(PlatformCode::NextProgram);
}

int TPlatform::PreviousProgram(int Value, bool Flag) {
    return SendBuffer(
        BuildCommand(PlatformCode::PreviousProgram, LowByte(Value), HighByte(Value), Flag ? 1 : 0));
}

int TPlatform::StartFreeMode() {
    const int status = SendCommandByte(PlatformCode::FreeMode);
    if (status == 0) {
        Settings->ProgramKind = 1;
        Settings->FreeRotationRunning = true;
        Fire(OnFreeRotateStart, *this);
    }
    return status;
}

int TPlatform::FreeRotation(std::uint8_t Direction) {
    if (StartFreeMode() != 0)
        return -1;
    const int status = SendCommandByte(Direction);
    if (status == 0)
        Settings->FreeRotationStartTime = std::chrono::system_clock::now();
    return status;
}

int TPlatform::FreeRotationLeft() {
    return FreeRotation(PlatformCode::FreeRotationLeft);
}

int TPlatform::FreeRotationRight() {
    return FreeRotation(PlatformCode::FreeRotationRight);
}

int TPlatform::FreeRotationStop() {
    return StopProgram();
}

bool TPlatform::LaserCenteringOn() {
    return SendBuffer(BuildCommand(PlatformCode::LaserCentering, 1)) == 0;
}

bool TPlatform::LaserCenteringOff() {
    return SendBuffer(BuildCommand(PlatformCode::LaserCentering, 0)) == 0;
}

bool TPlatform::SetStandby(int Value) {
    return SendBuffer(BuildCommand(PlatformCode::Standby, static_cast<std::uint8_t>(Value))) == 0;
}

int TPlatform::SendConnectCommand() {
    return SendCommandByte(NewCommunication ? PlatformCode::ConnectNew : PlatformCode::Stop);
}

int TPlatform::SendFunctionInfoRequest() {
    return SendCommandByte(PlatformCode::FunctionInfo);
}

bool TPlatform::SendCalibrationStart() {
    return SendCommandByte(PlatformCode::CalibrationStart) == 0;
}

bool TPlatform::SendCalibrationCancel() {
    return SendCommandByte(PlatformCode::CalibrationCancel) == 0;
}

bool TPlatform::SetCalibrationLight(bool On) {
    // The magnet method's red light, by the model's method (a model may know it without function info).
    if (GetExtendedFunctionValue() != 1)
        return false;
    return SendBuffer(BuildCommand(PlatformCode::CalibrationLight, On ? 1 : 0)) == 0;
}

int TPlatform::StartVideoNewCommunication() {
    if (StartFreeMode() != 0)
        return -1;
    return SendCommandByte(PlatformCode::StartVideo);
}

// ---- Capabilities ----

bool TPlatform::HasLaserCentering() const {
    return FunctionsInfo && FunctionsInfo->LaserCentering;
}

bool TPlatform::HasDimmableLights() const {
    return FunctionsInfo ? FunctionsInfo->DimmingStep != 0 : NewCommunication;
}

int TPlatform::GetLightReactionPercentage() const {
    if (FunctionsInfo) {
        const int step = FunctionsInfo->DimmingStep;
        if (step == 1 || step == 10 || step == 20)
            return step;
    }
    return 20;
}

int TPlatform::LightValueSent(int Level) const {
    return GetLightReactionPercentage() == 1 ? Level : Level / 10;
}

int TPlatform::LightLevelHeld(int Level) const {
    if (GetLightReactionPercentage() == 1)
        return Level;
    const int value = LightValueSent(Level);
    return value <= 10 ? value * 10 : 100;
}

bool TPlatform::CanSelectStepAngles() const {
    return FunctionsInfo && FunctionsInfo->StepAnglesSelectable;
}

bool TPlatform::HasStandby() const {
    return FunctionsInfo && FunctionsInfo->Standby;
}

bool TPlatform::HasShadowLight() const {
    return FunctionsInfo && FunctionsInfo->ShadowLight;
}

std::string TPlatform::GetFamilyCode() const {
    return PlatformFamilyWords[static_cast<std::size_t>(GetPlatformFamily())];
}

std::string TPlatform::GetPlatformInfo() const {
    return "Serial No.: " + SerialNumber + ", Handle: " + std::to_string(Handle);
}

// ---- Settings driven by reports ----

void TPlatform::SetSteps(int CodeOrValue) {
    TPlatformSettings& s = *Settings;
    s.SetStepsCode(CodeOrValue);
    if (s.Steps != s.RequestedSteps && s.WorkAngle == s.RequestedWorkAngle)
        NextProgram();
    if (s.WorkAngle >= 0 && s.WorkAngle < s.Steps)
        NextWorkAngle(CodeOrValue);
    Fire(OnSettingsChange, *this);
}

void TPlatform::SetWorkAngle(int CodeOrValue) {
    TPlatformSettings& s = *Settings;
    s.SetWorkAngleCode(CodeOrValue);
    // A next-work-angle command clears the wanted angle; when the device answers it with the angle it
    // already has, that answer is the wanted angle, not a reason to step the device back.
    if (s.RequestedWorkAngle <= 0 && s.WorkAngle > 0)
        s.RequestedWorkAngle = s.WorkAngle;
    if (s.WorkAngle != s.RequestedWorkAngle)
        PreviousWorkAngle();
    if (s.WorkAngle >= 0 && s.WorkAngle < s.Steps)
        PreviousProgram(CodeOrValue, false);
    Fire(OnSettingsChange, *this);
}

void TPlatform::SetProgramSeries(int Count) {
    TPlatformSettings& s = *Settings;
    if (Count == s.SeriesCount || Count < s.MinSeries || Count > s.MaxSeries)
        return;
    s.SeriesCount = Count;
    Fire(OnProgramSeriesChange, *this);
}

void TPlatform::InitSettings() {
    TPlatformSettings& s = *Settings;
    s.NewCommunication = NewCommunication;
    s.RequestedWorkAngle = -1;
    s.RequestedSteps = -1;
    s.WorkAngle = 0;
    s.SetWorkAngleCode(-1);
    s.SetStepsCode(-1);
    s.MinSeries = 1;
    s.MaxSeries = 30;
    SetProgramSeries(1);
}

int TPlatform::Disconnect() {
    TurnOffAllLights();
    if (HasLaserCentering())
        LaserCenteringOff();
    const int status = static_cast<int>(FT_Close(Handle));
    PlatformLog(this, FORMAT("Disconnecting platform [%s]. Result: %d", GetPlatformInfo().c_str(), status));
    return status;
}

// ---- Lights ----

TPlatformLight* TPlatform::GetLightByChannel(int Channel) const {
    TPlatformLight* found = nullptr;
    for (const auto& light : Lights)
        if (light->Channel == Channel)
            found = light.get();
    return found;
}

int TPlatform::SwitchLight(const TRequestedLightState& Entry) {
    const TPlatformLight* light = GetLightByChannel(Entry.Channel);
    if (!light)
        return -1;
    if (Entry.Level != -1) {
        const int value = LightValueSent(Entry.Level);
        const int status = SendBuffer(
            BuildCommand(light->FrameCode, static_cast<std::uint8_t>(value), 0, PlatformCode::WholeLight));
        PlatformWait(10);
        return status;
    }
    const auto section = [&](int i) { return static_cast<std::uint8_t>(Entry.Sections[i]); };
    SendBuffer(BuildCommand(light->FrameCode, section(0), section(1), section(2)));
    PlatformWait(100);
    const int status =
        SendBuffer(BuildCommand(light->FrameCode, section(3), section(4), PlatformCode::SecondHalf));
    PlatformWait(10);
    return status;
}

void TPlatform::SetLightsFromString(const std::string& Text) {
    if (Lights.empty())
        return;
    const std::vector<std::string> items = SplitItems(Text);
    for (TRequestedLightState& entry : RequestedLights)
        entry.Channel = -1;
    LightsRequestTime = PlatformTickCount();

    // Every level text is read before anything is sent: a bad one sends nothing.
    std::array<TRequestedLightState, RequestedLightCount> wanted;
    const std::size_t count = std::min<std::size_t>(static_cast<int>(items.size()), RequestedLightCount);
    if (items.size() > count)
        PlatformLog(this, FORMAT("Lights string has %d items; the items after the %d. are not applied",
                                 static_cast<int>(items.size()), RequestedLightCount));
    const TPlatformLight& first = *Lights.front();
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t equals = items[i].find('=');
        if (equals == std::string::npos)
            continue;
        const int channel = first.ChannelOfCode(Upper(Trim(items[i].substr(0, equals))));
        const TPlatformLight* light = channel < 1 ? nullptr : GetLightByChannel(channel);
        if (!light)
            continue;
        const TLightLevels levels = StrToLightPercentages(Trim(items[i].substr(equals + 1)));
        wanted[i].Name = light->GetName();
        wanted[i].Channel = channel;
        wanted[i].Level = levels.Level;
        wanted[i].Sections = levels.Sections;
    }
    RequestedLights = wanted;

    if (!NewCommunication) {
        // Old-communication lights only toggle: a light already on the wanted side is left alone.
        const int reaction = GetLightReactionPercentage();
        for (TRequestedLightState& entry : RequestedLights) {
            if (entry.Channel == -1)
                continue;
            int level = entry.Level;
            if (level == -1) {
                double sum = 0;
                for (int v : entry.Sections)
                    sum += v;
                level = static_cast<int>(std::nearbyint(sum / 5));
            }
            if ((level >= reaction) == GetLightByChannel(entry.Channel)->IsOn(reaction))
                entry.Channel = -1;
        }
    }
    for (const TRequestedLightState& entry : RequestedLights)
        if (entry.Channel != -1)
            SwitchLight(entry);
}

bool TPlatform::TurnOnAllLights(int Level) {
    const int reaction = GetLightReactionPercentage();
    for (const auto& light : Lights) {
        if (light->IsOn(reaction))
            continue;
        TRequestedLightState entry;
        entry.Channel = light->Channel;
        entry.Level = Level;
        entry.Sections.fill(Level);
        if (SwitchLight(entry) != 0)
            return false;
    }
    return true;
}

bool TPlatform::TurnOffAllLights() {
    const int reaction = GetLightReactionPercentage();
    for (const auto& light : Lights) {
        if (!NewCommunication && !light->IsOn(reaction))
            continue;
        TRequestedLightState entry;
        entry.Channel = light->Channel;
        entry.Level = 0;
        if (SwitchLight(entry) != 0)
            return false;
    }
    return true;
}

std::string TPlatform::GetLightsString() const {
    std::string text;
    for (const auto& light : Lights) {
        std::string level;
        if (light->Level == -1)
            level = LightPercentagesToStr(std::vector<int>(light->Sections.begin(), light->Sections.end()));
        else
            level = std::to_string(light->Level);
        text += (text.empty() ? "" : ",") + light->GetSectionCode() + "=" + level;
    }
    return text;
}

std::string TPlatform::BuildMaskLights() const {
    std::string text;
    for (const auto& light : Lights)
        text +=
            (text.empty() ? "" : ",") + light->GetSectionCode() + "=" + (light->Channel == 5 ? "30" : "0");
    return text;
}

std::string TPlatform::GetMaskLights() const {
    return MaskLights.empty() ? BuildMaskLights() : MaskLights;
}

std::string TPlatform::GetPictureLights() const {
    return PictureLights.empty() ? GetLightsString() : PictureLights;
}

std::string TPlatform::DefaultLights() {
    return "BB=40,BC=60,BRF=100,BLF=100,BF=60,L1=80,R1=80";
}

bool TPlatform::AreAllLightsOff() const {
    const int reaction = GetLightReactionPercentage();
    return std::all_of(Lights.begin(), Lights.end(),
                       [&](const auto& light) { return light->Level < reaction; });
}

bool TPlatform::AreAllLightsAt100Percent() const {
    return std::all_of(Lights.begin(), Lights.end(), [](const auto& light) { return light->Level == 100; });
}

bool TPlatform::IsSectionReport(int Channel, int Value3) const {
    if (!NewCommunication || Value3 == PlatformCode::WholeLight)
        return false;
    const std::vector<int> extra = GetExtraLightChannels();
    return std::find(extra.begin(), extra.end(), Channel) != extra.end();
}

bool TPlatform::ApplyLightReport(int Code, int Channel, int Level, int Value2, int Value3) {
    TPlatformLight* light = GetLightByChannel(Channel);
    if (!light)
        return false;
    const auto byte = [](int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); };
    if (!NewCommunication) {
        light->SetOn(Code == light->OnCode);
    } else if (!IsSectionReport(Channel, Value3)) {
        light->Level = Level;
        light->Sections.fill(byte(Level));
    } else {
        light->Level = -1;
        if (Value3 == PlatformCode::SecondHalf) {
            light->Sections[3] = byte(Level);
            light->Sections[4] = byte(Value2);
        } else {
            light->Sections[0] = byte(Level);
            light->Sections[1] = byte(Value2);
            light->Sections[2] = byte(Value3);
        }
    }
    return true;
}

bool TPlatform::ConfirmRequestedLights() {
    bool any = false;
    for (const TRequestedLightState& entry : RequestedLights) {
        if (entry.Channel == -1)
            continue;
        any = true;
        const TPlatformLight* light = GetLightByChannel(entry.Channel);
        // The device holds a level in its own steps: 45 sent in tenths comes back as 40.
        const int held = entry.Level == -1 || !NewCommunication ? entry.Level : LightLevelHeld(entry.Level);
        if (!light || light->Level != held)
            return false;
    }
    if (!any)
        return false;
    for (TRequestedLightState& entry : RequestedLights)
        entry.Channel = -1;
    AllLightsSetTime = PlatformTickCount();
    return true;
}

// ---- Program series ----

int TPlatform::SendRotation(int MoveTenths, bool Flag) {
    const std::uint16_t value = EncodeRotation(MoveTenths);
    const int status = SendBuffer(BuildCommand(PlatformCode::Rotate, LowByte(value), HighByte(value), Flag ? 1 : 0));
    Settings->Turning = status == 0 && MoveTenths != 0;
    return status;
}

int TPlatform::StartProgram() {
    TPlatformSettings& s = *Settings;
    s.ProgramKind = 0;
    s.ProgramRunning = true;
    s.AllStepsEnd = false;
    s.CurrentSerie = 1;
    s.PauseOn = false;
    s.SetPaused(false);
    Fire(OnProgramStart, *this);
    return StartProgramSerie();
}

int TPlatform::StartProgramSerie() {
    TPlatformSettings& s = *Settings;
    s.SetCurrentStep(1);
    IPlatformCameraLink* cameras = Cameras(*this);
    if (cameras) {
        cameras->SetPictureName(s.PictureName);
        cameras->SetPicturePath(s.PicturePath);
    }
    PlatformLog(this, FORMAT("TPlatform.StartProgramSerie - WorkAngle: %d, Steps: %d, CurrentStep: %d, "
                             "SelectedAngles: %s",
                             s.WorkAngle, s.Steps, s.CurrentStep, s.SelectedAnglesText().c_str()));
    Fire(OnProgramSerieStart, *this);
    const bool firstAtStart = s.SelectedAngles.empty() || s.SelectedAngles.front() == 0;
    if (CanRunProgram(s) && (s.WorkAngle != 360 || !firstAtStart))
        return MoveToNextStep();
    if (cameras)
        cameras->TakePicture();
    return 0;
}

int TPlatform::NextProgramSerie() {
    ++Settings->CurrentSerie;
    return StartProgramSerie();
}

int TPlatform::MoveToNextStep() {
    TPlatformSettings& s = *Settings;
    int move = 0;
    if (!s.SelectedAngles.empty()) {
        const int index = s.CurrentStep - 1;
        const int target = index >= 0 && index < static_cast<int>(s.SelectedAngles.size())
                               ? s.SelectedAngles[static_cast<std::size_t>(index)]
                               : s.CurrentStepAngle;
        move = target - s.CurrentStepAngle;
        s.CurrentStepAngle = target;
    }
    if (s.ForceStop)
        return StopProgram();
    return SendRotation(move, false);
}

int TPlatform::ContinueProgram() {
    const TPlatformSettings& s = *Settings;
    if ((!s.IsLastStep() && s.ProgramRunning) || s.FinalizeRequested)
        return MoveToNextStep();
    if (s.ProgramRunning && s.AllStepsEnd && !s.FinalizeRequested)
        FinalizeProgram();
    return 0;
}

int TPlatform::FinalizeProgram() {
    TPlatformSettings& s = *Settings;
    PlatformLog(this, FORMAT("TPlatform.FinalizeProgram - - Steps: %d, CurrentStep: %d, CurrentStepAngle: %d",
                             s.Steps, s.CurrentStep, s.CurrentStepAngle));
    if (!NewCommunication)
        PlatformWait(3000, TPlatformWaitKind::WithMessages);
    s.FinalizeRequested = true;
    int move = 0;
    bool flag = false;
    if (!s.SelectedAngles.empty()) {
        move = s.CurrentStepAngle <= 1800 ? -s.CurrentStepAngle : 3600 - s.CurrentStepAngle;
        flag = true;
    }
    const int status = SendRotation(move, flag);
    // The turntable goes back to the start: the next series counts its moves from there.
    if (status == 0)
        s.CurrentStepAngle = 0;
    return status;
}

int TPlatform::StopProgram() {
    TPlatformSettings& s = *Settings;
    s.FinalizeRequested = false;
    const int status = SendCommandByte(PlatformCode::Stop);
    if (status != 0)
        return status;
    if (s.ProgramKind == 0) {
        if (s.CurrentSerie < s.SeriesCount && !s.ForceStop) {
            if (s.SeriesCount > s.MinSeries)
                Fire(OnProgramSerieEnd, *this);
        } else {
            s.ProgramRunning = false;
            Fire(OnProgramEnd, *this);
        }
    } else if (s.ProgramKind == 1) {
        s.FreeRotationRunning = false;
        Fire(OnFreeRotateEnd, *this);
    }
    s.ForceStop = false;
    return status;
}

int TPlatform::ForceStopProgram() {
    Settings->ForceStop = true;
    return StopProgram();
}

void TPlatform::PauseOn() {
    TPlatformSettings& s = *Settings;
    if (s.IsLastStep() || !s.ProgramRunning)
        return;
    s.PauseOn = true;
    Fire(OnPauseOn, *this);
}

void TPlatform::PauseOff() {
    TPlatformSettings& s = *Settings;
    if (!s.IsPauseRequested())
        return;
    s.PauseOn = s.PauseAfterEachStep;
    if (s.Paused) {
        if (Manager)
            Manager->RunNextPlatformProgramStep();
        s.SetPaused(false);
    }
    Fire(OnPauseOff, *this);
}
