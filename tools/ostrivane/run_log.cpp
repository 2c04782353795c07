// The run's log file "log_file.txt": one time-stamped line a message, opened and closed per line, kept
// to a bounded size.
#include "ostrivane/run_log.hpp"

#include "common/whole_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <string>
#include <vector>

namespace ostrivane {

namespace {

// Opens the log for appending without following a link: a link standing at its name is replaced by a
// new file. Anything but a regular file is left alone (-1).
int openLog(const std::string& path) {
    constexpr int flags = O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(path.c_str(), flags, 0666);
    struct stat info {};
    if (fd < 0 && errno == ELOOP && ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) &&
        ::unlink(path.c_str()) == 0)
        fd = ::open(path.c_str(), flags | O_EXCL, 0666);
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    return fd;
}

// The newest lines of a log above `most` bytes, about half of it, replace the file.
void trimLog(const std::string& path, std::uintmax_t most) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uintmax_t>(info.st_size) <= most)
        return;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    std::vector<unsigned char> tail(static_cast<std::size_t>(most / 2));
    const ssize_t read =
        ::pread(fd, tail.data(), tail.size(), info.st_size - static_cast<off_t>(tail.size()));
    ::close(fd);
    if (read != static_cast<ssize_t>(tail.size()))
        return;
    const auto lineStart = std::find(tail.begin(), tail.end(), '\n');
    if (lineStart == tail.end())
        return;
    tail.erase(tail.begin(), lineStart + 1);
    toolfiles::writeWholeFile(path, tail);
}

} // namespace

void RunLog::startIn(const std::filesystem::path& folder) {
    folder_ = folder;
    trimLog((folder_ / "log_file.txt").string(), kMostBytes);
}

void RunLog::writeLog(const std::string& message) const {
    if (kept_ != nullptr) {
        kept_->push_back(message);
        return;
    }
    const int fd = openLog((folder_ / "log_file.txt").string());
    if (fd < 0)
        return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[64];
    const std::size_t length = std::strftime(stamp, sizeof stamp, "%d-%m-%Y %H-%M-%S : ", &local);
    const std::string line = std::string(stamp, length) + message + '\n';
    for (std::size_t done = 0; done < line.size();) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // a log that cannot be written is skipped
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

} // namespace ostrivane
