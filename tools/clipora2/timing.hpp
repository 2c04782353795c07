// Wall-clock timing of the run and its stages, printed as seconds with six decimals.
#pragma once

#include <chrono>
#include <string>

namespace clipora2 {

class Stopwatch {
public:
    Stopwatch() : start_(std::chrono::steady_clock::now()) {}
    // Whole milliseconds since the start, divided by 1000.
    double seconds() const;
    // "%f" of seconds() followed by "s".
    std::string text() const;

private:
    std::chrono::steady_clock::time_point start_;
};

// A number as the tool prints it: "%f", six decimals.
std::string formatFixed(double value);

// The seconds as the tool prints them: "%f" followed by "s".
std::string formatSeconds(double seconds);

} // namespace clipora2
