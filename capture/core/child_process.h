// A child process started from an argument list (never through a shell), with its standard output and
// standard error joined in one pipe.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

class TChildProcess {
public:
    TChildProcess() = default;
    // A child still running is killed and reaped; a released one is left alone.
    ~TChildProcess();
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;

    // Executable is run as given (no search); Parameters follow argv[0], one entry one argument.
    // Environment holds "NAME=value" entries and is the child's whole environment.
    std::string Executable;
    std::vector<std::string> Parameters;
    std::vector<std::string> Environment;
    // With pipes the child's standard output and standard error go to one pipe read by Read; without,
    // both are discarded. Standard input is always empty.
    bool UsePipes = true;

    // Starts the child; throws std::system_error when it cannot be started (missing executable
    // included). No file of this process but the pipe reaches the child.
    void Start();

    // Waits up to TimeoutMs (-1: no limit) for output and reads up to Size bytes into Buffer.
    // Returns the number of bytes read, 0 once the pipe is closed (the child ended its output), or -1
    // when the time ran out.
    long Read(char* buffer, std::size_t size, int timeoutMs);

    // Waits up to TimeoutMs (-1: no limit) for the child to end; true once it has ended.
    bool WaitForExit(int timeoutMs);
    // Kills the child (SIGKILL) and reaps it; does nothing when it is not running.
    void Kill();
    // Forgets the child without killing or reaping it and closes the pipe.
    void Release();

    bool Running() const { return pid_ > 0 && !ended_; }
    pid_t Pid() const { return pid_; }
    // The exit code once the child has ended; a child ended by a signal gives 128 + the signal number.
    int ExitCode() const { return exitCode_; }

private:
    bool Reap(bool block);
    void ClosePipe();

    pid_t pid_ = 0;
    int pipe_ = -1;
    bool ended_ = false;
    int exitCode_ = 0;
};
