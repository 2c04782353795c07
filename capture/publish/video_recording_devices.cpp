#include "publish/video_recording_devices.h"

#include "camera/camera.h"
#include "camera/camera_event.h"
#include "camera/camera_manager.h"
#include "core/ui_model.h"
#include "platform/platform_events.h"
#include "platform/platform_manager.h"
#include "platform/platform_runtime.h"

namespace {

class TProgramRecordingDevices final : public IVideoRecordingDevices {
public:
    bool PlatformConnected() override {
        return PlatformManager() && PlatformManager()->ConnectedPlatform() != nullptr;
    }
    bool CameraConnected() override { return UIModel() && UIModel()->ConnectedCameraCount() > 0; }
    void SetLiveViewTimerEnabled(bool enabled) override {
        if (TCameraManager* cameras = CameraManager()) {
            cameras->SendEvent(
                std::make_unique<TCameraEvent>(enabled ? CEV_START_LIVE_VIEW_TIMER : CEV_STOP_LIVE_VIEW_TIMER, 0));
        }
    }
    void SetCameraPictureNameAndPath(const std::string& name, const std::string& path) override {
        if (TCamera* camera = CameraManager() ? CameraManager()->GetCurrentCamera() : nullptr) {
            camera->SetPictureName(name);
            camera->SetPicturePath(path);
        }
    }
    bool StartVideoProgram() override {
        return PlatformManager() && PlatformManager()->SendEvent(std::make_unique<TPlatformStartVideoProgramEvent>());
    }
    bool VideoProgramRunning() override { return PlatformManager() && PlatformManager()->IsVideoProgramRunning(); }
    void StopVideoProgram() override {
        if (PlatformManager()) {
            PlatformManager()->SendEvent(std::make_unique<TPlatformStopVideoProgramEvent>());
        }
    }
    void CancelVideoProgram() override {
        if (PlatformManager()) {
            PlatformManager()->SendEvent(std::make_unique<TPlatformCancelVideoProgramEvent>());
        }
    }
    void SetVideoStepHook(std::function<void(int step)> hook) override {
        if (TPlatformManager* manager = PlatformManager()) {
            if (hook) {
                manager->OnMovieProgramStep = [hook](TPlatformManager&, int step) { hook(step); };
            } else {
                manager->OnMovieProgramStep = nullptr;
            }
        }
    }
};

} // namespace

std::shared_ptr<IVideoRecordingDevices> MakeProgramRecordingDevices() {
    return std::make_shared<TProgramRecordingDevices>();
}
