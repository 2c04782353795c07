#include "camera/camera_manager.h"

#include "camera/camera_command_executor.h"
#include "camera/camera_event_listener.h"
#include "core/logger.h"

#include <QTimer>

#include <array>
#include <stdexcept>

namespace {

std::unique_ptr<TCameraManager> program;

} // namespace

TCameraManager* CameraManager() {
    return program.get();
}

void InitCameraManager() {
    CameraCriticalSection();
    program = std::make_unique<TCameraManager>();
}

void FinalizeCameraManager() {
    program.reset();
}

TCameraManager::TCameraManager() : uiEventManager_(std::make_unique<TUIEventManager>()) {
    RegisterCameraAccess(this);
}

TCameraManager::~TCameraManager() {
    UnregisterCameraAccess(this);
    {
        std::lock_guard<std::recursive_mutex> guard(camerasLock_);
        while (!cameras_.empty()) {
            std::unique_ptr<TCamera> camera = std::move(cameras_.back());
            cameras_.pop_back();
            camera.reset();
        }
    }
    uiEventManager_.reset();
}

bool TCameraManager::SendEvent(std::unique_ptr<TCameraEvent> event, TCamera* camera) {
    if (!event) {
        return true;
    }
    std::lock_guard<std::recursive_mutex> guard(camerasLock_);
    if (cameras_.empty()) {
        return true;
    }
    if (camera) {
        return camera->EventListener() ? camera->EventListener()->ProcessEvent(*event) : true;
    }
    if (currentCameraIndex_ == AllCamerasIndex) {
        bool result = true;
        for (std::size_t i = 0; i < cameras_.size() && result; ++i) {
            if (TCameraEventListener* listener = cameras_[i]->EventListener()) {
                result = listener->ProcessEvent(*event);
            }
        }
        return result;
    }
    TCamera* current = GetCameraByIndex(currentCameraIndex_);
    if (!current) {
        throw std::out_of_range("Camera index out of bounds (" + std::to_string(currentCameraIndex_) + ")");
    }
    return current->EventListener() ? current->EventListener()->ProcessEvent(*event) : true;
}

bool TCameraManager::AddCamera(std::unique_ptr<TCamera> camera) {
    if (!camera) {
        return false;
    }
    try {
        Log(this, "Adding Camera: " + camera->GetCameraName());
        std::lock_guard<std::recursive_mutex> guard(camerasLock_);
        cameras_.push_back(std::move(camera));
        SetCurrentCameraIndex(static_cast<std::int32_t>(cameras_.size()) - 1);
        return true;
    } catch (...) {
        return false;
    }
}

