#include "platform/platform_manager.h"

#include "core/uievents.h"
#include "platform/platform.h"
#include "platform/platform_camera_link.h"
#include "platform/platform_commands.h"
#include "platform/platform_delay.h"
#include "platform/platform_events.h"
#include "platform/platform_log.h"
#include "platform/platform_models.h"

#include <QTimer>

#include <stdexcept>

namespace {

std::unique_ptr<QTimer> MakeTimer(int interval, bool enabled, std::function<void()> handler) {
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(interval);
    QObject::connect(timer.get(), &QTimer::timeout, [handler = std::move(handler)] { handler(); });
    if (enabled)
        timer->start();
    return timer;
}

// Timer handlers run inside Qt's event loop: nothing may leave them by an exception.
template <class F> void Guarded(const TLogSender& sender, const char* where, F&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        PlatformLog(sender, FORMAT("%s: %s", where, e.what()));
    } catch (...) {
        PlatformLog(sender, FORMAT("%s: unknown exception", where));
    }
}

} // namespace

TPlatformManager::TPlatformManager()
    : EventManager(std::make_unique<TUIEventManager>()), guiThread_(std::this_thread::get_id()) {
    readTimer_ =
        MakeTimer(ReadInterval, true, [this] { Guarded(this, "OnReadTimer", [this] { OnReadTimer(); }); });
    linkCheckTimer_ = MakeTimer(LinkCheckInterval, true, [this] {
        Guarded(this, "OnLinkCheckTimer", [this] { OnLinkCheckTimer(); });
    });
    movieProgramTimer_ = MakeTimer(MovieProgramInterval, false, [this] {
        Guarded(this, "OnMovieProgramTimer", [this] { OnMovieProgramTimer(); });
    });
}

TPlatformManager::~TPlatformManager() {
    readTimer_->stop();
    linkCheckTimer_->stop();
    movieProgramTimer_->stop();
    Platform.reset();
    retired_.clear();
    EventManager.reset();
}

std::string TPlatformManager::ConnectedSerialNumber() const {
    std::lock_guard<std::mutex> lock(serialLock_);
    return connected_ ? serialNumber_ : std::string();
}

bool TPlatformManager::HoldsDevice(const std::string& SerialNumber) const {
    std::lock_guard<std::mutex> lock(serialLock_);
    return connected_ && serialNumber_ == SerialNumber;
}

TPlatformManager::TUse::TUse(TPlatformManager& Manager) : Owner(Manager) {
    ++Owner.useDepth_;
}

TPlatformManager::TUse::~TUse() {
    --Owner.useDepth_;
    Owner.ReleaseRetired();
}

void TPlatformManager::ReleaseRetired() {
    if (retired_.empty() || useDepth_ > 0 || EventManager->Busy() || EventManager->QueuedCount() > 0)
        return;
    retired_.clear();
}

void TPlatformManager::SetSerialNumber(const std::string& Value) {
    std::lock_guard<std::mutex> lock(serialLock_);
    serialNumber_ = Value;
}

void TPlatformManager::Report(std::unique_ptr<TUIEvent> Event) {
    if (std::this_thread::get_id() == guiThread_)
        EventManager->DispatchEvent(std::move(Event));
    else
        EventManager->PostEvent(std::move(Event));
}

void TPlatformManager::LogPlatformBuffer(const TPlatformBuffer& Buffer) {
    LogBuffer(Platform ? Platform->GetPlatformInfo() : "???", Buffer);
}

void TPlatformManager::LogBuffer(const std::string& PlatformInfo, const TPlatformBuffer& Buffer) {
    PlatformLog(this, FORMAT("Processing platform [%s] buffer: [%s]", PlatformInfo.c_str(),
                             BufferToHex(Buffer).c_str()));
}

// ---- Identification and connection (detector thread) ----

bool TPlatformManager::ReadFrame(FT_HANDLE Device, TPlatformBuffer& Buffer) {
    Buffer.fill(0);
    std::uint32_t queued = 0;
    if (FT_GetQueueStatus(Device, &queued) != FT_OK || queued == 0)
        return false;
    std::uint32_t read = 0;
    return FT_Read(Device, Buffer.data(), 5, &read) == FT_OK && read > 0;
}

