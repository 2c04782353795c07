// Wall-clock timing of the run and its stages, printed as seconds with six decimals.
#include "clipora2/timing.hpp"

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
