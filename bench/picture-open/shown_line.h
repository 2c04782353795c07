// The line a program of the opening benchmark says once it shows the picture: "shown" and the process's
// peak resident size in KiB (its own high-water mark; a spawned child's resource usage would count the
// benchmark's memory too). The process then ends at once, so nothing of its teardown counts.
#pragma once

#include <unistd.h>

#include <cstdio>

[[noreturn]] inline void SayShown() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    long peak = -1;
    char line[256];
    while (status != nullptr && std::fgets(line, sizeof line, status) != nullptr) {
        if (std::sscanf(line, "VmHWM: %ld", &peak) == 1) {
            break;
        }
    }
    if (status != nullptr) {
        std::fclose(status);
    }
    std::printf("shown %ld\n", peak);
    std::fflush(stdout);
    _exit(0);
}
