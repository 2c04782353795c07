// Checks the console tools make on a picture file before decoding it.
#include "common/picture_checks.hpp"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace toolpictures {

namespace {

std::uint32_t bigEndian(const unsigned char* at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | at[i];
    return value;
}

DeclaredSize pngSize(const std::vector<unsigned char>& data)
{
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    DeclaredSize size;
    if (data.size() < 24 || std::memcmp(data.data(), signature, 8) != 0 || std::memcmp(&data[12], "IHDR", 4) != 0)
        return size;
    size.known = true;
    size.width = bigEndian(&data[16], 4);
    size.height = bigEndian(&data[20], 4);
    return size;
}

// The first start-of-frame segment of any kind gives the size.
DeclaredSize jpegSize(const std::vector<unsigned char>& data)
{
    DeclaredSize size;
    if (data.size() < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return size;
    std::size_t at = 2;
    while (at + 4 <= data.size()) {
        if (data[at] != 0xFF) {
            ++at;
            continue;
        }
        const unsigned char marker = data[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const std::size_t length = bigEndian(&data[at + 2], 2);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > data.size())
                return size;
            size.known = true;
            size.height = bigEndian(&data[at + 5], 2);
            size.width = bigEndian(&data[at + 7], 2);
            return size;
        }
        if (marker == 0xDA || marker == 0xD9 || length < 2)
            return size;
        at += 2 + length;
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

DeclaredSize declaredSize(const std::vector<unsigned char>& data)
{
    const DeclaredSize png = pngSize(data);
    return png.known ? png : jpegSize(data);
}

std::string sizeRefusal(const std::vector<unsigned char>& data)
{
    const DeclaredSize size = declaredSize(data);
    const std::uint64_t limit = maxDecodedPixels();
    // Both factors are below 2^32, so the product cannot overflow.
    if (!size.known || size.width * size.height <= limit)
        return std::string();
    return std::to_string(size.width) + " x " + std::to_string(size.height) + " pixels, more than the limit of " +
           std::to_string(limit / 1000000) + " megapixels";
}

bool isTruncatedJpeg(const std::vector<unsigned char>& data)
{
    if (data.size() < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    std::size_t lastScan = 0;
    std::size_t lastEnd = 0;
    const unsigned char* begin = data.data();
    const unsigned char* end = begin + data.size() - 1; // a marker needs the byte after its 0xFF
    for (const unsigned char* at = begin; at < end; ++at) {
        at = static_cast<const unsigned char*>(std::memchr(at, 0xFF, static_cast<std::size_t>(end - at)));
        if (at == nullptr)
            break;
        if (at[1] == 0xDA)
            lastScan = static_cast<std::size_t>(at - begin) + 1;
        else if (at[1] == 0xD9)
            lastEnd = static_cast<std::size_t>(at - begin) + 1;
    }
    return lastEnd <= lastScan;
}

bool readWholeFile(const std::string& path, std::vector<unsigned char>& data)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return false;
    // One read of the size found at opening, then whatever was added since (a file still arriving),
    // or the whole stream byte by byte when it has no size.
    const std::streamoff size = file.tellg();
    data.clear();
    if (size > 0 && file.seekg(0)) {
        data.resize(static_cast<std::size_t>(size));
        file.read(reinterpret_cast<char*>(data.data()), size);
        data.resize(static_cast<std::size_t>(file.gcount()));
        if (file.bad())
            return false;
        file.clear();
    } else {
        file.clear();
        file.seekg(0);
    }
    data.insert(data.end(), std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

} // namespace toolpictures
