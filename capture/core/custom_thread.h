// A worker thread that calls its handler over and over with a fixed pause, and can be paused.
#pragma once

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

class TCustomThread {
public:
    using TExecuteHandler = std::function<void(TCustomThread& sender)>;

    // A thread created suspended runs nothing until Start, and starts paused.
    explicit TCustomThread(bool CreateSuspended);
    // Requests termination and waits for the thread to end.
    virtual ~TCustomThread();
    TCustomThread(const TCustomThread&) = delete;
    TCustomThread& operator=(const TCustomThread&) = delete;

    // Milliseconds of sleep after every cycle; a change takes effect at the next cycle.
    std::atomic<int> Interval{1000};
    // While set, cycles only sleep.
    std::atomic<bool> Paused;

    void SetInterval(int Value);
    void SetOnExecute(TExecuteHandler Handler);

    // Starts a thread created suspended; does nothing once started.
    void Start();
    // Asks the thread to end: the running handler call finishes, no further call is made, and a
    // sleeping cycle is woken.
    void Terminate();
    // Waits until the thread has ended (returns at once for a thread never started).
    void WaitFor();
    bool Terminated() const { return terminated_; }
    bool Finished() const { return finished_; }
    // The message of the exception that ended the thread, empty when none did.
    std::string FatalException() const;

protected:
    void DoExecute();

private:
    static void* Entry(void* self);
    void Execute();

    std::atomic<bool> terminated_{false};
    std::atomic<bool> finished_{false};
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    TExecuteHandler onExecute_;
    std::string fatalException_;
    pthread_t thread_{};
    bool started_ = false;
    bool joined_ = false;
    std::mutex joinMutex_;
};
