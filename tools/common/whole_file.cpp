// Writing a file of the console tools so that its name only ever holds a whole file.
#include "common/whole_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace toolfiles {

bool writeWholeFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    const std::filesystem::path target(path);
    const std::string suffix = ".partial";
    std::string partial = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX" + suffix)).string();
    const int fd = ::mkostemps(partial.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool written = true;
    for (std::size_t done = 0; written && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        done += written ? static_cast<std::size_t>(n) : 0;
    }
    // mkostemps makes the file private; the picture gets the usual mode (the tools run one thread here).
    const mode_t mask = ::umask(0);
    ::umask(mask);
    written = written && ::fchmod(fd, 0666 & ~mask) == 0;
    written = ::close(fd) == 0 && written;
    if (!written || std::rename(partial.c_str(), path.c_str()) != 0) {
        ::unlink(partial.c_str());
        return false;
    }
    return true;
}

} // namespace toolfiles
