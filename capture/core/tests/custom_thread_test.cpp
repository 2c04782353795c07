#include "core/custom_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Counts handler calls and lets a test wait for the next one.
struct CallCounter {
    std::mutex Mutex;
    std::condition_variable Changed;
    int Calls = 0;

    void Called() {
        std::lock_guard<std::mutex> lock(Mutex);
        ++Calls;
        Changed.notify_all();
    }
    bool WaitFor(int calls) {
        std::unique_lock<std::mutex> lock(Mutex);
        return Changed.wait_for(lock, 10s, [&] { return Calls >= calls; });
    }
    int Count() {
        std::lock_guard<std::mutex> lock(Mutex);
        return Calls;
    }
};

TEST(CustomThread, SuspendedThreadCallsNothingUntilUnpaused) {
    CallCounter counter;
    TCustomThread thread(true);
    thread.SetInterval(1);
    thread.SetOnExecute([&](TCustomThread&) { counter.Called(); });
    EXPECT_TRUE(thread.Paused);
    thread.Start();
    // Give the paused thread many cycles; each only sleeps.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(counter.Count(), 0);
    thread.Paused = false;
    EXPECT_TRUE(counter.WaitFor(3));
}

TEST(CustomThread, PauseLetsTheRunningCallFinish) {
    std::mutex gate;
    std::condition_variable changed;
    bool inside = false, release = false, finished = false;
    int calls = 0;
    TCustomThread thread(true);
    thread.SetInterval(1);
    thread.SetOnExecute([&](TCustomThread&) {
        std::unique_lock<std::mutex> lock(gate);
        ++calls;
        inside = true;
        changed.notify_all();
        changed.wait(lock, [&] { return release; });
        finished = true;
    });
    thread.Paused = false;
    thread.Start();
    {
        std::unique_lock<std::mutex> lock(gate);
        ASSERT_TRUE(changed.wait_for(lock, 10s, [&] { return inside; }));
        thread.Paused = true;
        release = true;
    }
    changed.notify_all();
    thread.Terminate();
    thread.WaitFor();
    EXPECT_TRUE(finished);
    EXPECT_EQ(calls, 1) << "no call after the pause";
}

TEST(CustomThread, TerminationDuringTheSleepMakesNoFurtherCall) {
    CallCounter counter;
    TCustomThread thread(true);
    thread.SetInterval(60 * 60 * 1000);
    thread.SetOnExecute([&](TCustomThread&) { counter.Called(); });
    thread.Paused = false;
    thread.Start();
    ASSERT_TRUE(counter.WaitFor(1));
    thread.Terminate();
    thread.WaitFor();
    EXPECT_TRUE(thread.Finished());
    EXPECT_EQ(counter.Count(), 1);
}

TEST(CustomThread, HandlerExceptionEndsTheThreadAndIsKept) {
    CallCounter counter;
    TCustomThread thread(false);
    thread.SetInterval(1);
    thread.SetOnExecute([&](TCustomThread&) {
        counter.Called();
        throw std::runtime_error("broken pass");
    });
    ASSERT_TRUE(counter.WaitFor(1));
    for (int i = 0; i < 1000 && !thread.Finished(); ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(thread.Finished());
    EXPECT_EQ(thread.FatalException(), "broken pass");
    EXPECT_EQ(counter.Count(), 1);
}

TEST(CustomThread, WithoutHandlerCyclesOnlySleep) {
    TCustomThread thread(false);
    thread.SetInterval(1);
    thread.Terminate();
    thread.WaitFor();
    EXPECT_TRUE(thread.Finished());
    EXPECT_EQ(thread.FatalException(), "");
}

} // namespace
