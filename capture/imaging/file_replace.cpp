#include "imaging/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

namespace {

[[noreturn]] void Fail(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

// The process's umask, read without changing it (umask() itself would race with other threads).
mode_t CurrentUmask() {
    static const mode_t mask = [] {
        FILE* status = std::fopen("/proc/self/status", "r");
        unsigned value = 022;
        if (status) {
            char line[256];
            while (std::fgets(line, sizeof line, status))
                if (std::sscanf(line, "Umask: %o", &value) == 1)
                    break;
            std::fclose(status);
        }
        return mode_t(value);
    }();
    return mask;
}

} // namespace

void WriteFileReplacing(const std::filesystem::path& fileName, const std::vector<uint8_t>& data) {
    std::string pattern =
        (fileName.parent_path() / ("." + fileName.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        Fail(errno, "Unable to create file \"" + fileName.string() + "\"");
    // New files get the usual permissions (mkstemp makes them private).
    ::fchmod(fd, 0666 & ~CurrentUmask());
    size_t written = 0;
    int error = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        written += size_t(n);
    }
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(pattern.c_str(), fileName.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(pattern.c_str());
        Fail(error, "Unable to write file \"" + fileName.string() + "\"");
    }
}
