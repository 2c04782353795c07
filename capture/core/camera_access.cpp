#include "core/camera_access.h"

#include <atomic>

namespace {

std::atomic<ICameraAccess*> registered{nullptr};

} // namespace

void RegisterCameraAccess(ICameraAccess* access) {
    registered.store(access);
}

void UnregisterCameraAccess(ICameraAccess* access) {
    ICameraAccess* expected = access;
    registered.compare_exchange_strong(expected, nullptr);
}

ICameraAccess* CameraAccess() {
    return registered.load();
}
