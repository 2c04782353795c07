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

// The seconds each stage of a run took and the process's peak memory at its end, for the debug
// output: every mark closes the stage that ran since the mark before (or the start).
class StageTimes {
public:
    StageTimes();
    void mark(const std::string& stage);
    // "Stage times: load 0.120s (peak 230 MB), object region 0.340s (peak 300 MB), ..., total 1.000s"
    std::string line() const;

private:
    std::chrono::steady_clock::time_point start_, last_;
    std::string stages_;
};

// A number as the tool prints it: "%f", six decimals.
std::string formatFixed(double value);

// The seconds as the tool prints them: "%f" followed by "s".
std::string formatSeconds(double seconds);

} // namespace clipora2
