#include "platform/platform_camera_manager_link.h"

#include "camera/camera_event.h"
#include "camera/camera_manager.h"
#include "platform/platform_log.h"

#include <exception>
#include <memory>

namespace {

// A camera listener's failure is the camera's business: the turntable neither retries nor stops for it.
bool Send(TCameraManager* manager, std::unique_ptr<TCameraEvent> event) {
    if (!manager)
        return false;
    const std::string name = event->GetEventTypeName();
    try {
        return manager->SendEvent(std::move(event));
    } catch (const std::exception& e) {
        PlatformLog(manager, FORMAT("Camera request %s failed: %s", name.c_str(), e.what()));
    } catch (...) {
        PlatformLog(manager, FORMAT("Camera request %s failed", name.c_str()));
    }
    return false;
}

} // namespace

TCameraManagerLink::TCameraManagerLink(std::function<TCameraManager*()> Manager)
    : manager_(std::move(Manager)) {}

TCameraManagerLink::TCameraManagerLink() : TCameraManagerLink(CameraManager) {}

void TCameraManagerLink::SetPictureName(const std::string& Name) {
    Send(manager_(), std::make_unique<TCameraSetPictureNameEvent>(Name));
}

void TCameraManagerLink::SetPicturePath(const std::string& Path) {
    Send(manager_(), std::make_unique<TCameraSetPicturePathEvent>(Path));
}

void TCameraManagerLink::TakePicture() {
    Send(manager_(), std::make_unique<TCameraTakePictureEvent>());
}

bool TCameraManagerLink::VideoRecording(TPlatformVideoRequest Request) {
    TCameraEventType type = CEV_INITIALIZE_VIDEO_RECORDING;
    switch (Request) {
    case TPlatformVideoRequest::Initialize:
        type = CEV_INITIALIZE_VIDEO_RECORDING;
        break;
    case TPlatformVideoRequest::Start:
        type = CEV_START_VIDEO_RECORDING;
        break;
    case TPlatformVideoRequest::Stop:
        type = CEV_STOP_VIDEO_RECORDING;
        break;
    case TPlatformVideoRequest::Cancel:
        type = CEV_CANCEL_VIDEO_RECORDING;
        break;
    }
    return Send(manager_(), std::make_unique<TCameraEvent>(type, 0));
}