void TPlatformManager::IdentifyPlatform(FT_HANDLE Device, int& Type, bool& SupportsFunctionInfo,
                                        bool& NewCommunicationOut) {
    PlatformLog(this, "Identifying platform...");
    // The device has no platform yet; the one this manager may hold belongs to the GUI thread.
    Type = 0;
    SupportsFunctionInfo = false;
    NewCommunicationOut = false;
    TPlatformBuffer buffer{};
    std::uint32_t n = 0;

    const std::uint8_t probe = PlatformCode::Identify;
    const FT_STATUS status = FT_Write(Device, &probe, 1, &n);
    if (status != FT_OK)
        PlatformLog(this, FORMAT("Error %d calling FT_Write", status));
    for (int i = 0; i < 10; ++i) {
        PlatformWait(100);
        if (!ReadFrame(Device, buffer) || buffer[0] == PlatformCode::Lead)
            continue;
        LogBuffer("???", buffer);
        PlatformLog(this, "Old communication detected");
        NewCommunicationOut = false;
        Type = buffer[0];
        return;
    }

    const std::uint8_t frame[5] = {PlatformCode::Lead, PlatformCode::Identify, 0, 0, 0};
    if (FT_Write(Device, frame, 5, &n) != FT_OK)
        PlatformLog(this, "Error calling FT_Write");
    for (int i = 0; i < 10; ++i) {
        PlatformWait(100);
        buffer.fill(0);
        std::uint32_t queued = 0;
        if (FT_GetQueueStatus(Device, &queued) != FT_OK || queued == 0)
            continue;
        std::uint32_t read = 0;
        if (FT_Read(Device, buffer.data(), 5, &read) != FT_OK)
            return;
        LogBuffer("???", buffer);
        PlatformLog(this, "New communication detected");
        NewCommunicationOut = true;
        Type = buffer[1];
        SupportsFunctionInfo = buffer[2] == PlatformCode::FunctionInfo;
        return;
    }
}

bool TPlatformManager::GetPlatformFunctionInfo() {
    PlatformLog(this, "GetPlatformFunctionInfo...");
    Platform->SendFunctionInfoRequest();
    PlatformWait(100);
    TPlatformBuffer buffer{};
    if (!ReadFrame(Handle, buffer))
        return false;
    LogPlatformBuffer(buffer);
    std::uint8_t last = buffer[1];
    if (last == PlatformCode::InfoRefused)
        return false;
    if (!Platform->FunctionsInfo)
        Platform->FunctionsInfo = std::make_unique<TPlatformFunctionsInfo>();
    for (int round = 0; round < 500 && last != PlatformCode::InfoEnd; ++round) {
        PlatformWait(100);
        // Every whole frame waiting is taken in the same round.
        std::uint32_t queued = 0;
        while (last != PlatformCode::InfoEnd && FT_GetQueueStatus(Handle, &queued) == FT_OK && queued > 0) {
            if (!ReadFrame(Handle, buffer))
                break;
            LogPlatformBuffer(buffer);
            StoreFunctionInfo(*Platform->FunctionsInfo, buffer);
            last = buffer[1];
        }
    }
    const bool complete = last == PlatformCode::InfoEnd;
    PlatformLog(this, complete ? "PlatformFunctionInfo received successfully."
                               : "PlatformFunctionInfo was not received completely.");
    return complete;
}

