#include "core/file_utils.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::error_code LastError() {
    return std::error_code(errno, std::generic_category());
}

TFileWriteObserver writeObserver = nullptr;

// Writes in blocks, so a write is seen (and can be stopped) between them.
std::error_code WriteAll(int fd, const std::uint8_t* data, std::size_t size, const std::string& path = {}) {
    constexpr std::size_t Block = 1 << 20;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = ::write(fd, data + done, std::min(Block, size - done));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return LastError();
        }
        done += static_cast<std::size_t>(written);
        if (writeObserver) {
            writeObserver(path, done);
        }
    }
    return {};
}

bool MatchesMask(const char* name, const char* mask) {
    if (*mask == '\0') {
        return *name == '\0';
    }
    if (*mask == '*') {
        for (const char* rest = name;; ++rest) {
            if (MatchesMask(rest, mask + 1)) {
                return true;
            }
            if (*rest == '\0') {
                return false;
            }
        }
    }
    return *name != '\0' && (*mask == '?' || *mask == *name) && MatchesMask(name + 1, mask + 1);
}

// The process's umask, read without changing it (umask() itself would race with other threads).
mode_t CurrentUmask() {
    static const mode_t mask = [] {
        unsigned value = 022;
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line)) {
            if (std::sscanf(line.c_str(), "Umask: %o", &value) == 1) {
                break;
            }
        }
        return mode_t(value);
    }();
    return mask;
}

constexpr const char* TemporaryTag = ".kvpart-";

// Creates a private file "<folder>/.<name>.kvpart-<pid>-XXXXXX" beside Path; -1 with errno on failure.
int CreateTemporaryBeside(const std::string& path, std::string& temporary) {
    const fs::path target(path);
    temporary = (target.parent_path() / ("." + target.filename().string() + TemporaryTag +
                                         std::to_string(::getpid()) + "-XXXXXX"))
                    .string();
    return ::mkostemp(temporary.data(), O_CLOEXEC);
}

// The writer's process id of a temporary name made by CreateTemporaryBeside; 0 for any other name.
pid_t TemporaryWriter(const std::string& name) {
    if (name.empty() || name[0] != '.') {
        return 0;
    }
    const std::size_t tag = name.rfind(TemporaryTag);
    if (tag == std::string::npos) {
        return 0;
    }
    const std::string rest = name.substr(tag + std::strlen(TemporaryTag));
    const std::size_t dash = rest.find('-');
    if (dash == std::string::npos || dash == 0 || rest.size() - dash - 1 != 6) {
        return 0;
    }
    pid_t pid = 0;
    for (std::size_t i = 0; i < dash; ++i) {
        if (rest[i] < '0' || rest[i] > '9') {
            return 0;
        }
        pid = pid * 10 + (rest[i] - '0');
    }
    return pid;
}

} // namespace

void SetFileWriteObserver(TFileWriteObserver observer) {
    writeObserver = observer;
}

bool IsWriteLeftoverName(const std::string& name) {
    return TemporaryWriter(name) > 0;
}

int RemoveWriteLeftovers(const std::string& folder, int depth) {
    int removed = 0;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        const std::string name = it->path().filename().string();
        if (it->is_symlink(ignored)) {
            continue;
        }
        if (it->is_directory(ignored)) {
            if (depth > 0) {
                removed += RemoveWriteLeftovers(it->path().string(), depth - 1);
            }
            continue;
        }
        const pid_t writer = TemporaryWriter(name);
        // A writer that still runs (the picture editor, say) keeps its file.
        if (writer > 0 && writer != ::getpid() && ::kill(writer, 0) != 0 && errno == ESRCH &&
            it->is_regular_file(ignored) && fs::remove(it->path(), ignored)) {
            ++removed;
        }
    }
    return removed;
}

bool PathExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool IsFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::vector<std::string> FileNamesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error)) {
            names.push_back(it->path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

// Copies a regular file to a new file at To (never replacing one), flushed, with the source's mode and
// times. A failed copy leaves nothing at To.
std::error_code CopyFileToNew(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return LastError();
    }
    struct stat info {};
    if (::fstat(in, &info) != 0) {
        const std::error_code error = LastError();
        ::close(in);
        return error;
    }
    if (PathExists(to)) {
        ::close(in);
        return std::make_error_code(std::errc::file_exists);
    }
    std::string temporary;
    const int out = CreateTemporaryBeside(to, temporary);
    if (out < 0) {
        const std::error_code error = LastError();
        ::close(in);
        return error;
    }
    std::error_code error;
    std::uint8_t buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = LastError();
        } else if (got > 0) {
            error = WriteAll(out, buffer, static_cast<std::size_t>(got));
        }
        if (got <= 0 || error) {
            break;
        }
    }
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    if (!error && (::fchmod(out, info.st_mode & 07777) != 0 || ::futimens(out, times) != 0 || ::fsync(out) != 0)) {
        error = LastError();
    }
    if (::close(out) != 0 && !error) {
        error = LastError();
    }
    ::close(in);
    // The copy takes its name only when whole; link refuses an existing name.
    if (!error && ::link(temporary.c_str(), to.c_str()) != 0) {
        error = LastError();
    }
    ::unlink(temporary.c_str());
    return error;
}

