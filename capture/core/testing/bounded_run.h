// For tests: runs a body in a child process whose address space may grow by a bounded amount, so code
// that allocates for input it should refuse (a picture or an archive entry that declares gigabytes) fails
// there instead of taking the machine's memory. The body's text comes back, or what ended the child.
// The child has only the calling thread: the body must not wait on the parent's other threads.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <functional>
#include <string>

namespace bounded_run {

// The address space of this process, in bytes.
inline std::uint64_t AddressSpace() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    return pages * std::uint64_t(::sysconf(_SC_PAGESIZE));
}

// Body's answer, "exception: <what>" when it threw, or "ended by signal <n>". Under AddressSanitizer,
// whose shadow memory an address-space limit would starve, the child runs without the bound.
inline std::string RunWithMemoryBound(const std::function<std::string()>& body, std::uint64_t extraBytes) {
    int channel[2];
    if (::pipe(channel) != 0)
        return "no pipe";
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return "no child";
    if (child == 0) {
        ::close(channel[0]);
#if !defined(__SANITIZE_ADDRESS__)
        const rlimit bound{rlim_t(AddressSpace() + extraBytes), rlim_t(AddressSpace() + extraBytes)};
        ::setrlimit(RLIMIT_AS, &bound);
#endif
        std::string answer;
        try {
            answer = body();
        } catch (const std::exception& error) {
            answer = std::string("exception: ") + error.what();
        } catch (...) {
            answer = "exception";
        }
        for (size_t at = 0; at < answer.size();) {
            const ssize_t put = ::write(channel[1], answer.data() + at, answer.size() - at);
            if (put <= 0)
                break;
            at += size_t(put);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string answer;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, size_t(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status))
        return "ended by signal " + std::to_string(WTERMSIG(status));
    return answer;
}

} // namespace bounded_run
