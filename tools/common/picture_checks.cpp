// Checks the console tools make on a picture file before decoding it.
#include "common/picture_checks.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace toolpictures {

namespace {

// An open file that closes itself.
class OpenFile {
public:
    explicit OpenFile(const std::string& path)
        // Non-blocking, so that opening a pipe does not wait for a writer; regular files ignore it.
        : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
    {
    }
    ~OpenFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    // None, CannotOpen or NotRegularFile; Size is the file's size then.
    PictureProblem check(std::uint64_t& size) const
    {
        struct stat info {};
        if (fd_ < 0 || ::fstat(fd_, &info) != 0)
            return PictureProblem::CannotOpen;
        if (!S_ISREG(info.st_mode))
            return PictureProblem::NotRegularFile;
        size = static_cast<std::uint64_t>(info.st_size);
        return PictureProblem::None;
    }

    // To the end, which may lie beyond Size for a file still being written.
    bool readAll(std::uint64_t size, std::vector<unsigned char>& data) const
    {
        data.clear();
        // Room for the file and the read that finds its end, so that reading it whole copies nothing.
        data.reserve(static_cast<std::size_t>(size) + 65536);
        data.resize(static_cast<std::size_t>(size));
        std::size_t done = 0;
        for (;;) {
            if (done == data.size())
                data.resize(data.size() + 65536);
            const ssize_t n = ::read(fd_, data.data() + done, data.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return false;
            if (n == 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        data.resize(done);
        return true;
    }

    int fd() const { return fd_; }

private:
    int fd_;
};

std::string limitText(std::uint64_t limit)
{
    if (limit % 1000000 == 0)
        return std::to_string(limit / 1000000) + " megapixels";
    return std::to_string(limit) + " pixels";
}

// The offset of the marker that ends the entropy-coded data starting at At, or the size when none does:
// 0xFF is followed by 0x00 inside the data, by 0xD0 to 0xD7 at a restart and by 0xFF as padding.
std::size_t endOfScanData(const std::vector<unsigned char>& data, std::size_t at)
{
    const unsigned char* begin = data.data();
    const std::size_t size = data.size();
    while (at + 1 < size) {
        const void* found = std::memchr(begin + at, 0xFF, size - 1 - at);
        if (found == nullptr)
            return size;
        at = static_cast<std::size_t>(static_cast<const unsigned char*>(found) - begin);
        const unsigned char next = data[at + 1];
        if (next == 0x00 || (next >= 0xD0 && next <= 0xD7))
            at += 2;
        else if (next == 0xFF)
            at += 1;
        else
            return at;
    }
    return size;
}

} // namespace

std::uint64_t maxDecodedPixels()
{
    const char* text = std::getenv(MaxDecodedPixelsVariable);
    if (text == nullptr || *text == '\0')
        return DefaultMaxDecodedPixels;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    return *end == '\0' && value > 0 ? static_cast<std::uint64_t>(value) : DefaultMaxDecodedPixels;
}

void limitLibraryDecoders()
{
    ::setenv("OPENCV_IO_MAX_IMAGE_PIXELS", std::to_string(maxDecodedPixels()).c_str(), 1);
}

std::string sizeRefusal(const DeclaredSize& size)
{
    const std::uint64_t limit = maxDecodedPixels();
    // A declared side above 2^32 is refused before the product could overflow.
    const bool larger = size.known && (size.width > 0xFFFFFFFFu || size.height > 0xFFFFFFFFu ||
                                       size.width * size.height > limit);
    if (!larger)
        return std::string();
    return std::to_string(size.width) + " x " + std::to_string(size.height) + " pixels, more than the limit of " +
           limitText(limit);
}

std::string sizeRefusal(const std::vector<unsigned char>& data)
{
    return sizeRefusal(declaredSize(data));
}

std::string limitRefusal()
{
    return "more pixels than the limit of " + limitText(maxDecodedPixels());
}

bool isTruncatedJpeg(const std::vector<unsigned char>& data)
{
    if (data.size() < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    // Segment by segment (a thumbnail inside an application segment is skipped whole), through the
    // data of each scan, to the end-of-picture marker.
    std::size_t at = 2;
    const std::size_t size = data.size();
    while (at + 1 < size) {
        if (data[at] != 0xFF) {
            ++at; // stray bytes before a marker, which decoders skip
            continue;
        }
        const unsigned char marker = data[at + 1];
        if (marker == 0xD9)
            return false;
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2;
            continue;
        }
        if (at + 4 > size)
            return true;
        const std::size_t length = (static_cast<std::size_t>(data[at + 2]) << 8) | data[at + 3];
        if (length < 2 || at + 2 + length > size)
            return true;
        at += 2 + length;
        if (marker == 0xDA)
            at = endOfScanData(data, at);
    }
    return true;
}

std::string problemText(PictureProblem problem)
{
    switch (problem) {
    case PictureProblem::None:
        return std::string();
    case PictureProblem::CannotOpen:
        return "cannot be opened";
    case PictureProblem::NotRegularFile:
        return "not a regular file";
    case PictureProblem::ReadFailed:
        return "cannot be read";
    case PictureProblem::TooLarge:
        return "too large";
    case PictureProblem::Truncated:
        return "cut short";
    case PictureProblem::Undecodable:
        return "not a picture that can be read";
    }
    return std::string();
}

PictureProblem checkInputFile(const std::string& path)
{
    std::uint64_t size = 0;
    return OpenFile(path).check(size);
}

PictureBytes readPictureBytes(const std::string& path)
{
    PictureBytes read;
    const OpenFile file(path);
    std::uint64_t size = 0;
    read.problem = file.check(size);
    if (read.problem != PictureProblem::None)
        return read;
    read.detail = sizeRefusal(declaredSize(FileBytes(file.fd(), size)));
    if (!read.detail.empty()) {
        read.problem = PictureProblem::TooLarge;
        return read;
    }
    if (!file.readAll(size, read.bytes)) {
        read.problem = PictureProblem::ReadFailed;
        read.bytes.clear();
        return read;
    }
    if (isTruncatedJpeg(read.bytes)) {
        read.problem = PictureProblem::Truncated;
        read.bytes.clear();
    }
    return read;
}

bool readWholeFile(const std::string& path, std::vector<unsigned char>& data)
{
    const OpenFile file(path);
    std::uint64_t size = 0;
    data.clear();
    return file.check(size) == PictureProblem::None && file.readAll(size, data);
}

} // namespace toolpictures