void TPlatformManager::CreatePlatform(int Type) {
    if (Platform)
        return;
    Platform = CreatePlatformOfType(Type, Handle);
    if (!Platform) {
        PlatformLog(this, "Unknown platform type ???");
        return;
    }
    PlatformLog(this, FORMAT("Platform of type: %s (%s) created",
                             ByteToHex(static_cast<std::uint8_t>(Type)).c_str(), Description.c_str()));
    TPlatform& p = *Platform;
    p.Ready = 1;
    {
        std::lock_guard<std::mutex> lock(serialLock_);
        p.SerialNumber = serialNumber_;
    }
    p.Description = Description;
    p.Manager = this;

    const auto notify = [this](auto makeEvent) {
        return [this, makeEvent](TPlatform& sender) { Report(makeEvent(&sender)); };
    };
    const auto assign = [](TPlatform::TNotifyHandler& handler, TPlatform::TNotifyHandler value) {
        if (!handler)
            handler = std::move(value);
    };
    assign(p.OnProgramStart,
           notify([](TPlatform* s) { return std::make_unique<TPlatformProgramStartUIEvent>(s); }));
    assign(p.OnProgramEnd,
           notify([](TPlatform* s) { return std::make_unique<TPlatformProgramEndUIEvent>(s); }));
    assign(p.OnFreeRotateStart,
           notify([](TPlatform* s) { return std::make_unique<TPlatformFreeRotateStartUIEvent>(s); }));
    assign(p.OnFreeRotateEnd,
           notify([](TPlatform* s) { return std::make_unique<TPlatformFreeRotateEndUIEvent>(s); }));
    assign(p.OnProgramSerieStart,
           notify([](TPlatform* s) { return std::make_unique<TPlatformProgramSerieStartUIEvent>(s); }));
    assign(p.OnProgramSerieEnd,
           notify([](TPlatform* s) { return std::make_unique<TPlatformProgramSerieEndUIEvent>(s); }));
    assign(p.OnProgramSeriesChange, notify([](TPlatform* s) {
               return std::make_unique<TPlatformUpdateProgramSeriesUIEvent>(s, s->Settings->SeriesCount);
           }));
    assign(p.OnPauseOn, notify([](TPlatform* s) { return std::make_unique<TPlatformPauseOnUIEvent>(s); }));
    assign(p.OnPauseOff, notify([](TPlatform* s) { return std::make_unique<TPlatformPauseOffUIEvent>(s); }));
    TPlatformSettings& settings = *p.Settings;
    TPlatform* sender = &p;
    if (!settings.OnStepsChange)
        settings.OnStepsChange = [this, sender](TPlatformSettings&, int value) {
            Report(std::make_unique<TPlatformUpdateStepsUIEvent>(sender, value));
        };
    if (!settings.OnWorkAngleChange)
        settings.OnWorkAngleChange = [this, sender](TPlatformSettings&, int value) {
            Report(std::make_unique<TPlatformUpdateWorkAngleUIEvent>(sender, value));
        };
    if (!settings.OnPausedChange)
        settings.OnPausedChange = [this, sender](TPlatformSettings&) {
            Report(std::make_unique<TPlatformPausedUIEvent>(sender));
        };
    p.NewCommunication = NewCommunication;
    p.InitSettings();
}

bool TPlatformManager::ConnectPlatform(FT_HANDLE Handle_, const std::string& Description_,
                                       const std::string& SerialNumber_, int Type, bool SupportsFunctionInfo,
                                       bool NewCommunicationIn) {
    PlatformLog(this, "Initializing platform...");
    // A second device must not take over the connection of the first.
    if (connected_ || Platform)
        throw std::runtime_error("A platform is already connected.");
    Handle = Handle_;
    Description = Description_;
    SetSerialNumber(SerialNumber_);
    NewCommunication = NewCommunicationIn;
    CreatePlatform(Type);
    if (!Platform)
        throw std::runtime_error("Unknown platform.");
    if (SupportsFunctionInfo) {
        GetPlatformFunctionInfo();
        PlatformWait(300);
    } else {
        PlatformLog(this, "Platform does not support FunctionInfo.");
    }
    Platform->AddShadowLight();
    // The first command goes out before the reader may act: once connected, the GUI thread owns the
    // platform (and may already free it again), while the device's reply simply waits in its queue.
    Platform->SendConnectCommand();
    SetConnected(true);
    return false;
}

// ---- Connection state, reader and link check ----

void TPlatformManager::SetConnected(bool Value) {
    if (Value == connected_)
        return;
    PlatformLog(this, std::string("Is Platform Connected: ") + (Value ? "True" : "False"));
    if (!Platform) {
        connected_ = Value;
        return;
    }
    if (Value) {
        connected_ = true;
        EventManager->PostEvent(std::make_unique<TPlatformConnectedUIEvent>(Platform.get()));
        return;
    }
    EventManager->PostEvent(
        std::make_unique<TPlatformDisconnectedUIEvent>(nullptr, Platform->GetPlatformFamily()));
    Platform->Disconnect();
    // A call under way (a step delay that processes messages) or a queued report can still reach the
    // platform: it is kept until nothing can.
    retired_.push_back(std::move(Platform));
    // Only with its handle closed may the detector take up the device again.
    connected_ = false;
    ReleaseRetired();
}

bool TPlatformManager::ReadPlatformBuffer(std::uint32_t Count, TPlatformBuffer& Buffer) {
    Buffer.fill(0);
    std::uint32_t queued = 0;
    if (FT_GetQueueStatus(Handle, &queued) != FT_OK || queued == 0)
        return false;
    PlatformWait(10);
    std::uint32_t read = 0;
    return FT_Read(Handle, Buffer.data(), Count, &read) == FT_OK && read >= 1;
}

