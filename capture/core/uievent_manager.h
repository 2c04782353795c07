// Hands UI events to its listeners: at once on the caller's thread, or queued for the GUI thread's timer.
#pragma once

#include "core/uievent.h"
#include "core/uievent_listener.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

class QTimer;

// An event belongs to the manager from the call of DispatchEvent or PostEvent on, and is freed after
// its dispatch. The timer's handler holds the queue's lock while a listener runs, so a listener must
// never wait for a thread that may post; it may post to its own manager (the lock is re-entrant).
class TUIEventManager {
public:
    static constexpr int TimerInterval = 100; // ms

    TUIEventManager();
    ~TUIEventManager();
    TUIEventManager(const TUIEventManager&) = delete;
    TUIEventManager& operator=(const TUIEventManager&) = delete;

    // Appends the listener; one added twice gets every event twice.
    bool AddListener(std::shared_ptr<IUIEventListener> listener);
    // Removes the first entry of the listener, if any.
    bool RemoveListener(const std::shared_ptr<IUIEventListener>& listener);

    // Hands the event to every listener in the order they were added, on the calling thread, then frees
    // it. False when a listener raised: the listeners after it do not get the event.
    bool DispatchEvent(std::unique_ptr<TUIEvent> event);
    // Appends the event to the queue; safe from any thread.
    bool PostEvent(std::unique_ptr<TUIEvent> event);

    // The timer's handler (GUI thread): dispatches the oldest queued event, one a tick. Tests call it
    // directly to tick.
    void OnTimer();

    // Queued events of a raiser that is about to be freed keep what they report but no longer name it.
    void ForgetSender(const TObject* sender);

    bool Busy() const { return busy_; }
    std::size_t QueuedCount() const;

private:
    mutable std::recursive_mutex listenersLock_;
    std::vector<std::shared_ptr<IUIEventListener>> listeners_;
    mutable std::recursive_mutex queueLock_;
    std::deque<std::unique_ptr<TUIEvent>> queue_;
    std::unique_ptr<QTimer> timer_;
    bool busy_ = false;
};
