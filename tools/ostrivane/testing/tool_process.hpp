// Runs a console tool as a child process and collects its output, exit code, time and peak memory.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace ostrivane::testing {

struct ToolRun {
    int exitCode = -1; // -1 when the child did not exit normally
    std::string out;   // standard output
    std::string err;   // standard error
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0; // the child's user and system time
    long peakKiB = 0;        // the child's peak resident memory

    std::vector<std::string> outLines() const;
};

// What the child may use; 0 leaves a figure as the caller's.
struct ToolLimits {
    int processors = 0;                  // the first this many of the caller's processors
    unsigned long long addressBytes = 0; // its address space (as ulimit -v sets it)
};

// arguments[0] is passed as the program path. The child starts in workFolder with the extra
// environment variables set.
ToolRun runTool(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                const std::filesystem::path& workFolder,
                const std::vector<std::pair<std::string, std::string>>& environment = {},
                const ToolLimits& limits = {});

// A fresh empty folder below the system's temporary folder, named after the prefix.
std::filesystem::path makeTempFolder(const std::string& prefix);

} // namespace ostrivane::testing