void TPlatformManager::OnReadTimer() {
    ReleaseRetired();
    if (!connected_ || reading_)
        return;
    TUse use(*this);
    // A wait that processes messages inside the handling of a reply must not read the next one.
    reading_ = true;
    struct Clear {
        bool& Flag;
        ~Clear() { Flag = false; }
    } clear{reading_};
    TPlatformBuffer buffer{};
    if (ReadPlatformBuffer(NewCommunication ? 5 : 1, buffer))
        ProcessBuffer(buffer);
}

void TPlatformManager::OnLinkCheckTimer() {
    ReleaseRetired();
    TPlatform* platform = ConnectedPlatform();
    if (!platform)
        return;
    std::uint32_t queued = 0;
    if (FT_GetQueueStatus(platform->Handle, &queued) != FT_OK)
        SetConnected(false);
}

// ---- Replies ----

void TPlatformManager::ProcessBuffer(const TPlatformBuffer& Buffer) {
    LogPlatformBuffer(Buffer);
    if (!Platform)
        return;
    TPlatform& p = *Platform;
    TPlatformSettings& s = *p.Settings;
    const bool fresh = NewCommunication;
    const std::uint8_t code = ReplyCode(Buffer, fresh);
    const int d1 = Buffer[2], d2 = Buffer[3], d3 = Buffer[4];
    const int value = ReplyValue16(Buffer);

    const int channel = LightChannelOfReply(code);
    if (channel > 0) {
        if (code == PlatformCode::ShadowLight)
            ExecuteCommand(std::make_unique<TPlatformUpdateLightStatusCommand>(&p, code, 116, d1, d2, 0xFF));
        else
            ExecuteCommand(
                std::make_unique<TPlatformUpdateLightStatusCommand>(&p, code, channel, d1, d2, d3));
        return;
    }
    if (fresh && code == PlatformCode::WorkAngleReport) {
        p.SetWorkAngle(value);
        return;
    }
    if (fresh && code == PlatformCode::StepsReport) {
        p.SetSteps(value);
        return;
    }
    if (StepsOfCode(code) > 0) {
        if (!fresh)
            p.SetSteps(code);
        else if (code == PlatformCode::StepsValue)
            p.SetSteps(value);
        return;
    }
    if (WorkAngleOfCode(code) > 0) {
        if (!fresh)
            p.SetWorkAngle(code);
        else if (code == PlatformCode::WorkAngleValue)
            p.SetWorkAngle(value);
        return;
    }
    switch (code) {
    case PlatformCode::Nothing:
        return;
    case PlatformCode::CalibrationDone:
        p.Settings->CalibrationRunning = false;
        Report(std::make_unique<TPlatformCalibrationDoneUIEvent>(&p));
        return;
    case PlatformCode::LaserStatus:
        ExecuteCommand(std::make_unique<TPlatformUpdateLaserCenteringStatusCommand>(&p, d1));
        return;
    case PlatformCode::StandbyStatus:
        ExecuteCommand(std::make_unique<TPlatformUpdateStandbyStatusCommand>(&p, d1));
        return;
    case PlatformCode::StepDone:
        PlatformLog(this, FORMAT("PLATFORM_COMMAND_PROGRAM_STEP_DONE - Steps: %d, CurrentStep: %d", s.Steps,
                                 s.CurrentStep));
        s.Turning = false;
        // The move under way when a series was stopped ends after the stop: no further shot.
        if (s.ProgramKind == 0 && !s.ProgramRunning)
            return;
        if (s.FinalizeRequested) {
            ExecuteCommand(std::make_unique<TPlatformStopProgramCommand>(&p));
        } else if (!s.IsLastStep()) {
            if (s.IsPauseRequested()) {
                s.SetPaused(true);
            } else {
                RunNextPlatformProgramStep();
                // The step's handling can end in a disconnection.
                if (ConnectedPlatform() != &p)
                    return;
                s.SetPaused(false);
            }
        }
        if (!s.SelectedAngles.empty() && static_cast<int>(s.SelectedAngles.size()) == s.CurrentStep)
            s.AllStepsEnd = true;
        return;
    case PlatformCode::AllStepsEnd:
        PlatformLog(this, FORMAT("PLATFORM_STATE_ALL_STEPS_END - Steps: %d, CurrentStep: %d", s.Steps,
                                 s.CurrentStep));
        if (!s.AllStepsEnd) {
            s.AllStepsEnd = true;
            if (s.IsLastStep())
                ExecuteCommand(std::make_unique<TPlatformFinalizeProgramCommand>(&p));
        }
        return;
    case PlatformCode::VideoTurn:
        if (d1 == 0) {
            MovieProgramState = 3;
            DoMovieProgramStep();
        } else if (d1 == 1) {
            MovieProgramState = 7;
            DoMovieProgramStep();
            MovieProgramState = 8;
            DoMovieProgramStep();
        }
        return;
    default:
        Report(std::make_unique<TPlatformSendInfoUIEvent>(&p, ByteToHex(code)));
        return;
    }
}

