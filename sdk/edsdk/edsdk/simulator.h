// The simulated camera bodies behind the Canon SDK layer, and the hook that runs its callbacks.
//
// The layer has no hardware backend on this platform: EdsGetCameraList lists the bodies
// attached here. Tests attach and configure bodies; the application installs the delivery
// hook. When the environment variable named by kSimulateVariable is set (and not "0"), the
// first EdsInitializeSDK of the process attaches one body with the default configuration.
#pragma once

#include "edsdk/edsdk.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eds::sim {

constexpr const char* kSimulateVariable = "KAVENDA_SIMULATE";

// The SDK's calls, for failure injection and the call log.
enum class Call {
    InitializeSDK,
    TerminateSDK,
    GetCameraList,
    GetChildCount,
    GetChildAtIndex,
    GetDeviceInfo,
    GetVolumeInfo,
    OpenSession,
    CloseSession,
    GetPropertySize,
    GetPropertyData,
    SetPropertyData,
    GetPropertyDesc,
    SendCommand,
    SendStatusCommand,
    SetCapacity,
    GetDirectoryItemInfo,
    Download,
    DownloadComplete,
    DeleteDirectoryItem,
    CreateMemoryStream,
    GetPointer,
    GetLength,
    CreateEvfImageRef,
    DownloadEvfImage,
    SetCameraStateEventHandler,
    SetObjectEventHandler,
    SetPropertyEventHandler,
    Release,
};

using Task = std::function<void()>;
// Runs a task later on the GUI thread; it must not run the task before it returns.
using DeliveryHook = std::function<void(Task)>;

// Without a hook (the default) callbacks wait in an internal queue.
void SetDeliveryHook(DeliveryHook hook);
// Runs the callbacks queued so far (those they queue wait for the next round) and
// returns how many ran; PumpAllEvents runs rounds until the queue stays empty.
size_t PumpEvents();
size_t PumpAllEvents();

struct Volume {
    uint32_t storageType = 2;  // 0: no card
    uint64_t capacityBytes = uint64_t(32) << 30;
    uint64_t freeBytes = uint64_t(32) << 30;
    std::string label = "SD";
};

struct BodyConfig {
    std::string model = "Canon Simulated Body";
    std::string port;  // empty: made from the body's number
    std::vector<Volume> volumes{Volume{}};
    bool fixedMovie = false;          // offers the fixed movie mode once switched on
    bool rollPitch = false;           // offers the level sensor once switched on
    bool softwareModeSelect = true;   // the shooting mode can be chosen by the computer
    int pictureWidth = 960;
    int pictureHeight = 640;
    int liveViewWidth = 480;
    int liveViewHeight = 320;
    EdsSize liveViewCoordinates{6000, 4000};
    int movieWidth = 640;
    int movieHeight = 426;
    uint64_t rawBytes = 200000;
    uint64_t movieBytes = 400000;  // what a movie needs on the card
    EdsRollPitch level{1, 150, -230, 0};
    int eventDelay = 0;                  // extra hand-overs before a callback runs
    std::map<uint32_t, int32_t> values;  // starting values that differ from the defaults
};

struct LoggedCall {
    Call call;
    uint32_t id = 0;  // property or command id
    int32_t param = 0;
    std::vector<int32_t> data;
};

struct BodyState;

// A handle on one attached body; copies refer to the same body.
class Body {
public:
    explicit Body(std::shared_ptr<BodyState> state);

    // The camera side.
    void Detach();  // unplugged: the shutdown state event follows
    void TurnDial(uint32_t propertyId, int32_t value);  // changed on the camera itself
    void SetAllowedValues(uint32_t propertyId, std::vector<int32_t> codes);
    void SetFocusResult(std::vector<EdsFocusPoint> points);  // what the next autofocus reports
    void FailNext(Call call, EdsError code, int count = 1);
    void VanishDuringNextDownload();  // half the bytes, then unplugged
    void FillCard();

    // What the computer did to it.
    bool Attached() const;
    bool SessionOpen() const;
    int LockDepth() const;
    bool CapacityAnnounced() const;
    int32_t Value(uint32_t propertyId) const;
    std::vector<int32_t> Values(uint32_t propertyId) const;
    size_t ItemsOnCard() const;
    size_t ItemsForHost() const;
    int ShotsTaken() const;
    int FocusPosition() const;
    std::vector<LoggedCall> Calls() const;
    std::vector<LoggedCall> Calls(Call call) const;
    void ClearCalls();

private:
    std::shared_ptr<BodyState> state_;
};

Body Attach(BodyConfig config = {});
// Back to the start: the SDK terminated, every body detached, queued callbacks, failures
// and the hook dropped; the next EdsInitializeSDK attaches the default body again when the
// environment asks for it.
void Reset();
// Fails the next `count` calls of this kind, whatever object they are made on.
void FailNext(Call call, EdsError code, int count = 1);
// Objects handed out (or held for an attached camera) that are not freed yet.
size_t LiveObjectCount();

}  // namespace eds::sim
