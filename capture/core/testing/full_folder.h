// For tests: a folder whose file system is full, for the life of the object. A small tmpfs is mounted
// there and filled when the test may mount; otherwise a plain file takes the folder's place, so every
// write below it fails as well. A folder made with a size is mounted empty; Fill then leaves some room.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

class TFullFolder {
public:
    explicit TFullFolder(const std::filesystem::path& path) : path_(path) {
        std::error_code ignored;
        std::filesystem::create_directories(path_, ignored);
        mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") == 0;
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
    // A tmpfs of Size bytes on the folder, left empty; nothing takes its place when it cannot be mounted.
    TFullFolder(const std::filesystem::path& path, std::uintmax_t size) : path_(path) {
        std::error_code ignored;
        std::filesystem::create_directories(path_, ignored);
        mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                           ("size=" + std::to_string(size)).c_str()) == 0;
    }
    ~TFullFolder() {
        if (mounted_) {
            ::umount2(path_.c_str(), MNT_DETACH);
        }
    }
    TFullFolder(const TFullFolder&) = delete;
    TFullFolder& operator=(const TFullFolder&) = delete;

    // Whether a full file system is mounted (else the stand-in file).
    bool Mounted() const { return mounted_; }

    // Fills the file system up to about Room free bytes with the file "filler".
    void Fill(std::uintmax_t room = 0) {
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
        std::error_code ignored;
        std::filesystem::remove(path_ / "filler", ignored);
    }

private:

    std::filesystem::path path_;
    bool mounted_ = false;
};
