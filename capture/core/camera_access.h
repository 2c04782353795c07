// What core asks of the camera layer, through an interface the camera manager registers when it is
// created, so core never links the camera library.
#pragma once

#include <cstdint>

class TObject;
class TUIEventManager;

class ICameraAccess {
public:
    virtual ~ICameraAccess() = default;

    // Every call may come from any thread.
    virtual std::int32_t GetCameraCount() = 0;
    virtual bool AllCamerasSelected() = 0;
    // Whether Object is one of the registered cameras; a camera that was removed is not.
    virtual bool IsRegisteredCamera(TObject* object) = 0;
    // The port number of a registered camera (Camera is the camera object that raised a report);
    // -1 when it is no registered camera (it may be gone already); throws when it has no free port.
    virtual std::int32_t GetCameraPortNumber(TObject* camera) = 0;
    // The event manager through which the cameras report to the user interface.
    virtual TUIEventManager& GetUIEventManager() = 0;
    // Stops or restarts the live-view timer of the current camera, or of every camera when all are
    // selected; GUI thread only.
    virtual void SetLiveViewTimerEnabled(bool enabled) = 0;
};

// Registers Access for the whole process; a later registration replaces it.
void RegisterCameraAccess(ICameraAccess* access);
// Removes Access when it is the registered one.
void UnregisterCameraAccess(ICameraAccess* access);
// The registered camera layer, or null when no camera manager exists.
ICameraAccess* CameraAccess();

// Stops the cameras' live-view timer for its life (while a modal window is open); with Active false it
// does nothing. A failure to switch the timer is logged, never thrown.
class TLiveViewPause {
public:
    explicit TLiveViewPause(bool active);
    ~TLiveViewPause();
    TLiveViewPause(const TLiveViewPause&) = delete;
    TLiveViewPause& operator=(const TLiveViewPause&) = delete;

private:
    void Switch(bool enabled) noexcept;
    ICameraAccess* cameras_;
};
