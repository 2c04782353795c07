#include "core/uievent_manager.h"

#include <QTimer>

#include <algorithm>

TUIEventManager::TUIEventManager() : timer_(std::make_unique<QTimer>()) {
    timer_->setInterval(TimerInterval);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { OnTimer(); });
    timer_->start();
}

TUIEventManager::~TUIEventManager() {
    {
        std::lock_guard<std::recursive_mutex> guard(listenersLock_);
        while (!listeners_.empty()) {
            listeners_.pop_back();
        }
    }
    {
        std::lock_guard<std::recursive_mutex> guard(queueLock_);
        while (!queue_.empty()) {
            queue_.pop_back();
        }
    }
    timer_.reset();
}

bool TUIEventManager::AddListener(std::shared_ptr<IUIEventListener> listener) {
    std::lock_guard<std::recursive_mutex> guard(listenersLock_);
    listeners_.push_back(std::move(listener));
    return true;
}

bool TUIEventManager::RemoveListener(const std::shared_ptr<IUIEventListener>& listener) {
    std::lock_guard<std::recursive_mutex> guard(listenersLock_);
    const auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found != listeners_.end()) {
        listeners_.erase(found);
    }
    return true;
}

bool TUIEventManager::DispatchEvent(std::unique_ptr<TUIEvent> event) {
    if (!event) {
        return true;
    }
    // The listeners of this moment; a listener that changes the list, or removes itself, while it runs
    // neither disturbs this dispatch nor ends its own life in the middle of it.
    std::vector<std::shared_ptr<IUIEventListener>> listeners;
    {
        std::lock_guard<std::recursive_mutex> guard(listenersLock_);
        listeners = listeners_;
    }
    try {
        for (const auto& listener : listeners) {
            listener->ProcessEvent(*event);
        }
    } catch (...) {
        return false;
    }
    return true;
}

bool TUIEventManager::PostEvent(std::unique_ptr<TUIEvent> event) {
    if (event) {
        std::lock_guard<std::recursive_mutex> guard(queueLock_);
        queue_.push_back(std::move(event));
    }
    return true;
}

void TUIEventManager::OnTimer() {
    if (busy_) {
        return; // a listener of ours is pumping the event loop
    }
    struct BusyScope {
        bool& flag;
        explicit BusyScope(bool& f) : flag(f) { flag = true; }
        ~BusyScope() { flag = false; }
    } busy(busy_);

    std::lock_guard<std::recursive_mutex> guard(queueLock_);
    if (queue_.empty()) {
        return;
    }
    std::unique_ptr<TUIEvent> head = std::move(queue_.front());
    queue_.pop_front();
    DispatchEvent(std::move(head));
}

void TUIEventManager::ForgetSender(const TObject* sender) {
    std::lock_guard<std::recursive_mutex> guard(queueLock_);
    for (std::unique_ptr<TUIEvent>& event : queue_) {
        if (event->Sender == sender) {
            event->Sender = nullptr;
        }
    }
}

std::size_t TUIEventManager::QueuedCount() const {
    std::lock_guard<std::recursive_mutex> guard(queueLock_);
    return queue_.size();
}
