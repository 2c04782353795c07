#include "platform/platform_delay.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <mutex>
#include <thread>

namespace {

std::mutex gWaitMutex;
TPlatformWaitFunction gWait;

void RealWait(int milliseconds, TPlatformWaitKind kind) {
    if (milliseconds <= 0)
        return;
    QCoreApplication* app = QCoreApplication::instance();
    const bool pump =
        kind == TPlatformWaitKind::WithMessages && app && QThread::currentThread() == app->thread();
    if (!pump) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace

void PlatformWait(int milliseconds, TPlatformWaitKind kind) {
    TPlatformWaitFunction wait;
    {
        std::lock_guard<std::mutex> lock(gWaitMutex);
        wait = gWait;
    }
    if (wait)
        wait(milliseconds, kind);
    else
        RealWait(milliseconds, kind);
}

void SetPlatformWaitFunction(TPlatformWaitFunction function) {
    std::lock_guard<std::mutex> lock(gWaitMutex);
    gWait = std::move(function);
}

std::uint64_t PlatformTickCount() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
