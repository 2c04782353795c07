#include "platform/platform_runtime.h"

#include "platform/platform_camera_manager_link.h"
#include "platform/platform_detector.h"
#include "platform/platform_manager.h"

#include <memory>

namespace {

std::unique_ptr<TPlatformManager> gPlatformManager;
std::unique_ptr<TBoomtrakManager> gBoomtrakManager;
std::unique_ptr<TPlatformDetector> gDetector;

} // namespace

void InitPlatformLayer() {
    gPlatformManager = std::make_unique<TPlatformManager>();
    gPlatformManager->CameraLink = std::make_shared<TCameraManagerLink>();
    gBoomtrakManager = std::make_unique<TBoomtrakManager>();
    gDetector = std::make_unique<TPlatformDetector>(gPlatformManager.get(), gBoomtrakManager.get());
    gPlatformManager->Detector = gDetector.get();
    gBoomtrakManager->Detector = gDetector.get();
}

void FinalizePlatformLayer() {
    if (gDetector)
        gDetector->Stop();
    gDetector.reset();
    gBoomtrakManager.reset();
    gPlatformManager.reset();
}

TPlatformManager* PlatformManager() {
    return gPlatformManager.get();
}

TBoomtrakManager* BoomtrakManager() {
    return gBoomtrakManager.get();
}

TPlatformDetector* PlatformDetector() {
    return gDetector.get();
}
