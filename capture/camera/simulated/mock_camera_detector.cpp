#include "camera/simulated/mock_camera_detector.h"

#include "camera/camera_command_executor.h"
#include "camera/camera_manager.h"
#include "camera/simulated/mock_camera.h"
#include "core/application_exception.h"
#include "core/logger.h"
#include "core/uievents.h"

#include <QTimer>

#include <vector>

namespace {

std::vector<std::unique_ptr<TMockCameraDetector>> detectors;

} // namespace

TMockCameraDetector::TMockCameraDetector(TCameraManager& manager)
    : manager_(manager), timer_(std::make_unique<QTimer>()) {
    timer_->setInterval(DetectionDelay);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] {
        try {
            OnTimer();
        } catch (...) {
            RouteApplicationException(std::current_exception());
        }
    });
}

TMockCameraDetector::~TMockCameraDetector() {
    timer_->stop();
}

void TMockCameraDetector::StartDetection() {
    timer_->start();
}

void TMockCameraDetector::OnTimer() {
    // One camera a detector, even when announcing it fails.
    timer_->stop();

    auto created = std::make_unique<TMockCamera>(&manager_);
    TMockCamera* camera = created.get();
    camera->SetDeviceName("Mock Camera");
    camera->SetState(TCamera::StateConnected);
    camera->LiveViewTimer().setInterval(TCamera::LiveViewInterval);
    camera->SetCommandExecutor(std::make_unique<TCameraCommandExecutor>());
    camera->SetEventListener(std::make_unique<TMockCameraEventListener>(camera));
    const std::string name = camera->GetCameraName();
    if (!manager_.AddCamera(std::move(created))) {
        return;
    }

    TUIEventManager& events = manager_.UIEventManager();
    events.DispatchEvent(std::make_unique<TCameraAutoFocusStatusInfoUIEvent>(camera, true));
    camera->FillPropertyLists();
    const struct {
        const TPropertyList& list;
        TUIEventType type;
    } lists[] = {
        {camera->ISOSpeedList, UEV_CAMERA_ISO_SPEED_LIST},
        {camera->ShutterSpeedList, UEV_CAMERA_SHUTTER_SPEED_LIST},
        {camera->ApertureList, UEV_CAMERA_APERTURE_SIZE_LIST},
    };
    for (const auto& item : lists) {
        events.DispatchEvent(std::make_unique<TCameraPropertiesListUIEvent>(
            camera, std::make_unique<TPropertyList>(item.list), 0, item.type));
    }
    camera->CommandExecutor()->AddCommand(std::make_unique<TMockCameraGetCameraPropertiesCommand>(camera));

    std::int32_t port = 0;
    try {
        port = camera->GetPortNumber();
    } catch (...) {
        // Five cameras hold every port: this one cannot be used.
        manager_.RemoveCamera(name);
        throw;
    }
    events.DispatchEvent(std::make_unique<TCameraConnectedUIEvent>(camera, camera->DeviceName(), port));
    events.DispatchEvent(std::make_unique<TBeginLiveViewUIEvent>(camera));
}

TMockCameraDetector* StartMockCameraDetector() {
    TCameraManager* manager = CameraManager();
    if (!manager) {
        return nullptr;
    }
    detectors.push_back(std::make_unique<TMockCameraDetector>(*manager));
    detectors.back()->StartDetection();
    return detectors.back().get();
}

TMockCameraDetector* MockCameraDetector() {
    return detectors.empty() ? nullptr : detectors.back().get();
}

void FinalizeMockCameraDetectors() {
    detectors.clear();
}
