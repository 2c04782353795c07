// Wall-clock timing of the run and its stages, printed as seconds with six decimals.
#include "clipora2/timing.hpp"

#include <sys/resource.h>

#include <cstdio>

namespace clipora2 {

double Stopwatch::seconds() const
{
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()) / 1000.0;
}

std::string Stopwatch::text() const
{
    return formatSeconds(seconds());
}

namespace {

std::string shortSeconds(std::chrono::steady_clock::duration elapsed)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3fs", std::chrono::duration<double>(elapsed).count());
    return buffer;
}

} // namespace

StageTimes::StageTimes() : start_(std::chrono::steady_clock::now()), last_(start_) {}

void StageTimes::mark(const std::string& stage)
{
    const auto now = std::chrono::steady_clock::now();
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    stages_ += stage + " " + shortSeconds(now - last_) + " (peak " + std::to_string(usage.ru_maxrss / 1024) + " MB), ";
    last_ = now;
}

std::string StageTimes::line() const
{
    return "Stage times: " + stages_ + "total " + shortSeconds(std::chrono::steady_clock::now() - start_);
}

std::string formatFixed(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

std::string formatSeconds(double seconds)
{
    return formatFixed(seconds) + "s";
}

} // namespace clipora2
