// TIFF files of 8-bit RGB strips decoded and encoded side by side, a band of strips a thread.
#include "ostrivane/strip_tiff.hpp"

#include "ostrivane/worker_pool.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>

namespace ostrivane {

namespace {

tmsize_t noWrite(thandle_t, void*, tmsize_t) { return 0; }

int noClose(thandle_t) { return 0; }

void noUnmap(thandle_t, void*, toff_t) {}

// An open file as libtiff's source, read with pread: each open handle has its own position and only
// the strips being decoded are in memory.
struct FileSource {
    int descriptor = -1;
    toff_t size = 0;
    toff_t position = 0;
};

tmsize_t readFile(thandle_t handle, void* into, tmsize_t size) {
    auto* source = static_cast<FileSource*>(handle);
    if (size < 0 || source->position >= source->size)
        return 0;
    std::size_t done = 0;
    const std::size_t wanted = std::min<toff_t>(static_cast<toff_t>(size), source->size - source->position);
    while (done < wanted) {
        const ssize_t count = ::pread(source->descriptor, static_cast<char*>(into) + done, wanted - done,
                                      static_cast<off_t>(source->position + done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        done += static_cast<std::size_t>(count);
    }
    source->position += done;
    return static_cast<tmsize_t>(done);
}

toff_t seekFile(thandle_t handle, toff_t offset, int whence) {
    auto* source = static_cast<FileSource*>(handle);
    const toff_t base = whence == SEEK_CUR ? source->position : whence == SEEK_END ? source->size : 0;
    source->position = base + offset;
    return source->position;
}

toff_t fileSize(thandle_t handle) { return static_cast<FileSource*>(handle)->size; }

// A growing buffer as libtiff's target.
struct MemorySink {
    std::vector<unsigned char> bytes;
    toff_t position = 0;
};

tmsize_t readSink(thandle_t handle, void* into, tmsize_t size) {
    auto* sink = static_cast<MemorySink*>(handle);
    if (size < 0 || sink->position >= sink->bytes.size())
        return 0;
    const toff_t count = std::min<toff_t>(static_cast<toff_t>(size), sink->bytes.size() - sink->position);
    std::memcpy(into, sink->bytes.data() + sink->position, count);
    sink->position += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t writeSink(thandle_t handle, void* from, tmsize_t size) {
    auto* sink = static_cast<MemorySink*>(handle);
    if (size < 0)
        return 0;
    const toff_t end = sink->position + static_cast<toff_t>(size);
    const auto* bytes = static_cast<const unsigned char*>(from);
    if (sink->position == sink->bytes.size()) {
        // Appended, as nearly every write is: copied once, not zero-filled first.
        sink->bytes.insert(sink->bytes.end(), bytes, bytes + size);
    } else {
        if (end > sink->bytes.size())
            sink->bytes.resize(end);
        std::memcpy(sink->bytes.data() + sink->position, bytes, static_cast<std::size_t>(size));
    }
    sink->position = end;
    return size;
}

toff_t seekSink(thandle_t handle, toff_t offset, int whence) {
    auto* sink = static_cast<MemorySink*>(handle);
    const toff_t base = whence == SEEK_CUR ? sink->position : whence == SEEK_END ? sink->bytes.size() : 0;
    sink->position = base + offset;
    return sink->position;
}

toff_t sinkSize(thandle_t handle) { return static_cast<MemorySink*>(handle)->bytes.size(); }

int noMap(thandle_t, void**, toff_t*) { return 0; }

// Warnings and errors are answered by falling back, not printed.
int quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
    void operator()(TIFF* file) const { TIFFClose(file); }
};
using TiffFile = std::unique_ptr<TIFF, TiffCloser>;

// Opens through libtiff's client interface with its messages silenced: a failure is the empty result.
template <typename Open>
TiffFile openQuietly(Open open) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (options == nullptr)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options, quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, quiet, nullptr);
    TIFF* file = open(options);
    TIFFOpenOptionsFree(options);
    return TiffFile(file);
}

TiffFile openTiff(FileSource& source) {
    return openQuietly([&](TIFFOpenOptions* options) {
        return TIFFClientOpenExt("picture", "rm", &source, readFile, noWrite, seekFile, noClose, fileSize,
                                 noMap, noUnmap, options);
    });
}

TiffFile openWrittenTiff(MemorySink& sink) {
    return openQuietly([&](TIFFOpenOptions* options) {
        return TIFFClientOpenExt("picture", "rm", &sink, readSink, writeSink, seekSink, noClose, sinkSize, noMap,
                                 noUnmap, options);
    });
}

TiffFile createTiff(MemorySink& sink) {
    return openQuietly([&](TIFFOpenOptions* options) {
        return TIFFClientOpenExt("picture", "w", &sink, readSink, writeSink, seekSink, noClose, sinkSize,
                                 noMap, noUnmap, options);
    });
}

// The tags the image library's encoder writes for an 8-bit colour picture.
bool setRgbTags(TIFF* file, int width, int height, int rowsPerStrip) {
    return TIFFSetField(file, TIFFTAG_IMAGEWIDTH, width) && TIFFSetField(file, TIFFTAG_IMAGELENGTH, height) &&
           TIFFSetField(file, TIFFTAG_BITSPERSAMPLE, 8) && TIFFSetField(file, TIFFTAG_COMPRESSION, COMPRESSION_LZW) &&
           TIFFSetField(file, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) && TIFFSetField(file, TIFFTAG_SAMPLESPERPIXEL, 3) &&
           TIFFSetField(file, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
           TIFFSetField(file, TIFFTAG_ROWSPERSTRIP, rowsPerStrip) &&
           TIFFSetField(file, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL) &&
           TIFFSetField(file, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT);
}

// Rows top..bottom (whole strips) compressed in a file of their own; its strips' bytes.
bool compressStrips(const cv::Mat& picture, int top, int bottom, int rowsPerStrip,
                    std::vector<std::vector<unsigned char>>& strips) {
    MemorySink sink;
    {
        const TiffFile part = createTiff(sink);
        if (!part || !setRgbTags(part.get(), picture.cols, bottom - top, rowsPerStrip))
            return false;
        std::vector<unsigned char> rgb(static_cast<std::size_t>(picture.cols) * 3 * rowsPerStrip);
        for (int y = top; y < bottom; y += rowsPerStrip) {
            const int rows = std::min(rowsPerStrip, bottom - y);
            for (int row = 0; row < rows; ++row) {
                const uchar* from = picture.ptr(y + row);
                uchar* to = rgb.data() + static_cast<std::size_t>(row) * picture.cols * 3;
                for (int x = 0; x < picture.cols; ++x, from += 3, to += 3) {
                    to[0] = from[2];
                    to[1] = from[1];
                    to[2] = from[0];
                }
            }
            const tmsize_t size = static_cast<tmsize_t>(rows) * picture.cols * 3;
            if (TIFFWriteEncodedStrip(part.get(), static_cast<std::uint32_t>((y - top) / rowsPerStrip), rgb.data(),
                                      size) != size)
                return false;
        }
        if (!TIFFFlush(part.get()))
            return false;
    }
    // The written file read back through the same buffer, for its compressed strips.
    sink.position = 0;
    const TiffFile written = openWrittenTiff(sink);
    if (!written)
        return false;
    const std::uint32_t count = TIFFNumberOfStrips(written.get());
    strips.resize(count);
    for (std::uint32_t strip = 0; strip < count; ++strip) {
        const tmsize_t size = TIFFRawStripSize(written.get(), strip);
        if (size < 0)
            return false;
        strips[strip].resize(static_cast<std::size_t>(size));
        if (TIFFReadRawStrip(written.get(), strip, strips[strip].data(), size) != size)
            return false;
    }
    return true;
}

bool isPlainRgbStrips(TIFF* file, std::uint32_t& width, std::uint32_t& height, std::uint32_t& rowsPerStrip) {
    std::uint16_t bits = 0, samples = 0, photometric = 0, planar = PLANARCONFIG_CONTIG, format = SAMPLEFORMAT_UINT;
    std::uint16_t orientation = ORIENTATION_TOPLEFT, compression = COMPRESSION_NONE, extraCount = 0;
    std::uint16_t* extra = nullptr;
    if (TIFFIsTiled(file) || !TIFFGetField(file, TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(file, TIFFTAG_IMAGELENGTH, &height) || !TIFFGetField(file, TIFFTAG_BITSPERSAMPLE, &bits) ||
        !TIFFGetField(file, TIFFTAG_SAMPLESPERPIXEL, &samples) ||
        !TIFFGetField(file, TIFFTAG_PHOTOMETRIC, &photometric))
        return false;
    TIFFGetField(file, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetField(file, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetField(file, TIFFTAG_ORIENTATION, &orientation);
    TIFFGetField(file, TIFFTAG_COMPRESSION, &compression);
    TIFFGetField(file, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    if (!TIFFGetField(file, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip) || rowsPerStrip == 0)
        return false;
    rowsPerStrip = std::min(rowsPerStrip, height);
    const bool plainCompression = compression == COMPRESSION_NONE || compression == COMPRESSION_LZW ||
                                  compression == COMPRESSION_ADOBE_DEFLATE || compression == COMPRESSION_DEFLATE ||
                                  compression == COMPRESSION_PACKBITS;
    return width > 0 && height > 0 && bits == 8 && samples == 3 && extraCount == 0 &&
           photometric == PHOTOMETRIC_RGB && planar == PLANARCONFIG_CONTIG && format == SAMPLEFORMAT_UINT &&
           orientation == ORIENTATION_TOPLEFT && plainCompression &&
           TIFFScanlineSize64(file) == static_cast<std::uint64_t>(width) * 3 &&
           TIFFNumberOfStrips(file) == (height + rowsPerStrip - 1) / rowsPerStrip;
}

// Decodes with one handle from `open` for the tags and one a band of strips; `limit` caps the pixels.
bool decodeStrips(const std::function<TiffFile()>& open, std::uint64_t limit, cv::Mat& picture) {
    const TiffFile file = open();
    std::uint32_t width = 0, height = 0, rowsPerStrip = 0;
    if (!file || !isPlainRgbStrips(file.get(), width, height, rowsPerStrip) ||
        static_cast<std::uint64_t>(width) * height > limit)
        return false;
    cv::Mat decoded(static_cast<int>(height), static_cast<int>(width), CV_8UC3);
    const int strips = static_cast<int>(TIFFNumberOfStrips(file.get()));
    // Bands of whole strips, a file handle each (libtiff's are not shared between threads).
    const int bands = std::clamp(strips / 16, 1, 16);
    std::atomic<bool> failed{false};
    runTasks(bands, [&](int band) {
        if (!failed) {
            const TiffFile reader = open();
            if (!reader) {
                failed = true;
                return;
            }
            for (int strip = strips * band / bands; strip < strips * (band + 1) / bands; ++strip) {
                const int top = strip * static_cast<int>(rowsPerStrip);
                const int rows = std::min(static_cast<int>(rowsPerStrip), static_cast<int>(height) - top);
                const tmsize_t bytes = static_cast<tmsize_t>(rows) * width * 3;
                if (TIFFReadEncodedStrip(reader.get(), static_cast<std::uint32_t>(strip), decoded.ptr(top), bytes) !=
                    bytes) {
                    failed = true;
                    return;
                }
                for (int y = top; y < top + rows; ++y) {
                    uchar* pixel = decoded.ptr(y);
                    for (std::uint32_t x = 0; x < width; ++x, pixel += 3)
                        std::swap(pixel[0], pixel[2]);
                }
            }
        }
    });
    if (failed)
        return false;
    picture = decoded;
    return true;
}

bool hasTiffMark(const unsigned char* bytes) {
    return (bytes[0] == 'I' && bytes[1] == 'I') || (bytes[0] == 'M' && bytes[1] == 'M');
}

struct DescriptorCloser {
    int descriptor;
    ~DescriptorCloser() { ::close(descriptor); }
};

} // namespace

bool decodeStripTiffFile(const std::string& path, std::uint64_t pixelLimit, cv::Mat& picture) {
    // Without waiting for a writer, should the name be a pipe by now.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return false;
    const DescriptorCloser closer{descriptor};
    struct stat status {};
    unsigned char mark[2] = {0, 0};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 8 ||
        ::pread(descriptor, mark, 2, 0) != 2 || !hasTiffMark(mark))
        return false;
    std::vector<std::unique_ptr<FileSource>> sources;
    std::mutex guard;
    return decodeStrips(
        [&] {
            std::lock_guard<std::mutex> lock(guard);
            sources.push_back(std::make_unique<FileSource>(
                FileSource{descriptor, static_cast<toff_t>(status.st_size), 0}));
            return openTiff(*sources.back());
        },
        pixelLimit, picture);
}

bool encodeStripTiff(const cv::Mat& picture, std::vector<unsigned char>& bytes) {
    if (picture.type() != CV_8UC3 || picture.empty())
        return false;
    // The image library's strip height: as many rows as fit in 8 KiB, at least one.
    const int rowsPerStrip = std::clamp((1 << 13) / (picture.cols * 3), 1, picture.rows);
    const int strips = (picture.rows + rowsPerStrip - 1) / rowsPerStrip;
    const int bands = std::clamp(strips / 16, 1, 64);
    std::vector<std::vector<std::vector<unsigned char>>> bandStrips(static_cast<std::size_t>(bands));
    std::atomic<bool> failed{false};
    runTasks(bands, [&](int band) {
        if (!failed) {
            const int top = strips * band / bands * rowsPerStrip;
            const int bottom = std::min(picture.rows, strips * (band + 1) / bands * rowsPerStrip);
            if (!compressStrips(picture, top, bottom, rowsPerStrip, bandStrips[static_cast<std::size_t>(band)]))
                failed = true;
        }
    });
    if (failed)
        return false;
    // The whole file's room at once: grown write by write, a large picture's bytes were copied and
    // their pages mapped anew several times over on one thread.
    std::size_t compressed = 0;
    for (const auto& band : bandStrips)
        for (const auto& data : band)
            compressed += data.size();
    MemorySink sink;
    sink.bytes.reserve(compressed + 16 * static_cast<std::size_t>(strips) + (1 << 16));
    {
        const TiffFile file = createTiff(sink);
        if (!file || !setRgbTags(file.get(), picture.cols, picture.rows, rowsPerStrip))
            return false;
        std::uint32_t strip = 0;
        for (const auto& band : bandStrips)
            for (const auto& data : band) {
                const tmsize_t size = static_cast<tmsize_t>(data.size());
                if (TIFFWriteRawStrip(file.get(), strip++, const_cast<unsigned char*>(data.data()), size) != size)
                    return false;
            }
        if (strip != static_cast<std::uint32_t>(strips) || !TIFFFlush(file.get()))
            return false;
    }
    bytes = std::move(sink.bytes);
    return true;
}

} // namespace ostrivane
