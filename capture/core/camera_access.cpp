#include "core/camera_access.h"

#include "core/logger.h"

#include <atomic>
#include <exception>
#include <string>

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

TLiveViewPause::TLiveViewPause(bool active) : cameras_(active ? CameraAccess() : nullptr) {
    Switch(false);
}

TLiveViewPause::~TLiveViewPause() {
    Switch(true);
}

void TLiveViewPause::Switch(bool enabled) noexcept {
    if (!cameras_) {
        return;
    }
    try {
        cameras_->SetLiveViewTimerEnabled(enabled);
    } catch (const std::exception& e) {
        LogNoThrow(nullptr, std::string("Live view timer not switched: ") + e.what());
    }
}