bool TCameraManager::RemoveCamera(const std::string& name) {
    try {
        Log(this, "Removing Camera: " + name);
        std::lock_guard<std::recursive_mutex> guard(camerasLock_);
        TCamera* camera = FindCameraByName(name);
        if (!camera) {
            return false;
        }
        camera->LiveViewTimer().stop();
        if (TCameraCommandExecutor* executor = camera->CommandExecutor()) {
            executor->Timer().stop();
            // A command of this camera is running further up the stack: freeing the camera now would
            // pull it from under that command. The caller removes it at a later try.
            if (executor->Busy()) {
                Log(this, "Camera " + name + " is busy: not removed");
                return false;
            }
        }
        std::int32_t position = -1;
        for (std::size_t i = 0; i < cameras_.size(); ++i) {
            if (cameras_[i].get() == camera) {
                position = static_cast<std::int32_t>(i);
            }
        }
        std::unique_ptr<TCamera> removed = std::move(cameras_[static_cast<std::size_t>(position)]);
        cameras_.erase(cameras_.begin() + position);
        // Its disconnect report may still wait in the queue: it arrives without the freed camera.
        uiEventManager_->ForgetSender(removed.get());
        removed.reset();
        if (position == currentCameraIndex_) {
            SetCurrentCameraIndex(-1);
            if (!cameras_.empty()) {
                SetCurrentCameraIndex(0);
            }
        } else if (position < currentCameraIndex_ && currentCameraIndex_ != AllCamerasIndex) {
            // The current camera moved one place up: the index keeps naming it.
            --currentCameraIndex_;
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool TCameraManager::RemoveCameraByIndex(std::int32_t index) {
    TCamera* camera = GetCameraByIndex(index);
    return camera && RemoveCamera(camera->GetCameraName());
}

TCamera* TCameraManager::FindCameraByName(const std::string& name) {
    std::lock_guard<std::recursive_mutex> guard(camerasLock_);
    TCamera* found = nullptr;
    for (const auto& camera : cameras_) {
        if (camera->GetCameraName() == name) {
            found = camera.get();
        }
    }
    return found;
}

TCamera* TCameraManager::GetCameraByIndex(std::int32_t index) {
    std::lock_guard<std::recursive_mutex> guard(camerasLock_);
    if (index < 0 || index >= static_cast<std::int32_t>(cameras_.size())) {
        return nullptr;
    }
    return cameras_[static_cast<std::size_t>(index)].get();
}

TCamera* TCameraManager::GetCameraByPortNumber(std::int32_t port) {
    std::lock_guard<std::recursive_mutex> guard(camerasLock_);
    TCamera* found = nullptr;
    for (const auto& camera : cameras_) {
        if (camera->GetPortNumber() == port) {
            found = camera.get();
        }
    }
    return found;
}

std::int32_t TCameraManager::GetCameraCount() {
    std::lock_guard<std::recursive_mutex> guard(camerasLock_);
    return static_cast<std::int32_t>(cameras_.size());
}

bool TCameraManager::IsAnyCameraConnected() {
    std::lock_guard<std::recursive_mutex> guard(camerasLock_);
    for (const auto& camera : cameras_) {
        if (camera->State() == TCamera::StateConnected) {
            return true;
        }
    }
    return false;
}

TCamera* TCameraManager::GetCurrentCamera() {
    std::lock_guard<std::recursive_mutex> guard(camerasLock_);
    if (!IsAnyCameraConnected()) {
        return nullptr;
    }
    if (currentCameraIndex_ == -1) {
        currentCameraIndex_ = 0;
    }
    return GetCameraByIndex(currentCameraIndex_);
}

std::int32_t TCameraManager::GetCurrentCameraPortNumber() {
    std::lock_guard<std::recursive_mutex> guard(camerasLock_);
    if (currentCameraIndex_ == -1 || cameras_.empty() || currentCameraIndex_ == AllCamerasIndex) {
        return -1;
    }
    TCamera* camera = GetCameraByIndex(currentCameraIndex_);
    return camera ? camera->GetPortNumber() : -1;
}

bool TCameraManager::AllCamerasSelected() {
    return currentCameraIndex_ == AllCamerasIndex;
}

void TCameraManager::SetCurrentCameraIndex(std::int32_t index) {
    if (index == currentCameraIndex_) {
        return;
    }
    currentCameraIndex_ = index;
    if (onCurrentCameraChanged_) {
        onCurrentCameraChanged_(*this);
    }
}

void TCameraManager::SelectCameraByPortNumber(std::int32_t port) {
    std::lock_guard<std::recursive_mutex> guard(camerasLock_);
    if (GetCurrentCameraPortNumber() == port) {
        return;
    }
    for (std::size_t i = 0; i < cameras_.size(); ++i) {
        if (cameras_[i]->GetPortNumber() == port) {
            SetCurrentCameraIndex(static_cast<std::int32_t>(i));
            return;
        }
    }
}

void TCameraManager::SetOnCurrentCameraChanged(std::function<void(TCameraManager&)> handler) {
    onCurrentCameraChanged_ = std::move(handler);
}

std::int32_t TCameraManager::GetFreePortNumber(const std::string& name) {
    std::array<bool, TCamera::PortCount> taken{};
    std::lock_guard<std::recursive_mutex> guard(camerasLock_);
    for (const auto& camera : cameras_) {
        if (!name.empty() && camera->GetCameraName() == name) {
            continue; // a camera asking for its own port does not block itself
        }
        // A camera that has not taken a port yet holds none (asking it would make it take one).
        const std::int32_t port = camera->AssignedPortNumber();
        if (port > 0 && port <= TCamera::PortCount) {
            taken[static_cast<std::size_t>(port - 1)] = true;
        }
    }
    for (std::size_t i = 0; i < taken.size(); ++i) {
        if (!taken[i]) {
            return static_cast<std::int32_t>(i) + 1;
        }
    }
    return -1;
}

bool TCameraManager::MoveCamera(std::int32_t fromPort, std::int32_t toPort) {
    std::lock_guard<std::recursive_mutex> guard(camerasLock_);
    for (const auto& camera : cameras_) {
        const std::int32_t port = camera->GetPortNumber();
        if (port == fromPort) {
            camera->SetPortNumber(toPort);
        } else if (fromPort < toPort && fromPort <= port && port <= toPort) {
            camera->SetPortNumber(port - 1);
        } else if (toPort < fromPort && toPort <= port && port <= fromPort) {
            camera->SetPortNumber(port + 1);
        }
    }
    return true;
}

bool TCameraManager::IsRegisteredCamera(TObject* object) {
    std::lock_guard<std::recursive_mutex> guard(camerasLock_);
    for (const auto& registered : cameras_) {
        if (static_cast<TObject*>(registered.get()) == object) {
            return true;
        }
    }
    return false;
}

std::int32_t TCameraManager::GetCameraPortNumber(TObject* camera) {
    // A picture edited on a worker thread may be saved after its camera was removed: the sender is
    // looked for among the registered cameras before it is touched.
    std::lock_guard<std::recursive_mutex> guard(camerasLock_);
    for (const auto& registered : cameras_) {
        if (static_cast<TObject*>(registered.get()) == camera) {
            return registered->GetPortNumber();
        }
    }
    return -1;
}

void TCameraManager::SetLiveViewTimerEnabled(bool enabled) {
    SendEvent(std::make_unique<TCameraEvent>(enabled ? CEV_START_LIVE_VIEW_TIMER : CEV_STOP_LIVE_VIEW_TIMER));
}
