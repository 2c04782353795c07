// For tests: a folder whose file system is full, for the life of the object. A small tmpfs is mounted
// there and filled when the test may mount; otherwise a stand-in needs no mount: a plain file that
// takes the folder's place, so every write below it fails as well, or (asked for with
// TFullFolder::FileSizeLimit) a limit on the size of the files this process writes. A folder made with a
// size is mounted empty; Fill then leaves some room.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

// For tests: every file this process writes may grow to at most Limit bytes while the object lives;
// a write past that fails with EFBIG, as one on a full disk fails with ENOSPC (the signal that would end
// the process meanwhile is ignored). It needs no mount and binds root as well.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(std::uintmax_t limit) {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        previousSignal_ = ::signal(SIGXFSZ, SIG_IGN);
        Set(limit);
    }
    ~TFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        ::signal(SIGXFSZ, previousSignal_);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

    void Set(std::uintmax_t limit) {
        rlimit bound = before_;
        bound.rlim_cur = rlim_t(std::min<std::uintmax_t>(limit, before_.rlim_max));
        ::setrlimit(RLIMIT_FSIZE, &bound);
    }
    void Lift() { ::setrlimit(RLIMIT_FSIZE, &before_); }

private:
    rlimit before_{};
    sighandler_t previousSignal_ = SIG_DFL;
};

// How a test makes its disk full: a small tmpfs, which needs the right to mount (where it is missing,
// the file size limit stands in), or the file size limit alone, which any process can set.
enum class TFullDisk { Mount, FileSizeLimit };

class TFullFolder {
public:
    // Mounted when it can be; otherwise a plain file takes the folder's place.
    explicit TFullFolder(const std::filesystem::path& path) : path_(path) {
        std::error_code ignored;
        std::filesystem::create_directories(path_, ignored);
        mounted_ = Mount("size=64k");
        if (mounted_) {
            Fill();
        } else {
            std::filesystem::remove_all(path_, ignored);
            const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    // Full by the way asked for: with the file size limit standing in, no file can be written to.
    TFullFolder(const std::filesystem::path& path, TFullDisk how) : path_(path) {
        std::error_code ignored;
        std::filesystem::create_directories(path_, ignored);
        mounted_ = how == TFullDisk::Mount && Mount("size=64k");
        limited_ = !mounted_;
        Fill();
    }
    // A tmpfs of Size bytes on the folder, left empty; nothing takes its place when it cannot be mounted.
    TFullFolder(const std::filesystem::path& path, std::uintmax_t size) : path_(path) {
        std::error_code ignored;
        std::filesystem::create_directories(path_, ignored);
        mounted_ = Mount("size=" + std::to_string(size));
    }
    // The same, or with the file size limit standing in, which Fill sets.
    TFullFolder(const std::filesystem::path& path, std::uintmax_t size, TFullDisk how) : path_(path) {
        std::error_code ignored;
        std::filesystem::create_directories(path_, ignored);
        mounted_ = how == TFullDisk::Mount && Mount("size=" + std::to_string(size));
        limited_ = !mounted_;
    }
    ~TFullFolder() {
        limit_.reset();
        if (mounted_) {
            ::umount2(path_.c_str(), MNT_DETACH);
        }
    }
    TFullFolder(const TFullFolder&) = delete;
    TFullFolder& operator=(const TFullFolder&) = delete;

    // Whether a full file system is mounted (else a stand-in).
    bool Mounted() const { return mounted_; }
    // Whether the file size limit stands in for it: writes then fail with EFBIG instead of ENOSPC.
    bool Limited() const { return limited_; }

    // Fills the file system up to about Room free bytes with the file "filler"; with the file size limit
    // standing in, every file may grow to Room bytes.
    void Fill(std::uintmax_t room = 0) {
        if (limited_) {
            if (limit_) {
                limit_->Set(room);
            } else {
                limit_ = std::make_unique<TFileSizeLimit>(room);
            }
            return;
        }
        const std::string filler = (path_ / "filler").string();
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            return;
        }
        const std::vector<char> block(4096, 'x');
        off_t written = 0;
        ssize_t count = 0;
        while ((count = ::write(fd, block.data(), block.size())) > 0) {
            written += count;
        }
        if (room > 0 && ::ftruncate(fd, written > off_t(room) ? written - off_t(room) : 0) != 0) {
            ::unlink(filler.c_str());
        }
        ::close(fd);
    }
    // Frees the space Fill took.
    void Free() {
        limit_.reset();
        std::error_code ignored;
        std::filesystem::remove(path_ / "filler", ignored);
    }

private:
    bool Mount(const std::string& options) const {
        return ::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    }

    std::filesystem::path path_;
    bool mounted_ = false;
    bool limited_ = false;
    std::unique_ptr<TFileSizeLimit> limit_;
};
