// Ostrivane: merges a focus series into one picture that is sharp everywhere.
#include "common/picture_checks.hpp"
#include "ostrivane/entry.hpp"
#include "ostrivane/library_threads.hpp"
#include "ostrivane/path_split.hpp"

#include <malloc.h>

#include <opencv2/core/utils/logger.hpp>

#include <filesystem>
#include <iostream>
#include <system_error>

int main(int argc, char** argv) {
    cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT);
    ostrivane::useWorkersForImageLibrary();
    toolpictures::limitLibraryDecoders();
    // Picture-sized blocks go back to the system as soon as they are freed, so several pictures worked
    // on side by side do not leave their peak behind in the allocator's heaps.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    // Each further heap reserves 64 MB of address space: under a tight limit on it, heaps for every
    // worker thread would leave none for the pictures.
    mallopt(M_ARENA_MAX, 2);
    const std::vector<std::string> arguments(argv, argv + argc);
    // The folder the executable lies in, whatever path it was started by.
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    std::string programFolder = error ? "" : executable.parent_path().string() + "/";
    if (programFolder.empty() && !arguments.empty())
        programFolder = ostrivane::splitPath(arguments[0]).folder;
    return ostrivane::runOstrivane(arguments, programFolder, std::cout, std::cerr);
}