// ---- Requests ----

bool TPlatformManager::SendEvent(std::unique_ptr<TPlatformEvent> Event) {
    if (!Event)
        return true;
    TUse use(*this);
    return ProcessEvent(*Event);
}

bool TPlatformManager::ProcessEvent(TPlatformEvent& Event) {
    TPlatform* p = ConnectedPlatform();
    if (!p)
        return true;
    PlatformLog(this, "Processing Event: " + PlatformEventTypeName(Event.EventType));
    switch (Event.EventType) {
    case PEV_PLATFORM_FORCE_STOP:
        ExecuteCommand(std::make_unique<TPlatformForceStopProgramCommand>(p));
        break;
    case PEV_PLATFORM_START_PROGRAM:
        ExecuteCommand(std::make_unique<TPlatformStartProgramCommand>(p));
        break;
    case PEV_PLATFORM_CONTINUE_PROGRAM:
        ExecuteCommand(std::make_unique<TPlatformContinueProgramCommand>(p));
        break;
    case PEV_PLATFORM_PAUSE_ON:
        ExecuteCommand(std::make_unique<TPlatformPauseOnCommand>(p));
        break;
    case PEV_PLATFORM_PAUSE_OFF:
        ExecuteCommand(std::make_unique<TPlatformPauseOffCommand>(p));
        break;
    case PEV_PLATFORM_PREV_PROGRAM: {
        const auto& e = static_cast<TPlatformPreviousProgramEvent&>(Event);
        ExecuteCommand(std::make_unique<TPlatformPreviousProgramCommand>(p, e.Value, e.Flag));
        break;
    }
    case PEV_PLATFORM_NEXT_PROGRAM:
        ExecuteCommand(std::make_unique<TPlatformNextProgramCommand>(p));
        break;
    case PEV_PLATFORM_PREV_WORK_ANGLE:
        ExecuteCommand(std::make_unique<TPlatformPreviousWorkAngleCommand>(p));
        break;
    case PEV_PLATFORM_NEXT_WORK_ANGLE:
        ExecuteCommand(std::make_unique<TPlatformNextWorkAngleCommand>(
            p, static_cast<TPlatformNextWorkAngleEvent&>(Event).Value));
        break;
    case PEV_PLATFORM_CHANGE_LIGHT_STATUS:
        ExecuteCommand(std::make_unique<TPlatformSwitchLightCommand>(
            p, static_cast<TPlatformChangeLightStateEvent&>(Event).Entry));
        break;
    case PEV_PLATFORM_FREE_ROTATION_LEFT:
        ExecuteCommand(std::make_unique<TPlatformFreeRotationLeftCommand>(p));
        break;
    case PEV_PLATFORM_FREE_ROTATION_RIGHT:
        ExecuteCommand(std::make_unique<TPlatformFreeRotationRightCommand>(p));
        break;
    case PEV_PLATFORM_FREE_ROTATION_STOP:
        ExecuteCommand(std::make_unique<TPlatformFreeRotationStopCommand>(p));
        break;
    case PEV_PLATFORM_SET_PLATFORM_MODE:
        ExecuteCommand(std::make_unique<TPlatformSetPlatformModeCommand>(
            p, static_cast<TPlatformSetPlatformModeEvent&>(Event).Mode));
        break;
    case PEV_PLATFORM_SET_PROGRAM_SERIES:
        ExecuteCommand(std::make_unique<TPlatformSetProgramSeriesCommand>(
            p, static_cast<TPlatformSetProgramSeriesEvent&>(Event).Count));
        break;
    case PEV_PLATFORM_NEXT_PROGRAM_SERIE:
        ExecuteCommand(std::make_unique<TPlatformNextProgramSerieCommand>(p));
        break;
    case PEV_PLATFORM_PAUSE_AFTER_EACH_STEP:
        ExecuteCommand(std::make_unique<TPlatformSetPauseAfterEachStepCommand>(
            p, static_cast<TPlatformProgramPauseEachStepEvent&>(Event).Flag));
        break;
    case PEV_PLATFORM_START_VIDEO_PROGRAM:
        return StartVideoProgram();
    case PEV_PLATFORM_STOP_VIDEO_PROGRAM:
        StopVideoProgram();
        break;
    case PEV_PLATFORM_CANCEL_VIDEO_PROGRAM:
        CancelVideoProgram();
        break;
    case PEV_PLATFORM_LASER_CENTERING:
        if (p->HasLaserCentering())
            return static_cast<TPlatformLaserCenteringEvent&>(Event).Flag ? LaserCenteringOn()
                                                                          : LaserCenteringOff();
        break;
    case PEV_PLATFORM_STANDBY_STATUS:
        if (p->HasStandby())
            return SetStandby(static_cast<TPlatformStandbyStatusEvent&>(Event).Value);
        break;
    case PEV_APPLICATION_CLOSE:
        ExecuteCommand(std::make_unique<TApplicationClosePlatformCommand>(p, Detector));
        break;
    case PEV_STOP_PLATFORM_DETECTION: {
        TStopPlatformDetectionCommand command(Detector);
        TPlatformCommandResult result;
        command.Execute(result);
        break;
    }
    case PEV_PLATFORM_MOVE:
    case PEV_PLATFORM_ARM_ANGLE:
    case PEV_PLATFORM_ARM_HEIGHT:
        break;
    }
    return true;
}

