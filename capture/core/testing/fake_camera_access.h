// For tests: the camera layer as core sees it, registered for the life of the object, with an event
// manager of its own.
#pragma once

#include "core/camera_access.h"
#include "core/uievent_manager.h"

#include <cstdint>
#include <functional>

class TFakeCameraAccess : public ICameraAccess {
public:
    TFakeCameraAccess() { RegisterCameraAccess(this); }
    ~TFakeCameraAccess() override { UnregisterCameraAccess(this); }
    TFakeCameraAccess(const TFakeCameraAccess&) = delete;
    TFakeCameraAccess& operator=(const TFakeCameraAccess&) = delete;

    std::int32_t GetCameraCount() override { return Count; }
    bool AllCamerasSelected() override { return All; }
    bool IsRegisteredCamera(TObject*) override { return Registered; }
    std::int32_t GetCameraPortNumber(TObject*) override { return Port; }
    TUIEventManager& GetUIEventManager() override { return Events; }
    void SetLiveViewTimerEnabled(bool enabled) override {
        if (OnLiveViewTimer) {
            OnLiveViewTimer(enabled);
        }
    }

    std::int32_t Count = 1;
    bool All = false;
    std::int32_t Port = 1;
    bool Registered = true;
    std::function<void(bool enabled)> OnLiveViewTimer;
    TUIEventManager Events;
};
