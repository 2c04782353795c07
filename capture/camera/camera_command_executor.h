// Runs a camera's commands from a 100 ms timer, one head command a tick, retrying a busy camera.
#pragma once

#include "camera/camera_command.h"
#include "core/object.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class QTimer;

// Guards the appending of camera commands; taken before a queue's own lock.
std::recursive_mutex& CameraCriticalSection();

// How an executor and its commands wait; tests replace it to record the waits instead of sleeping.
using TCommandSleep = std::function<void(std::chrono::milliseconds)>;

// The executor owns its commands from AddCommand until they have run. A command whose camera is not
// connected stays at the head and holds up the queue behind it.
class TCameraCommandExecutor : public TObject {
public:
    static constexpr int TimerInterval = 100; // ms
    static constexpr int MaxAttempts = 5;     // tries of a command whose camera answers busy
    static constexpr int RetryDelay = 500;    // ms between two tries
    static constexpr std::int32_t ExceptionResultCode = TCameraCommandResult::ExceptionResultCode;

    TCameraCommandExecutor();
    ~TCameraCommandExecutor() override;
    TCameraCommandExecutor(const TCameraCommandExecutor&) = delete;
    TCameraCommandExecutor& operator=(const TCameraCommandExecutor&) = delete;

    // Appends the command; safe from any thread and from inside a running command.
    void AddCommand(std::unique_ptr<TCameraCommand> command);

    // The timer's handler (GUI thread): runs the head command. Tests call it directly to tick.
    void OnTimer();

    bool Busy() const { return busy_; }
    std::size_t CommandCount() const;
    QTimer& Timer() { return *timer_; }

    // Waits on the calling thread (a plain sleep unless replaced).
    void Sleep(std::chrono::milliseconds duration) const { sleep_(duration); }
    void SetSleep(TCommandSleep sleep) { sleep_ = std::move(sleep); }

private:
    void RunHead(TCameraCommand& command);

    mutable std::recursive_mutex commandsLock_;
    std::deque<std::unique_ptr<TCameraCommand>> commands_;
    std::unique_ptr<QTimer> timer_;
    bool busy_ = false;
    TCommandSleep sleep_;
};

// Each vendor's detector gives its cameras an executor of its own class.
class TCanonCommandExecutor : public TCameraCommandExecutor {};
class TNikonCommandExecutor : public TCameraCommandExecutor {};
