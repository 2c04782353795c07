// The calling process's peak resident memory so far (VmHWM), for benchmarks that measure themselves.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

// In MiB; -1 when /proc does not tell.
inline double PeakResidentMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atof(line.c_str() + 6) / 1024.0;
        }
    }
    return -1;
}
