// The width and height a picture file's header declares, read before anything is decoded: PNG, JPEG,
// TIFF (BigTIFF too), BMP, WebP, the portable any-maps (PBM, PGM, PPM, PAM, PFM), Sun raster,
// Radiance HDR and JPEG 2000 (JP2 and raw code streams).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace toolpictures {

// A file's bytes by offset: in memory, or read from an open file where they are needed, so that a
// header far into a large file costs no more than the header.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t size() const = 0;
    // Count bytes at Offset into Out; false when the source holds fewer.
    virtual bool read(std::uint64_t offset, std::size_t count, unsigned char* out) const = 0;
};

class MemoryBytes : public ByteSource {
public:
    MemoryBytes(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
    explicit MemoryBytes(const std::vector<unsigned char>& data) : MemoryBytes(data.data(), data.size()) {}
    std::uint64_t size() const override { return size_; }
    bool read(std::uint64_t offset, std::size_t count, unsigned char* out) const override;

private:
    const unsigned char* data_;
    std::size_t size_;
};

// An open file descriptor, read with pread; the caller keeps it open.
class FileBytes : public ByteSource {
public:
    FileBytes(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    std::uint64_t size() const override { return size_; }
    bool read(std::uint64_t offset, std::size_t count, unsigned char* out) const override;

private:
    int fd_;
    std::uint64_t size_;
};

struct DeclaredSize {
    bool known = false;
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};

// Not known for other data or a header cut short.
DeclaredSize declaredSize(const ByteSource& bytes);
DeclaredSize declaredSize(const std::vector<unsigned char>& data);

} // namespace toolpictures
