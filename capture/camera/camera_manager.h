// TCameraManager: the registry of connected cameras, the routing of camera events, and the UI event
// manager through which every camera reports.
#pragma once

#include "camera/camera.h"
#include "camera/camera_event.h"
#include "core/camera_access.h"
#include "core/object.h"
#include "core/uievent_manager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Every operation on the camera list holds the list's lock, which is re-entrant for its thread and is
// taken after the camera critical section. The manager registers itself as the camera layer core
// reaches (core/camera_access.h) while it lives.
class TCameraManager : public TObject, public ICameraAccess {
public:
    static constexpr std::int32_t AllCamerasIndex = 255;

    TCameraManager();
    ~TCameraManager() override;
    TCameraManager(const TCameraManager&) = delete;
    TCameraManager& operator=(const TCameraManager&) = delete;

    // Hands the event to the listener of Camera when given, else of every camera when all are selected
    // (stopping at the first that answers false), else of the current camera; frees it afterwards. True
    // with no camera registered. A listener's exception passes to the caller.
    bool SendEvent(std::unique_ptr<TCameraEvent> event, TCamera* camera = nullptr);

    // Takes the camera and makes it current; false (and the camera freed) on failure.
    bool AddCamera(std::unique_ptr<TCamera> camera);
    // Stops the camera's timers and frees it; false when no camera has that name.
    bool RemoveCamera(const std::string& name);
    bool RemoveCameraByIndex(std::int32_t index);

    TCamera* FindCameraByName(const std::string& name);
    TCamera* GetCameraByIndex(std::int32_t index);
    TCamera* GetCameraByPortNumber(std::int32_t port);
    std::int32_t GetCameraCount() override;
    bool IsAnyCameraConnected();
    // Null when no camera is connected or all are selected; an unchosen index becomes 0 first.
    TCamera* GetCurrentCamera();
    // -1 when none is chosen, none is registered or all are selected.
    std::int32_t GetCurrentCameraPortNumber();
    bool AllCamerasSelected() override;
    std::int32_t CurrentCameraIndex() const { return currentCameraIndex_; }
    void SetCurrentCameraIndex(std::int32_t index);
    void SelectCameraByPortNumber(std::int32_t port);
    void SetOnCurrentCameraChanged(std::function<void(TCameraManager&)> handler);

    // The lowest port 1..5 that no camera but the one named Name holds; -1 when none is left.
    std::int32_t GetFreePortNumber(const std::string& name);
    // Gives the camera on FromPort the port ToPort and shifts the ports between by one.
    bool MoveCamera(std::int32_t fromPort, std::int32_t toPort);

    TUIEventManager& UIEventManager() { return *uiEventManager_; }

    // ICameraAccess
    bool IsRegisteredCamera(TObject* object) override;
    std::int32_t GetCameraPortNumber(TObject* camera) override;
    TUIEventManager& GetUIEventManager() override { return UIEventManager(); }
    void SetLiveViewTimerEnabled(bool enabled) override;

private:
    std::recursive_mutex camerasLock_;
    std::vector<std::unique_ptr<TCamera>> cameras_;
    std::int32_t currentCameraIndex_ = -1;
    std::function<void(TCameraManager&)> onCurrentCameraChanged_;
    std::unique_ptr<TUIEventManager> uiEventManager_;
};

// The program's camera manager: null before InitCameraManager and after FinalizeCameraManager.
TCameraManager* CameraManager();
void InitCameraManager();
void FinalizeCameraManager();
