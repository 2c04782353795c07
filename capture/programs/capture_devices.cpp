#include "programs/capture_devices.h"

#include "camera/camera_manager.h"
#include "core/message_box.h"
#include "platform/platform.h"
#include "platform/platform_manager.h"
#include "platform/platform_runtime.h"

#include <chrono>

namespace {

std::shared_ptr<TCaptureDevices>& Installed() {
    static std::shared_ptr<TCaptureDevices> devices;
    return devices;
}

} // namespace

TPlatformFamily TPlatformTurntable::GetPlatformFamily() const {
    return platform_.GetPlatformFamily();
}
std::string TPlatformTurntable::GetFamilyCode() const {
    return platform_.GetFamilyCode();
}
std::string TPlatformTurntable::GetPlatformName() const {
    return platform_.GetPlatformName();
}
bool TPlatformTurntable::HasLights() const {
    return !platform_.Lights.empty();
}
std::string TPlatformTurntable::GetLightsString() const {
    return platform_.GetLightsString();
}
void TPlatformTurntable::SetLightsFromString(const std::string& text) {
    platform_.SetLightsFromString(text);
}
std::string TPlatformTurntable::GetMaskLights() const {
    return platform_.GetMaskLights();
}
std::string TPlatformTurntable::GetPictureLights() const {
    return platform_.GetPictureLights();
}
void TPlatformTurntable::SetMaskLights(const std::string& text) {
    platform_.MaskLights = text;
}
void TPlatformTurntable::SetPictureLights(const std::string& text) {
    platform_.PictureLights = text;
}

TCameraManager* TCaptureDevices::Cameras() {
    return CameraManager();
}

ICaptureTurntable* TCaptureDevices::Turntable() {
    TPlatformManager* manager = PlatformManager();
    TPlatform* platform = manager ? manager->ConnectedPlatform() : nullptr;
    if (platform != platform_) {
        platform_ = platform;
        turntable_ = platform ? std::make_unique<TPlatformTurntable>(*platform) : nullptr;
    }
    return turntable_.get();
}

void TCaptureDevices::Delay(int milliseconds) {
    DelayWithMessages(milliseconds);
}

std::uint64_t TCaptureDevices::TickCount() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

bool TCaptureDevices::SendCameraEvent(std::unique_ptr<TCameraEvent> event, TCamera* camera) {
    TCameraManager* cameras = Cameras();
    return cameras && cameras->SendEvent(std::move(event), camera);
}

TCamera* TCaptureDevices::CurrentCamera() {
    TCameraManager* cameras = Cameras();
    return cameras ? cameras->GetCurrentCamera() : nullptr;
}

TCaptureDevices& CaptureDevices() {
    static TCaptureDevices program;
    return Installed() ? *Installed() : program;
}

void SetCaptureDevices(std::shared_ptr<TCaptureDevices> devices) {
    Installed() = std::move(devices);
}
