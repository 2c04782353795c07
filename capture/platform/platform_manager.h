// The owner of one connected turntable (TPlatformManager) or camera arm (TBoomtrakManager): takes the
// device from the detector, reads and decodes its replies, checks the link, runs requests as commands
// with retries and reports everything as UI events.
#pragma once

#include "core/object.h"
#include "core/uievent.h"
#include "core/uievent_manager.h"
#include "d2xx/ftd2xx.h"
#include "platform/platform_protocol.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QTimer;
class IPlatformCameraLink;
enum class TPlatformVideoRequest;
class TPlatform;
class TPlatformCommand;
class TPlatformDetector;
class TPlatformEvent;

class TPlatformManager : public TObject {
public:
    using TMovieProgramStepHandler = std::function<void(TPlatformManager& Sender, int State)>;
    static constexpr int ReadInterval = 50;        // ms
    static constexpr int LinkCheckInterval = 1000; // ms
    static constexpr int MovieProgramInterval = 1000;
    static constexpr int CommandAttempts = 5;

    // Create on the GUI thread: the timers and the immediate dispatch of UI events belong to it.
    TPlatformManager();
    ~TPlatformManager() override;
    TPlatformManager(const TPlatformManager&) = delete;
    TPlatformManager& operator=(const TPlatformManager&) = delete;

    TMovieProgramStepHandler OnMovieProgramStep;
    std::atomic<bool> NewCommunication{false};
    std::unique_ptr<TUIEventManager> EventManager;
    std::unique_ptr<TPlatform> Platform;
    int MovieProgramState = 0;
    int MovieProgramSeconds = 0;
    FT_HANDLE Handle = 0;
    std::string Description;
    // Where the program series and the video program send their camera requests; none: dropped.
    std::shared_ptr<IPlatformCameraLink> CameraLink;
    // The detector stopped by the close and stop-detection requests; not owned, may be null.
    TPlatformDetector* Detector = nullptr;

    bool IsConnected() const { return connected_; }
    // The platform while connected; none before the connection is complete (the detector's thread
    // builds it) and after it ended.
    TPlatform* ConnectedPlatform() const { return connected_ ? Platform.get() : nullptr; }
    // The serial number of the connected device; empty while nothing is connected.
    std::string ConnectedSerialNumber() const;
    // Whether the connected device has this serial number (an empty one included).
    bool HoldsDevice(const std::string& SerialNumber) const;
    IPlatformCameraLink* Cameras() const { return CameraLink.get(); }

    // Virtual operations.
    virtual bool ProcessEvent(TPlatformEvent& Event);
    virtual void ExecuteCommand(std::unique_ptr<TPlatformCommand> Command);
    virtual void ProcessBuffer(const TPlatformBuffer& Buffer);
    virtual void SetConnected(bool Value);

    // Detection side (detector thread).
    void IdentifyPlatform(FT_HANDLE Device, int& Type, bool& SupportsFunctionInfo, bool& NewCommunicationOut);
    // Takes the device; throws std::runtime_error "Unknown platform." when the type has no model. The
    // result is always false.
    bool ConnectPlatform(FT_HANDLE Handle, const std::string& Description, const std::string& SerialNumber,
                         int Type, bool SupportsFunctionInfo, bool NewCommunicationIn);

    // Entry of every request of the user interface; the event is freed afterwards.
    bool SendEvent(std::unique_ptr<TPlatformEvent> Event);
    void StartProgram();
    bool IsProgramRunning() const;
    bool IsVideoProgramRunning() const;
    bool IsVideoRecording() const { return MovieProgramState == 3; }
    // A program series, the video program, free movement or a calibration is under way.
    bool IsOperationInProgress() const;
    bool AreAllLightsOff() const;
    bool AreAllLightsAt100Percent() const;
    // The calibration of the connected turntable: all lights off and, for the magnet method, its red
    // light on; the start and cancel commands (false when not sent); the red light off again.
    void StartCalibration();
    bool DoCalibrate();
    bool CancelCalibration();
    void EndCalibration();
    bool LaserCenteringOn();
    bool LaserCenteringOff();
    bool SetStandby(int Value);

    // Program series and video program.
    void RunNextPlatformProgramStep();
    bool StartVideoProgram();
    void StopVideoProgram();
    void CancelVideoProgram();
    void DoMovieProgramStep();

    // Timer handlers (GUI thread); tests call them directly to tick.
    void OnReadTimer();
    void OnLinkCheckTimer();
    void OnMovieProgramTimer();
    bool MovieProgramTimerEnabled() const;

    // Hands a UI event to the listeners: at once on the GUI thread, through the queue from any other
    // thread (the detector's connection work).
    void Report(std::unique_ptr<TUIEvent> Event);

    void LogPlatformBuffer(const TPlatformBuffer& Buffer);
    void LogBuffer(const std::string& PlatformInfo, const TPlatformBuffer& Buffer);

protected:
    bool GetPlatformFunctionInfo();
    void CreatePlatform(int Type);
    // Reads one reply of Count bytes; false when none was read.
    bool ReadPlatformBuffer(std::uint32_t Count, TPlatformBuffer& Buffer);
    void SetMovieProgramTimer(bool Enabled);
    void EndVideoProgram(TPlatformVideoRequest Request);
    void SetSerialNumber(const std::string& Value);

private:
    static bool ReadFrame(FT_HANDLE Device, TPlatformBuffer& Buffer);
    // Frees the disconnected platforms that nothing can reach any more: no call of this manager is
    // under way on the GUI thread (a wait that processes messages may run inside one) and no UI event
    // that names them waits in the queue.
    void ReleaseRetired();
    // Marks a call of the GUI thread that may reach the platform.
    struct TUse {
        explicit TUse(TPlatformManager& Manager);
        ~TUse();
        TPlatformManager& Owner;
    };

    std::atomic<bool> connected_{false};
    mutable std::mutex serialLock_;
    std::string serialNumber_;
    std::thread::id guiThread_;
    std::unique_ptr<QTimer> readTimer_;
    std::unique_ptr<QTimer> linkCheckTimer_;
    std::unique_ptr<QTimer> movieProgramTimer_;
    bool movieTimerEnabled_ = false;
    bool reading_ = false;
    std::vector<std::unique_ptr<TPlatform>> retired_;
    int useDepth_ = 0;
};

class TBoomtrakManager : public TPlatformManager {
public:
    int ArmAngularState = 0;
    int ArmVerticalState = 0;

    bool ProcessEvent(TPlatformEvent& Event) override;
    void ProcessBuffer(const TPlatformBuffer& Buffer) override;
    void SetConnected(bool Value) override;
    void SetArmAngularState(int Value);
    void SetArmVerticalState(int Value);
};
