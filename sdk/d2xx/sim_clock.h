// Clocks for the simulated adapter: the steady clock, or a manual clock whose sleeps advance time.
#pragma once

#include <atomic>
#include <cstdint>

namespace d2xx {

class SimClock {
public:
    virtual ~SimClock() = default;
    // Milliseconds since an arbitrary start.
    virtual std::int64_t NowMs() const = 0;
    // Lets at least ms milliseconds pass.
    virtual void SleepMs(std::int64_t ms) = 0;
};

class SteadyClock : public SimClock {
public:
    std::int64_t NowMs() const override;
    void SleepMs(std::int64_t ms) override;
};

// Virtual time: nothing passes until someone sleeps or advances it, so long device times cost nothing.
class ManualClock : public SimClock {
public:
    std::int64_t NowMs() const override { return now_.load(); }
    void SleepMs(std::int64_t ms) override { Advance(ms); }
    void Advance(std::int64_t ms) {
        if (ms > 0)
            now_ += ms;
    }

private:
    std::atomic<std::int64_t> now_{0};
};

} // namespace d2xx
