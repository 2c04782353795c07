#include "camera/camera_command_executor.h"

#include "camera/camera.h"
#include "camera/camera_manager.h"
#include "core/logger.h"
#include "core/uievents.h"

#include <QTimer>

#include <cstdio>
#include <exception>
#include <thread>

namespace {

// Commands that run so often that their lines would drown the log.
bool IsSilentCommand(const std::string& className) {
    return className == "TNikonAsyncLoopCommand";
}

std::string Hex8(std::int32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", static_cast<std::uint32_t>(value));
    return text;
}

} // namespace

std::recursive_mutex& CameraCriticalSection() {
    static std::recursive_mutex section;
    return section;
}

TCameraCommandExecutor::TCameraCommandExecutor()
    : timer_(std::make_unique<QTimer>()),
      sleep_([](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); }) {
    QObject::connect(timer_.get(), &QTimer::timeout, [this] {
        try {
            OnTimer();
        } catch (...) {
            // OnTimer keeps its own failures inside; nothing may cross the event loop.
        }
    });
    timer_->setInterval(TimerInterval);
    timer_->start();
}

TCameraCommandExecutor::~TCameraCommandExecutor() {
    timer_->stop();
    for (int look = 0; look < 3 && busy_; ++look) {
        Sleep(std::chrono::milliseconds(1000));
    }
    std::lock_guard<std::recursive_mutex> guard(commandsLock_);
    while (!commands_.empty()) {
        commands_.pop_back();
    }
}

void TCameraCommandExecutor::AddCommand(std::unique_ptr<TCameraCommand> command) {
    if (!command) {
        return;
    }
    std::lock_guard<std::recursive_mutex> section(CameraCriticalSection());
    std::lock_guard<std::recursive_mutex> guard(commandsLock_);
    commands_.push_back(std::move(command));
}

std::size_t TCameraCommandExecutor::CommandCount() const {
    std::lock_guard<std::recursive_mutex> guard(commandsLock_);
    return commands_.size();
}

void TCameraCommandExecutor::OnTimer() {
    if (busy_) {
        return; // a running command is pumping the event loop
    }
    struct BusyScope {
        bool& flag;
        explicit BusyScope(bool& f) : flag(f) { flag = true; }
        ~BusyScope() { flag = false; }
    } busy(busy_);

    std::lock_guard<std::recursive_mutex> guard(commandsLock_);
    if (commands_.empty()) {
        return;
    }
    TCameraCommand& head = *commands_.front();
    if (head.Camera->State() != TCamera::StateConnected || head.State() != TCameraCommand::StatePending) {
        return;
    }
    try {
        RunHead(head);
    } catch (...) {
        // the command is done with, whatever its last steps did
    }
    commands_.pop_front(); // commands queued meanwhile stand behind it
}

void TCameraCommandExecutor::RunHead(TCameraCommand& command) {
    TCamera& camera = *command.Camera;
    const std::string className = command.ClassName();
    const bool silent = IsSilentCommand(className);
    TCameraCommandResult result;
    command.SetState(TCameraCommand::StateExecuting);
    int attempts = 0;
    do {
        if (!silent) {
            LogNoThrow(this, "Excecuting command " + className + " from " + camera.GetCameraName());
        }
        try {
            command.Execute(result);
        } catch (const std::exception& e) {
            result.ResultCode = ExceptionResultCode;
            result.ErrorText = e.what();
            result.Kind = command.Kind();
        } catch (...) {
            result.ResultCode = ExceptionResultCode;
            result.ErrorText = "Unknown exception";
            result.Kind = command.Kind();
        }
        if (result.ResultCode != camera.GetOKResultCode()) {
            if (result.ResultCode == camera.GetBusyResultCode()) {
                ++attempts;
                LogNoThrow(nullptr, className + " returned busy result on execution attempt: " +
                                        std::to_string(attempts) + ", retrying...");
            } else {
                attempts = MaxAttempts;
            }
            Sleep(std::chrono::milliseconds(RetryDelay));
        }
    } while (result.ResultCode != camera.GetOKResultCode() && attempts < MaxAttempts);

    if (result.ResultCode != camera.GetOKResultCode()) {
        if (result.ErrorText.empty()) {
            try {
                result.ErrorText = camera.GetErrorText(result.ResultCode);
            } catch (...) {
                // the code stays without a text
            }
        }
        if (TCameraManager* manager = camera.Manager()) {
            manager->UIEventManager().DispatchEvent(
                std::make_unique<TCameraCommandErrorUIEvent>(&camera, result));
        }
    }
    command.SetState(TCameraCommand::StateDone);
    if (!silent) {
        LogNoThrow(nullptr,
                   className + " excecution result: [" + Hex8(result.ResultCode) + "]: " + result.ErrorText);
    }
}