void TPlatformManager::ExecuteCommand(std::unique_ptr<TPlatformCommand> Command) {
    TUse use(*this);
    TPlatformCommandResult result;
    result.Code = -1;
    // Only the connected platform runs commands: the detector's thread may still be building the next.
    TPlatform* platform = ConnectedPlatform();
    if (platform && platform->Ready == 1 && Command->Platform == platform) {
        for (int attempt = 1; result.Code != 0 && attempt <= CommandAttempts; ++attempt) {
            try {
                Command->Execute(result);
            } catch (const std::exception& e) {
                result.Code = -1;
                result.Message = e.what();
            }
            PlatformLog(this, FORMAT("Executing platform [%s] command \"%s\". Result: %d",
                                     platform->GetPlatformInfo().c_str(), Command->ClassName().c_str(),
                                     result.Code));
            if (result.Code != 0)
                PlatformWait(1000);
            // A command can end the connection; nothing is retried on a platform that is gone.
            if (ConnectedPlatform() != platform)
                return;
        }
    }
    if (result.Code != 0)
        Report(std::make_unique<TPlatformCommandErrorUIEvent>(platform, result));
}

void TPlatformManager::StartProgram() {
    ExecuteCommand(std::make_unique<TPlatformStartProgramCommand>(ConnectedPlatform()));
}

bool TPlatformManager::IsProgramRunning() const {
    const TPlatform* p = ConnectedPlatform();
    return p && p->Settings->ProgramRunning;
}

bool TPlatformManager::IsVideoProgramRunning() const {
    const TPlatform* p = ConnectedPlatform();
    return p && p->Settings->VideoProgramRunning;
}

bool TPlatformManager::IsOperationInProgress() const {
    const TPlatform* p = ConnectedPlatform();
    if (!p)
        return false;
    const TPlatformSettings& s = *p->Settings;
    return s.ProgramRunning || s.VideoProgramRunning || s.FreeRotationRunning || s.CalibrationRunning;
}

bool TPlatformManager::AreAllLightsOff() const {
    const TPlatform* p = ConnectedPlatform();
    return !p || p->AreAllLightsOff();
}

bool TPlatformManager::AreAllLightsAt100Percent() const {
    const TPlatform* p = ConnectedPlatform();
    return p && p->AreAllLightsAt100Percent();
}

void TPlatformManager::StartCalibration() {
    TPlatform* p = ConnectedPlatform();
    if (p && p->TurnOffAllLights())
        p->SetCalibrationLight(true);
}

bool TPlatformManager::DoCalibrate() {
    TPlatform* p = ConnectedPlatform();
    if (!p || !p->SendCalibrationStart())
        return false;
    p->Settings->CalibrationRunning = true;
    return true;
}

bool TPlatformManager::CancelCalibration() {
    TPlatform* p = ConnectedPlatform();
    if (!p)
        return false;
    p->Settings->CalibrationRunning = false;
    return p->SendCalibrationCancel();
}

void TPlatformManager::EndCalibration() {
    if (TPlatform* p = ConnectedPlatform()) {
        p->Settings->CalibrationRunning = false;
        p->SetCalibrationLight(false);
    }
}

