// The clock seam: code that stamps or times things asks a TClock, so tests can fix the time.
#pragma once

#include <chrono>
#include <functional>

using TClock = std::function<std::chrono::system_clock::time_point()>;

// The wall clock.
inline TClock SystemClock() {
    return [] { return std::chrono::system_clock::now(); };
}
