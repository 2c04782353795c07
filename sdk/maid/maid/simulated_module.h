// The simulated camera module: a module library with simulated cameras behind it, and the
// control interface through which tests configure and observe it.
//
// The library is built into the program folder as kSimulatedModuleName + ".md3" and listed in
// the shipped "NikonModulesList.ini". When it is loaded it attaches as many cameras as the
// environment variable kCamerasVariable says (one when it is not set). Tests reach the
// control interface with the exported kControlSymbol on their own handle of the library.
#pragma once

#include "maid/maid.h"

#include <cstdint>
#include <string>
#include <vector>

namespace maid::sim {

constexpr const char* kSimulatedModuleName = "KavendaSimulated";
constexpr const char* kControlSymbol = "KavendaSimulatedModuleControl";
constexpr const char* kCamerasVariable = "KAVENDA_SIM_NIKON_CAMERAS";
// The name the module reports for itself unless Reset gives another; it decides the layout of
// the live-view header and the white-balance shift grid, as the module families do.
constexpr const char* kDefaultModuleName = "Type0020 Module";

struct CameraConfig {
    std::string name = "Nikon Simulated Body";
    bool autofocusCapture = true;  // offers cap::CaptureWithAutofocus
    bool preCapture = true;        // offers cap::PreCapture
    bool manualFocus = false;      // cap::Autofocus reads 18: nothing to start
    int pictureWidth = 960;
    int pictureHeight = 640;
    int liveViewWidth = 480;
    int liveViewHeight = 320;
    int sensorWidth = 6000;   // the live-view coordinates
    int sensorHeight = 4000;
    uint32_t blockSize = 256 * 1024;  // bytes a data-procedure call carries
    int captureLatency = 2;           // asynchronous passes until a capture completes
    int32_t captureStartAnswer = maid::result::Pending;
    uint32_t movieCardStatus = 0;
    uint32_t liveViewProhibited = 0;
    int32_t shootingMode = 22;
    int32_t batteryLevel = 80;
    // Movies are recorded from the studio; without recording (or a movie codec) a movie is movieBytes of
    // stand-in bytes.
    bool recordMovies = true;
    int movieWidth = 640;
    int movieHeight = 426;
    size_t rawBytes = 200000;
    size_t movieBytes = 300000;
    int vanishAfterBlocks = -1;  // unplugged after this many blocks of a transfer
};

struct CallRecord {
    uint32_t objectType = 0;  // 0 for a call without object
    uint32_t objectId = 0;
    uint32_t command = 0;
    uint32_t param = 0;
    uint32_t dataType = 0;
    intptr_t data = 0;
    int32_t result = 0;
};

constexpr uint32_t kAnyCapability = 0xFFFFFFFF;

class Control {
public:
    virtual ~Control() = default;

    // No cameras, objects, outstanding work, failures or logged calls.
    virtual void Reset(const std::string& moduleName = kDefaultModuleName) = 0;
    virtual uint32_t AttachCamera(const CameraConfig& config = {}) = 0;  // answers the camera's id
    virtual void DetachCamera(uint32_t cameraId) = 0;
    // The next `count` calls of the command (on the capability, for capability commands)
    // answer `result` and do nothing else.
    virtual void FailNext(uint32_t command, uint32_t capability, int32_t result, int count = 1) = 0;

    virtual uint32_t UnsignedValue(uint32_t cameraId, uint32_t capability) const = 0;
    virtual uint32_t EnumIndex(uint32_t cameraId, uint32_t capability) const = 0;
    virtual uint32_t RangeIndex(uint32_t cameraId, uint32_t capability) const = 0;
    virtual MaidPoint ZoomCentre(uint32_t cameraId) const = 0;
    virtual int FocusPosition(uint32_t cameraId) const = 0;
    virtual int ShotsTaken(uint32_t cameraId) const = 0;
    virtual int ShotsWaiting(uint32_t cameraId) const = 0;  // taken but not transferred and closed
    virtual size_t OpenObjects() const = 0;
    virtual size_t OutstandingWork() const = 0;  // asynchronous calls not completed yet
    virtual std::vector<CallRecord> Calls() const = 0;
    virtual void ClearCalls() = 0;
};

using ControlProc = Control* (*)();

}  // namespace maid::sim
