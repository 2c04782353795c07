#include "core/custom_thread.h"

#include "core/logger.h"

#include <chrono>
#include <exception>
#include <stdexcept>

namespace {

constexpr std::size_t kStackSize = 4194304;

} // namespace

TCustomThread::TCustomThread(bool CreateSuspended) : Paused(CreateSuspended) {
    if (!CreateSuspended)
        Start();
}

TCustomThread::~TCustomThread() {
    Terminate();
    WaitFor();
}

void TCustomThread::SetInterval(int Value) {
    if (Interval != Value)
        Interval = Value;
}

void TCustomThread::SetOnExecute(TExecuteHandler Handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    onExecute_ = std::move(Handler);
}

void TCustomThread::Start() {
    std::lock_guard<std::mutex> lock(joinMutex_);
    if (started_)
        return;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kStackSize);
    const int error = pthread_create(&thread_, &attributes, &TCustomThread::Entry, this);
    pthread_attr_destroy(&attributes);
    if (error != 0)
        throw std::runtime_error("Cannot start a worker thread");
    started_ = true;
}

void TCustomThread::Terminate() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        terminated_ = true;
    }
    wake_.notify_all();
}

void TCustomThread::WaitFor() {
    std::lock_guard<std::mutex> lock(joinMutex_);
    if (!started_ || joined_)
        return;
    pthread_join(thread_, nullptr);
    joined_ = true;
}

std::string TCustomThread::FatalException() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return fatalException_;
}

void* TCustomThread::Entry(void* self) {
    auto* thread = static_cast<TCustomThread*>(self);
    try {
        thread->Execute();
    } catch (const std::exception& e) {
        std::lock_guard<std::mutex> lock(thread->mutex_);
        thread->fatalException_ = e.what();
    } catch (...) {
        std::lock_guard<std::mutex> lock(thread->mutex_);
        thread->fatalException_ = "unknown exception";
    }
    if (!thread->FatalException().empty())
        LogNoThrow(thread, "Thread ended by an exception: " + thread->FatalException());
    thread->finished_ = true;
    return nullptr;
}

void TCustomThread::DoExecute() {
    TExecuteHandler handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        handler = onExecute_;
    }
    if (handler)
        handler(*this);
}

void TCustomThread::Execute() {
    while (!terminated_) {
        if (!Paused)
            DoExecute();
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait_for(lock, std::chrono::milliseconds(Interval.load()),
                       [this] { return terminated_.load(); });
    }
}