// Copies a folder tree of regular files and folders to a new folder at To, which must not exist.
std::error_code CopyTreeToNew(const std::string& from, const std::string& to) {
    struct stat info {};
    if (::lstat(from.c_str(), &info) != 0) {
        return LastError();
    }
    if (S_ISREG(info.st_mode)) {
        return CopyFileToNew(from, to);
    }
    if (!S_ISDIR(info.st_mode)) {
        // Links and special files are not carried across file systems.
        return std::make_error_code(std::errc::operation_not_supported);
    }
    if (::mkdir(to.c_str(), info.st_mode & 07777) != 0) {
        return LastError();
    }
    std::error_code listing;
    for (fs::directory_iterator entry(from, listing), end; !listing && entry != end; entry.increment(listing)) {
        const std::string name = entry->path().filename().string();
        if (const std::error_code error = CopyTreeToNew(from + "/" + name, to + "/" + name)) {
            return error;
        }
    }
    return listing;
}

// Moves a file or folder to another file system: the whole tree is copied first and the source removed
// only when the copy is complete; a failed copy is removed again and the source stays as it was.
std::error_code MoveAcrossFileSystems(const std::string& from, const std::string& to) {
    if (PathExists(to)) {
        return std::make_error_code(std::errc::file_exists);
    }
    if (const std::error_code error = CopyTreeToNew(from, to)) {
        std::error_code ignored;
        if (error != std::errc::file_exists) {
            fs::remove_all(to, ignored);
        }
        return error;
    }
    std::error_code ignored;
    fs::remove_all(from, ignored);
    return {};
}

} // namespace

std::string WithDefaultExtension(const std::string& fileName, const std::string& extension) {
    if (fileName.empty() || fs::path(fileName).has_extension()) {
        return fileName;
    }
    return fileName + extension;
}

std::error_code RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return {};
    }
    if (errno == EXDEV) {
        return MoveAcrossFileSystems(from, to);
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return LastError();
    }
#endif
    // A file system without the no-replace flag: link and unlink for files, which refuses an existing
    // target by itself; a folder can only be checked first.
    struct stat info {};
    if (::lstat(from.c_str(), &info) != 0) {
        return LastError();
    }
    if (!S_ISDIR(info.st_mode)) {
        if (::link(from.c_str(), to.c_str()) != 0) {
            return errno == EXDEV ? MoveAcrossFileSystems(from, to) : LastError();
        }
        ::unlink(from.c_str());
        return {};
    }
    if (PathExists(to)) {
        return std::make_error_code(std::errc::file_exists);
    }
    if (::rename(from.c_str(), to.c_str()) == 0) {
        return {};
    }
    return errno == EXDEV ? MoveAcrossFileSystems(from, to) : LastError();
}

std::error_code WriteNewFile(const std::string& path, const TBytes& data) {
    if (PathExists(path)) {
        return std::make_error_code(std::errc::file_exists);
    }
    std::string temporary;
    const int fd = CreateTemporaryBeside(path, temporary);
    if (fd < 0) {
        return LastError();
    }
    std::error_code error = WriteAll(fd, data.data(), data.size(), path);
    if (!error && (::fchmod(fd, 0666 & ~CurrentUmask()) != 0 || ::fsync(fd) != 0)) {
        error = LastError();
    }
    if (::close(fd) != 0 && !error) {
        error = LastError();
    }
    // The file takes its name only when whole, and never the name of another file.
    if (!error) {
        error = RenameNoReplace(temporary, path);
    }
    if (error) {
        ::unlink(temporary.c_str());
    }
    return error;
}

std::error_code CopyFileKeepTime(const std::string& from, const std::string& to) {
    std::error_code error;
    const auto time = fs::last_write_time(from, error);
    if (error) {
        return error;
    }
    const std::string temporary = to + ".kvcopy";
    fs::remove(temporary, error);
    fs::copy_file(from, temporary, fs::copy_options::overwrite_existing, error);
    if (!error) {
        fs::last_write_time(temporary, time, error);
    }
    if (!error && ::rename(temporary.c_str(), to.c_str()) != 0) {
        error = LastError();
    }
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
    }
    return error;
}

std::error_code ReplaceFileContent(const std::string& path, const std::uint8_t* data, std::size_t size,
                                   TFileAccess access) {
    std::string temporary;
    const int fd = CreateTemporaryBeside(path, temporary);
    if (fd < 0) {
        return LastError();
    }
    std::error_code error = WriteAll(fd, data, size, path);
    // mkostemp makes the file private; the new content keeps the old file's mode.
    struct stat old {};
    const mode_t mode = access == TFileAccess::Private   ? 0600
                        : ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777)
                                                          : (0666 & ~CurrentUmask());
    if (!error && ::fchmod(fd, mode) != 0) {
        error = LastError();
    }
    if (!error && ::fsync(fd) != 0) {
        error = LastError();
    }
    if (::close(fd) != 0 && !error) {
        error = LastError();
    }
    if (!error && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = LastError();
    }
    if (error) {
        ::unlink(temporary.c_str());
    }
    return error;
}

std::error_code ReplaceFileContent(const std::string& path, const std::string& data, TFileAccess access) {
    return ReplaceFileContent(path, reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), access);
}

std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool MatchesFileMask(const std::string& name, const std::string& mask) {
    return MatchesMask(name.c_str(), mask.c_str());
}

std::string ErrorText(const std::string& text, const std::error_code& error) {
    return text + ": " + error.message();
}

bool IsNameInsideFolder(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos)
        return false;
    for (const std::filesystem::path& part : std::filesystem::path(name)) {
        if (part == "..")
            return false;
    }
    return true;
}
