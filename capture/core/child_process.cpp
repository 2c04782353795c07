#include "core/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>
#include <thread>

namespace {

using TSteadyClock = std::chrono::steady_clock;

// The spawn attributes and file actions, freed on every path out.
class TSpawnSetup {
public:
    TSpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~TSpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    TSpawnSetup(const TSpawnSetup&) = delete;
    TSpawnSetup& operator=(const TSpawnSetup&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

void Check(int error, const char* what) {
    if (error != 0) {
        throw std::system_error(error, std::generic_category(), what);
    }
}

std::vector<char*> PointerList(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

TChildProcess::~TChildProcess() {
    Kill();
    ClosePipe();
}

void TChildProcess::Start() {
    if (pid_ > 0) {
        throw std::system_error(std::make_error_code(std::errc::operation_in_progress), Executable);
    }
    TSpawnSetup setup;
    int pipeEnds[2] = {-1, -1};
    if (UsePipes && ::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe");
    }
    try {
        Check(posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0),
              "spawn");
        if (UsePipes) {
            Check(posix_spawn_file_actions_adddup2(&setup.actions, pipeEnds[1], STDOUT_FILENO), "spawn");
            Check(posix_spawn_file_actions_adddup2(&setup.actions, pipeEnds[1], STDERR_FILENO), "spawn");
        } else {
            Check(posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0),
                  "spawn");
            Check(posix_spawn_file_actions_adddup2(&setup.actions, STDOUT_FILENO, STDERR_FILENO), "spawn");
        }
        // Descriptors this process opened without close-on-exec stay here.
        Check(posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1), "spawn");
        // The child starts with the default signal handling and an empty signal mask.
        sigset_t signals;
        sigfillset(&signals);
        Check(posix_spawnattr_setsigdefault(&setup.attributes, &signals), "spawn");
        sigemptyset(&signals);
        Check(posix_spawnattr_setsigmask(&setup.attributes, &signals), "spawn");
        Check(posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK),
              "spawn");

        std::vector<std::string> arguments;
        arguments.reserve(Parameters.size() + 1);
        arguments.push_back(Executable);
        arguments.insert(arguments.end(), Parameters.begin(), Parameters.end());
        std::vector<std::string> environment = Environment;
        std::vector<char*> argv = PointerList(arguments);
        std::vector<char*> envp = PointerList(environment);

        pid_t pid = 0;
        Check(posix_spawn(&pid, Executable.c_str(), &setup.actions, &setup.attributes, argv.data(),
                          envp.data()),
              Executable.c_str());
        pid_ = pid;
        ended_ = false;
        exitCode_ = 0;
    } catch (...) {
        if (UsePipes) {
            ::close(pipeEnds[0]);
            ::close(pipeEnds[1]);
        }
        throw;
    }
    if (UsePipes) {
        ::close(pipeEnds[1]);
        pipe_ = pipeEnds[0];
    }
}

long TChildProcess::Read(char* buffer, std::size_t size, int timeoutMs) {
    if (pipe_ < 0) {
        return 0;
    }
    const auto deadline = TSteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int wait = -1;
        if (timeoutMs >= 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TSteadyClock::now()).count();
            wait = left > 0 ? static_cast<int>(left) : 0;
        }
        pollfd ready{pipe_, POLLIN, 0};
        const int polled = ::poll(&ready, 1, wait);
        if (polled < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::system_error(errno, std::generic_category(), "poll");
        }
        if (polled == 0) {
            return -1;
        }
        const ssize_t count = ::read(pipe_, buffer, size);
        if (count < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            throw std::system_error(errno, std::generic_category(), "read");
        }
        if (count == 0) {
            ClosePipe();
        }
        return static_cast<long>(count);
    }
}

bool TChildProcess::Reap(bool block) {
    if (pid_ <= 0 || ended_) {
        return true;
    }
    int status = 0;
    pid_t done = 0;
    do {
        done = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
    } while (done < 0 && errno == EINTR);
    if (done == 0) {
        return false;
    }
    ended_ = true;
    if (done < 0) {
        exitCode_ = -1;
    } else if (WIFEXITED(status)) {
        exitCode_ = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        exitCode_ = 128 + WTERMSIG(status);
    }
    return true;
}

bool TChildProcess::WaitForExit(int timeoutMs) {
    if (timeoutMs < 0) {
        return Reap(true);
    }
    const auto deadline = TSteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    while (!Reap(false)) {
        if (TSteadyClock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void TChildProcess::Kill() {
    if (Running()) {
        ::kill(pid_, SIGKILL);
        Reap(true);
    }
}

void TChildProcess::Release() {
    ClosePipe();
    pid_ = 0;
    ended_ = false;
}

void TChildProcess::ClosePipe() {
    if (pipe_ >= 0) {
        ::close(pipe_);
        pipe_ = -1;
    }
}
