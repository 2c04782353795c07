// One connected turntable or camera arm: its settings, function information, lights, the command
// writer, the program-series operations and the events the manager turns into UI events.
#pragma once

#include "core/object.h"
#include "core/records.h"
#include "d2xx/ftd2xx.h"
#include "platform/platform_light.h"
#include "platform/platform_protocol.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TPlatform;
class TPlatformManager;

class TPlatformSettings : public TObject {
public:
    using TValueHandler = std::function<void(TPlatformSettings& Sender, int Value)>;
    using TNotifyHandler = std::function<void(TPlatformSettings& Sender)>;

    // Position reached by the running program, tenths of a degree.
    int CurrentStepAngle = 0;
    // Seconds of a full video turn.
    int VideoFullTurnTime = 35;
    // Seconds to wait before each picture of a step.
    int StepDelay = 0;
    // Pictures received for the current step, counted by the caller.
    int PicsForCurStep = 0;
    // Pictures of the program the image processor has finished, counted by the caller.
    int ProcessedPictures = 0;
    bool VideoProgramRunning = false;
    TNotifyHandler OnPausedChange;
    int RequestedWorkAngle = -1;
    int RequestedSteps = -1;
    // Absolute positions in tenths of a degree, one a step; empty for an even division.
    std::vector<int> SelectedAngles;
    int VideoAngle = 360;
    int Steps = 0;
    int CurrentStep = 1;
    int WorkAngle = 0;
    bool ProgramRunning = false;
    bool AllStepsEnd = false;
    // 0 a program series, 1 free movement.
    int ProgramKind = 0;
    std::chrono::system_clock::time_point FreeRotationStartTime{};
    // From the start of free movement to its stop.
    bool FreeRotationRunning = false;
    // From the calibration's start command to its end, its cancel or the turntable's report.
    bool CalibrationRunning = false;
    bool FinalizeRequested = false;
    // A move was sent and its step-done report has not come yet.
    bool Turning = false;
    int SeriesCount = 0;
    int MinSeries = 1;
    int MaxSeries = 30;
    int CurrentSerie = 1;
    bool ForceStop = false;
    bool PauseOn = false;
    bool PauseAfterEachStep = false;
    bool Paused = false;
    std::string PicturePath;
    std::string PictureName;
    TValueHandler OnStepsChange;
    TValueHandler OnWorkAngleChange;
    // The generation of the connected device: reports are values (new) or codes (old).
    bool NewCommunication = false;

    void SetStepsCode(int CodeOrValue);
    void SetWorkAngleCode(int CodeOrValue);
    void SetCurrentStep(int Step);
    bool IsLastStep() const;
    bool IsPauseRequested() const { return PauseOn || PauseAfterEachStep; }
    void SetPaused(bool Value);
    // "0,900,1800".
    std::string SelectedAnglesText() const;
};

class TPlatform : public TObject {
public:
    using TNotifyHandler = std::function<void(TPlatform& Sender)>;
    static constexpr int RequestedLightCount = 21;

    explicit TPlatform(FT_HANDLE Handle);
    ~TPlatform() override;
    TPlatform(const TPlatform&) = delete;
    TPlatform& operator=(const TPlatform&) = delete;

    std::string Description;
    std::unique_ptr<TPlatformFunctionsInfo> FunctionsInfo;
    std::string MaskLights;
    std::string PictureLights;
    FT_HANDLE Handle = 0;
    std::vector<std::unique_ptr<TPlatformLight>> Lights;
    std::string SerialNumber;
    int StandbyStatus = 0;
    int Ready = 0;
    std::unique_ptr<TPlatformSettings> Settings;
    std::uint64_t AllLightsSetTime = 0;
    std::uint64_t LightsRequestTime = 0;
    bool NewCommunication = false;
    TNotifyHandler OnProgramStart, OnProgramEnd, OnFreeRotateStart, OnFreeRotateEnd, OnProgramSerieStart,
        OnProgramSerieEnd, OnProgramSeriesChange, OnPauseOn, OnPauseOff, OnSettingsChange;
    std::array<TRequestedLightState, RequestedLightCount> RequestedLights;
    // The manager that owns this platform; set by the manager when it creates the model.
    TPlatformManager* Manager = nullptr;

    // The 22 names of the steps and work-angle codes.
    static const std::vector<std::pair<std::string, std::uint8_t>>& CodeNames() {
        return PlatformCodeNames();
    }