bool TPlatformManager::LaserCenteringOn() {
    if (!ConnectedPlatform())
        return false;
    const bool sent = Platform->LaserCenteringOn();
    TRequestedLightState shadow;
    shadow.Channel = 116;
    shadow.Level = 0;
    Platform->SwitchLight(shadow);
    return sent;
}

bool TPlatformManager::LaserCenteringOff() {
    TPlatform* p = ConnectedPlatform();
    return p && p->LaserCenteringOff();
}

bool TPlatformManager::SetStandby(int Value) {
    TPlatform* p = ConnectedPlatform();
    return p && p->SetStandby(Value);
}

// ---- Program series and video program ----

void TPlatformManager::RunNextPlatformProgramStep() {
    TPlatform* p = ConnectedPlatform();
    if (!p)
        return;
    TPlatformSettings& s = *p->Settings;
    PlatformLog(this, FORMAT("TPlatformManager.RunNextPlatformProgramStep - Steps: %d, CurrentStep: %d",
                             s.Steps, s.CurrentStep));
    if (IPlatformCameraLink* cameras = Cameras()) {
        cameras->SetPictureName(s.PictureName);
        cameras->SetPicturePath(s.PicturePath);
    }
    PlatformWait(s.StepDelay * 1000, TPlatformWaitKind::WithMessages);
    if (IPlatformCameraLink* cameras = Cameras())
        cameras->TakePicture();
}

void TPlatformManager::SetMovieProgramTimer(bool Enabled) {
    movieTimerEnabled_ = Enabled;
    if (Enabled)
        movieProgramTimer_->start();
    else
        movieProgramTimer_->stop();
}

bool TPlatformManager::MovieProgramTimerEnabled() const {
    return movieTimerEnabled_;
}

bool TPlatformManager::StartVideoProgram() {
    if (!ConnectedPlatform())
        return false;
    IPlatformCameraLink* cameras = Cameras();
    if (!cameras || !cameras->VideoRecording(TPlatformVideoRequest::Initialize))
        return false;
    MovieProgramState = 0;
    MovieProgramSeconds = 0;
    if (!NewCommunication) {
        SetMovieProgramTimer(true);
        ConnectedPlatform()->Settings->VideoProgramRunning = true;
        return true;
    }
    TPlatform* p = ConnectedPlatform();
    ExecuteCommand(std::make_unique<TPlatformStartVideoNewCommunicationCommand>(p));
    if (ConnectedPlatform() != p)
        return false;
    SetMovieProgramTimer(false);
    p->Settings->VideoProgramRunning = true;
    Report(std::make_unique<TPlatformFreeRotateStartUIEvent>(p));
    return true;
}

void TPlatformManager::EndVideoProgram(TPlatformVideoRequest Request) {
    if (IPlatformCameraLink* cameras = Cameras())
        cameras->VideoRecording(Request);
    if (TPlatform* p = ConnectedPlatform()) {
        p->StopProgram();
        p->Settings->VideoProgramRunning = false;
    }
    SetMovieProgramTimer(false);
}

void TPlatformManager::StopVideoProgram() {
    EndVideoProgram(TPlatformVideoRequest::Stop);
}

void TPlatformManager::CancelVideoProgram() {
    EndVideoProgram(TPlatformVideoRequest::Cancel);
}

void TPlatformManager::DoMovieProgramStep() {
    MovieProgramSeconds = 0;
    PlatformLog(this, "DoMovieProgramStep: " + std::to_string(MovieProgramState));
    if (OnMovieProgramStep)
        OnMovieProgramStep(*this, MovieProgramState);
    TPlatform* p = ConnectedPlatform();
    if (!p)
        return;
    IPlatformCameraLink* cameras = Cameras();
    switch (MovieProgramState) {
    case 0:
        MovieProgramState = 1;
        break;
    case 1:
    case 5:
        ExecuteCommand(std::make_unique<TPlatformFreeRotationLeftCommand>(p));
        break;
    case 2:
    case 6:
        ExecuteCommand(std::make_unique<TPlatformForceStopProgramCommand>(p));
        break;
    case 3:
        if (cameras)
            cameras->VideoRecording(TPlatformVideoRequest::Start);
        break;
    case 4:
        ExecuteCommand(std::make_unique<TPlatformFreeRotationRightCommand>(p));
        break;
    case 7:
        if (cameras)
            cameras->VideoRecording(TPlatformVideoRequest::Stop);
        break;
    case 8:
        ExecuteCommand(std::make_unique<TPlatformForceStopProgramCommand>(p));
        SetMovieProgramTimer(false);
        if (ConnectedPlatform() == p)
            p->Settings->VideoProgramRunning = false;
        break;
    default:
        break;
    }
}

