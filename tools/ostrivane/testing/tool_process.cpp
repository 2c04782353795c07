// Runs a console tool as a child process and collects its output, exit code, time and peak memory.
#include "tool_process.hpp"

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ostrivane::testing {

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The process's name and its peak resident memory (VmHWM) from /proc.
bool readPeak(pid_t process, std::string& name, long& peakKiB) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    bool found = false;
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Name:", 0) == 0)
            name = line.substr(line.find_first_not_of(" \t", 5));
        else if (line.rfind("VmHWM:", 0) == 0)
            found = std::sscanf(line.c_str() + 6, "%ld", &peakKiB) == 1;
    }
    return found;
}

} // namespace

std::vector<std::string> ToolRun::outLines() const {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

std::filesystem::path makeTempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

ToolRun runTool(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                const std::filesystem::path& workFolder,
                const std::vector<std::pair<std::string, std::string>>& environment,
                const ToolLimits& limits) {
    const std::filesystem::path capture = makeTempFolder("kv-tool-run");
    const std::string outPath = (capture / "out").string(), errPath = (capture / "err").string();
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // The child's environment is built here: after fork only plain system calls are safe.
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        bool replaced = false;
        for (const auto& extra : environment)
            replaced = replaced || variable.rfind(extra.first + "=", 0) == 0;
        if (!replaced)
            variables.push_back(variable);
    }
    for (const auto& [name, value] : environment)
        variables.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    cpu_set_t processors;
    CPU_ZERO(&processors);
    if (limits.processors > 0) {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        ::sched_getaffinity(0, sizeof allowed, &allowed);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < limits.processors; ++cpu)
            if (CPU_ISSET(cpu, &allowed)) {
                CPU_SET(cpu, &processors);
                ++taken;
            }
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        const struct rlimit address { limits.addressBytes, limits.addressBytes };
        if ((limits.processors > 0 && ::sched_setaffinity(0, sizeof processors, &processors) != 0) ||
            (limits.addressBytes > 0 && ::setrlimit(RLIMIT_AS, &address) != 0))
            ::_exit(127);
        const int outFd = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int errFd = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (outFd < 0 || errFd < 0 || ::dup2(outFd, 1) < 0 || ::dup2(errFd, 2) < 0 ||
            ::chdir(workFolder.c_str()) != 0)
            ::_exit(127);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ToolRun run;
    int status = 0;
    struct rusage usage {};
    // The child's peak as the kernel counts it after the exec (the peak that wait4 reports starts from
    // this process's own at the fork), read every 2 ms while it runs.
    const std::string name = program.filename().string().substr(0, 15); // the kernel's short name
    long polledPeak = 0;
    pid_t waited = 0;
    while (child > 0 && ((waited = ::wait4(child, &status, WNOHANG, &usage)) == 0 || (waited < 0 && errno == EINTR))) {
        std::string procName;
        long peak = 0;
        if (readPeak(child, procName, peak) && procName == name)
            polledPeak = std::max(polledPeak, peak);
        ::usleep(2000);
    }
    if (child > 0 && waited == child) {
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.peakKiB = polledPeak > 0 ? polledPeak : usage.ru_maxrss;
        run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.out = readFile(outPath);
    run.err = readFile(errPath);
    std::filesystem::remove_all(capture);
    return run;
}

} // namespace ostrivane::testing