    // Model operations, in the order of the virtual table.
    virtual std::string GetPlatformName() const = 0;
    virtual TPlatformFamily GetPlatformFamily() const = 0;
    // -1 no calibration, 0 laser, 1 magnet.
    virtual int GetExtendedFunctionValue() const;
    virtual bool HasExtendedFunction() const;
    virtual bool CanRunProgram(const TPlatformSettings& settings) const;
    virtual std::vector<int> GetExtraLightChannels() const { return {}; }
    virtual std::string GetDefaultLights() const { return DefaultLights(); }
    virtual void SendDefaultLightState();
    virtual void AddShadowLight() {}

    // Command writer.
    static TPlatformCommandRecord BuildCommand(std::uint8_t Command, std::uint8_t P1 = 0, std::uint8_t P2 = 0,
                                               std::uint8_t P3 = 0, std::uint8_t P4 = 0);
    // Waits 50 ms, writes the frame of the connection's generation and returns the driver status.
    int SendBuffer(const TPlatformCommandRecord& Record);
    int SendCommandByte(std::uint8_t Command);

    int NextWorkAngle(int Value);
    int PreviousWorkAngle();
    int NextProgram();
    int PreviousProgram(int Value, bool Flag);
    int StartFreeMode();
    int FreeRotationLeft();
    int FreeRotationRight();
    int FreeRotationStop();
    bool LaserCenteringOn();
    bool LaserCenteringOff();
    bool SetStandby(int Value);
    int SendConnectCommand();
    int SendFunctionInfoRequest();
    bool SendCalibrationStart();
    bool SendCalibrationCancel();
    bool SetCalibrationLight(bool On);
    int StartVideoNewCommunication();

    // Capability queries.
    bool HasLaserCentering() const;
    bool HasDimmableLights() const;
    int GetLightReactionPercentage() const;
    // A whole-light level as it goes on the wire (tenths, rounded toward zero, unless the device dims
    // in single percents), and as the device reports it back.
    int LightValueSent(int Level) const;
    int LightLevelHeld(int Level) const;
    bool CanSelectStepAngles() const;
    bool HasStandby() const;
    bool HasShadowLight() const;
    std::string GetFamilyCode() const;
    // "Serial No.: %s, Handle: %s".
    std::string GetPlatformInfo() const;

    // Settings driven by the device's reports.
    void SetSteps(int CodeOrValue);
    void SetWorkAngle(int CodeOrValue);
    void SetProgramSeries(int Count);
    void InitSettings();

    // Lights off, laser off, handle closed; returns the close status.
    int Disconnect();

    // Lights.
    TPlatformLight* GetLightByChannel(int Channel) const;
    int SwitchLight(const TRequestedLightState& Entry);
    void SetLightsFromString(const std::string& Text);
    bool TurnOnAllLights(int Level);
    bool TurnOffAllLights();
    std::string GetLightsString() const;
    std::string BuildMaskLights() const;
    std::string GetMaskLights() const;
    std::string GetPictureLights() const;
    static std::string DefaultLights();
    bool AreAllLightsOff() const;
    bool AreAllLightsAt100Percent() const;
    // Whether a light report carries section levels: new communication, a channel of
    // GetExtraLightChannels and a third value other than 0xFF.
    bool IsSectionReport(int Channel, int Value3) const;
    // Applies a light report to the light of Channel (none: false). Levels arrive in percent.
    bool ApplyLightReport(int Code, int Channel, int Level, int Value2, int Value3);
    // True (and the entries freed) when requests are pending and every one is met.
    bool ConfirmRequestedLights();

    // Program series.
    int StartProgram();
    int StartProgramSerie();
    int NextProgramSerie();
    int MoveToNextStep();
    int ContinueProgram();
    int FinalizeProgram();
    int StopProgram();
    int ForceStopProgram();
    void PauseOn();
    void PauseOff();

protected:
    // Sends a rotation (0x0D) by a move in tenths of a degree.
    int SendRotation(int MoveTenths, bool Flag);
    // Free movement, then the rotation command of one direction.
    static void Fire(const TNotifyHandler& handler, TPlatform& sender) {
        if (handler)
            handler(sender);
    }
    // Adds lights of class L, each given as channel, X, Y and placement.
    template <class L> void AddLights(std::initializer_list<std::array<int, 4>> places) {
        for (const auto& place : places)
            Lights.push_back(TPlatformLight::Create<L>(place[0], place[1], place[2], place[3]));
    }
    int FreeRotation(std::uint8_t Direction);
};