void TPlatformManager::OnMovieProgramTimer() {
    TPlatform* p = ConnectedPlatform();
    if (!p) {
        SetMovieProgramTimer(false);
        return;
    }
    TUse use(*this);
    const TPlatformSettings& s = *p->Settings;
    const int turn = s.VideoAngle == 360 ? s.VideoFullTurnTime : s.VideoAngle * s.VideoFullTurnTime / 360;
    const int half = s.VideoAngle == 360 ? 0 : turn / 2;
    const auto step = [this](int state) {
        MovieProgramState = state;
        DoMovieProgramStep();
    };
    if (MovieProgramState == 0)
        step(1);
    if (MovieProgramState == 1 && MovieProgramSeconds >= half + 3)
        step(2);
    if (MovieProgramState == 2 && MovieProgramSeconds > 1)
        step(4);
    if (MovieProgramState == 4 && MovieProgramSeconds > 2)
        step(3);
    if (MovieProgramState == 3 && MovieProgramSeconds >= turn)
        step(7);
    if (MovieProgramState == 7)
        step(6);
    if (MovieProgramState == 6 && MovieProgramSeconds > 1) {
        if (half == 0)
            MovieProgramState = 5;
        else
            step(5);
    }
    if (MovieProgramState == 5 && MovieProgramSeconds >= half + 1)
        step(8);
    ++MovieProgramSeconds;
}

// ---- Camera arm ----

bool TBoomtrakManager::ProcessEvent(TPlatformEvent& Event) {
    const bool result = TPlatformManager::ProcessEvent(Event);
    auto* arm = dynamic_cast<TPlatformBoomtrak*>(ConnectedPlatform());
    if (!arm)
        return result;
    if (Event.EventType == PEV_PLATFORM_ARM_ANGLE) {
        const bool sent = arm->SendArmAngle(static_cast<TBoomtrakAngleEvent&>(Event).Value) == 0;
        if (sent)
            SetArmAngularState(1);
        return sent;
    }
    if (Event.EventType == PEV_PLATFORM_ARM_HEIGHT) {
        const bool sent = arm->SendArmHeight(static_cast<TBoomtrakHeightEvent&>(Event).Value) == 0;
        if (sent)
            SetArmVerticalState(1);
        return sent;
    }
    return result;
}

void TBoomtrakManager::ProcessBuffer(const TPlatformBuffer& Buffer) {
    const std::uint8_t code = Buffer[1];
    const int d1 = Buffer[2];
    switch (code) {
    case PlatformCode::Nothing:
        LogPlatformBuffer(Buffer);
        return;
    case PlatformCode::ArmAngleReport:
        LogPlatformBuffer(Buffer);
        if (d1 == 0xFF) {
            SetArmAngularState(0);
        } else {
            Report(std::make_unique<TPlatformArmAngleUIEvent>(Platform.get(), d1));
            SetArmAngularState(2);
        }
        return;
    case PlatformCode::ArmHeightReport:
        LogPlatformBuffer(Buffer);
        if (d1 == 0xFF) {
            SetArmVerticalState(0);
        } else {
            Report(std::make_unique<TPlatformArmHeightUIEvent>(Platform.get(), d1));
            SetArmVerticalState(2);
        }
        return;
    case PlatformCode::ArmAngleDone:
        LogPlatformBuffer(Buffer);
        SetArmAngularState(3);
        return;
    default:
        TPlatformManager::ProcessBuffer(Buffer);
        return;
    }
}

void TBoomtrakManager::SetConnected(bool Value) {
    if (Value)
        ArmAngularState = 0;
    TPlatformManager::SetConnected(Value);
}

void TBoomtrakManager::SetArmAngularState(int Value) {
    if (Value == ArmAngularState)
        return;
    ArmAngularState = Value;
    Report(std::make_unique<TPlatformArmAngularStateUIEvent>(Platform.get(), Value));
}

void TBoomtrakManager::SetArmVerticalState(int Value) {
    if (Value == ArmVerticalState)
        return;
    ArmVerticalState = Value;
    Report(std::make_unique<TPlatformArmVerticalStateUIEvent>(Platform.get(), Value));
}
