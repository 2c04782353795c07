// The width and height a picture file's header declares, read before anything is decoded.
#include "common/declared_size.hpp"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace toolpictures {

bool MemoryBytes::read(std::uint64_t offset, std::size_t count, unsigned char* out) const
{
    if (offset > size_ || count > size_ - offset)
        return false;
    std::memcpy(out, data_ + offset, count);
    return true;
}

bool FileBytes::read(std::uint64_t offset, std::size_t count, unsigned char* out) const
{
    if (offset > size_ || count > size_ - offset)
        return false;
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd_, out + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

namespace {

std::uint64_t bigEndian(const unsigned char* at, int bytes)
{
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | at[i];
    return value;
}

std::uint64_t littleEndian(const unsigned char* at, int bytes)
{
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | at[i];
    return value;
}

DeclaredSize sized(std::uint64_t width, std::uint64_t height)
{
    return {true, width, height};
}

bool startsWith(const unsigned char* head, std::size_t length, const char* magic)
{
    const std::size_t n = std::strlen(magic);
    return length >= n && std::memcmp(head, magic, n) == 0;
}

DeclaredSize pngSize(const ByteSource& bytes)
{
    unsigned char h[24];
    if (!bytes.read(0, sizeof h, h) || std::memcmp(h + 12, "IHDR", 4) != 0)
        return {};
    return sized(bigEndian(h + 16, 4), bigEndian(h + 20, 4));
}

// The first start-of-frame segment of any kind, found by walking the segments.
DeclaredSize jpegSize(const ByteSource& bytes)
{
    std::uint64_t at = 2;
    // Stray bytes between segments are skipped, but not without end.
    for (int stray = 0; stray < 65536;) {
        unsigned char m[2];
        if (!bytes.read(at, 2, m))
            return {};
        if (m[0] != 0xFF) {
            ++at;
            ++stray;
            continue;
        }
        const unsigned char marker = m[1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            return {};
        unsigned char s[7];
        if (!bytes.read(at + 2, 2, s))
            return {};
        const std::uint64_t length = bigEndian(s, 2);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (!bytes.read(at + 4, 5, s))
                return {};
            return sized(bigEndian(s + 3, 2), bigEndian(s + 1, 2));
        }
        if (length < 2)
            return {};
        at += 2 + length;
    }
    return {};
}

// The first directory's width and length tags.
DeclaredSize tiffSize(const ByteSource& bytes)
{
    unsigned char h[16];
    if (!bytes.read(0, 8, h))
        return {};
    const bool little = h[0] == 'I';
    const auto number = [little](const unsigned char* at, int n) {
        return little ? littleEndian(at, n) : bigEndian(at, n);
    };
    const bool big = number(h + 2, 2) == 43;
    std::uint64_t directory = number(h + 4, 4);
    if (big) {
        if (!bytes.read(8, 8, h + 8) || number(h + 4, 2) != 8)
            return {};
        directory = number(h + 8, 8);
    }
    const int countBytes = big ? 8 : 2, entryBytes = big ? 20 : 12, valueAt = big ? 12 : 8;
    unsigned char c[8];
    if (!bytes.read(directory, static_cast<std::size_t>(countBytes), c))
        return {};
    const std::uint64_t entries = number(c, countBytes);
    std::uint64_t width = 0, height = 0;
    bool haveWidth = false, haveHeight = false;
    for (std::uint64_t k = 0; k < entries && k < 4096 && !(haveWidth && haveHeight); ++k) {
        unsigned char e[20];
        if (!bytes.read(directory + static_cast<std::uint64_t>(countBytes) + k * entryBytes,
                        static_cast<std::size_t>(entryBytes), e))
            return {};
        const std::uint64_t tag = number(e, 2), type = number(e + 2, 2);
        if (tag != 256 && tag != 257)
            continue;
        // SHORT, LONG or LONG8, held in the entry itself.
        const int size = type == 3 ? 2 : type == 4 ? 4 : type == 16 && big ? 8 : 0;
        if (size == 0)
            return {};
        const std::uint64_t value = number(e + valueAt, size);
        (tag == 256 ? width : height) = value;
        (tag == 256 ? haveWidth : haveHeight) = true;
    }
    return haveWidth && haveHeight ? sized(width, height) : DeclaredSize{};
}

DeclaredSize bmpSize(const ByteSource& bytes)
{
    unsigned char h[26];
    if (!bytes.read(0, 18, h))
        return {};
    if (littleEndian(h + 14, 4) == 12) {
        if (!bytes.read(18, 4, h + 18))
            return {};
        return sized(littleEndian(h + 18, 2), littleEndian(h + 20, 2));
    }
    if (!bytes.read(18, 8, h + 18))
        return {};
    // Signed: a negative height is a picture stored top row first.
    const auto magnitude = [](std::uint64_t raw) {
        const std::int64_t value = static_cast<std::int32_t>(static_cast<std::uint32_t>(raw));
        return static_cast<std::uint64_t>(value < 0 ? -value : value);
    };
    return sized(magnitude(littleEndian(h + 18, 4)), magnitude(littleEndian(h + 22, 4)));
}

DeclaredSize webpSize(const ByteSource& bytes)
{
    unsigned char h[30];
    if (!bytes.read(0, sizeof h, h))
        return {};
    if (std::memcmp(h + 12, "VP8X", 4) == 0)
        return sized(littleEndian(h + 24, 3) + 1, littleEndian(h + 27, 3) + 1);
    if (std::memcmp(h + 12, "VP8L", 4) == 0) {
        const std::uint64_t bits = littleEndian(h + 21, 4);
        return sized((bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1);
    }
    if (std::memcmp(h + 12, "VP8 ", 4) == 0)
        return sized(littleEndian(h + 26, 2) & 0x3FFF, littleEndian(h + 28, 2) & 0x3FFF);
    return {};
}

// The text header of the any-maps: P1 to P6, PF and Pf give width and height as their first two
// numbers (comments from "#" to the line's end); P7 names them in WIDTH and HEIGHT lines.
DeclaredSize anyMapSize(const ByteSource& bytes)
{
    unsigned char text[4096];
    const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), sizeof text));
    if (!bytes.read(0, length, text))
        return {};
    std::size_t at = 2;
    const auto word = [&]() {
        for (;;) {
            while (at < length && std::isspace(text[at]))
                ++at;
            if (at < length && text[at] == '#') {
                while (at < length && text[at] != '\n')
                    ++at;
                continue;
            }
            break;
        }
        std::string w;
        while (at < length && !std::isspace(text[at]) && text[at] != '#')
            w += static_cast<char>(text[at++]);
        return w;
    };
    const auto number = [](const std::string& w, std::uint64_t& value) {
        if (w.empty() || !std::isdigit(static_cast<unsigned char>(w[0])))
            return false;
        char* end = nullptr;
        value = std::strtoull(w.c_str(), &end, 10);
        return *end == '\0';
    };
    std::uint64_t width = 0, height = 0;
    if (text[1] == '7') {
        bool haveWidth = false, haveHeight = false;
        for (std::string w = word(); !w.empty() && w != "ENDHDR" && !(haveWidth && haveHeight); w = word()) {
            if (w == "WIDTH")
                haveWidth = number(word(), width);
            else if (w == "HEIGHT")
                haveHeight = number(word(), height);
        }
        return haveWidth && haveHeight ? sized(width, height) : DeclaredSize{};
    }
    return number(word(), width) && number(word(), height) ? sized(width, height) : DeclaredSize{};
}

DeclaredSize sunRasterSize(const ByteSource& bytes)
{
    unsigned char h[12];
    if (!bytes.read(0, sizeof h, h))
        return {};
    return sized(bigEndian(h + 4, 4), bigEndian(h + 8, 4));
}

// The header lines end at an empty line; the next one gives the axes, "-Y 512 +X 768" and the like.
DeclaredSize radianceSize(const ByteSource& bytes)
{
    char text[8192];
    const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), sizeof text - 1));
    if (!bytes.read(0, length, reinterpret_cast<unsigned char*>(text)))
        return {};
    text[length] = '\0';
    const char* blank = std::strstr(text, "\n\n");
    if (blank == nullptr)
        return {};
    char sign[2], firstAxis[2], secondAxis[2];
    unsigned long long a = 0, b = 0;
    if (std::sscanf(blank + 2, "%1[-+]%1[XY] %llu %*1[-+]%1[XY] %llu", sign, firstAxis, &a, secondAxis, &b) != 5)
        return {};
    return firstAxis[0] == 'Y' ? sized(b, a) : sized(a, b);
}

DeclaredSize jpeg2000CodeStreamSize(const ByteSource& bytes, std::uint64_t at)
{
    unsigned char h[24];
    if (!bytes.read(at, sizeof h, h) || h[0] != 0xFF || h[1] != 0x4F || h[2] != 0xFF || h[3] != 0x51)
        return {};
    const std::uint64_t x = bigEndian(h + 8, 4), y = bigEndian(h + 12, 4);
    const std::uint64_t x0 = bigEndian(h + 16, 4), y0 = bigEndian(h + 20, 4);
    return x0 <= x && y0 <= y ? sized(x - x0, y - y0) : DeclaredSize{};
}

// The boxes of a JP2 file, the image header inside the header box.
DeclaredSize jp2Size(const ByteSource& bytes)
{
    std::uint64_t at = 12, end = bytes.size();
    for (int boxes = 0; boxes < 64 && at + 8 <= end; ++boxes) {
        unsigned char b[16];
        if (!bytes.read(at, 8, b))
            return {};
        std::uint64_t length = bigEndian(b, 4), header = 8;
        if (length == 1) {
            if (!bytes.read(at + 8, 8, b + 8))
                return {};
            length = bigEndian(b + 8, 8);
            header = 16;
        } else if (length == 0) {
            length = end - at;
        }
        if (length < header)
            return {};
        if (std::memcmp(b + 4, "jp2h", 4) == 0) {
            end = at + length;
            at += header;
            continue;
        }
        if (std::memcmp(b + 4, "ihdr", 4) == 0) {
            if (!bytes.read(at + header, 8, b))
                return {};
            return sized(bigEndian(b + 4, 4), bigEndian(b, 4));
        }
        at += length;
    }
    return {};
}

} // namespace

DeclaredSize declaredSize(const ByteSource& bytes)
{
    unsigned char head[12] = {};
    const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), sizeof head));
    if (!bytes.read(0, length, head))
        return {};
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static const unsigned char jp2[12] = {0, 0, 0, 12, 'j', 'P', ' ', ' ', '\r', '\n', 0x87, '\n'};
    static const unsigned char sun[4] = {0x59, 0xA6, 0x6A, 0x95};
    if (length >= 8 && std::memcmp(head, png, 8) == 0)
        return pngSize(bytes);
    if (length >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF)
        return jpegSize(bytes);
    if (startsWith(head, length, "II*") || startsWith(head, length, "MM") || startsWith(head, length, "II+")) {
        if (length >= 4 && ((head[0] == 'I' && (head[2] == 42 || head[2] == 43) && head[3] == 0) ||
                            (head[0] == 'M' && head[2] == 0 && (head[3] == 42 || head[3] == 43))))
            return tiffSize(bytes);
    }
    if (startsWith(head, length, "BM"))
        return bmpSize(bytes);
    if (length >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WEBP", 4) == 0)
        return webpSize(bytes);
    if (length >= 3 && head[0] == 'P' && ((head[1] >= '1' && head[1] <= '7') || head[1] == 'F' || head[1] == 'f') &&
        std::isspace(head[2]))
        return anyMapSize(bytes);
    if (length >= 4 && std::memcmp(head, sun, 4) == 0)
        return sunRasterSize(bytes);
    if (startsWith(head, length, "#?RADIANCE") || startsWith(head, length, "#?RGBE"))
        return radianceSize(bytes);
    if (length >= 12 && std::memcmp(head, jp2, 12) == 0)
        return jp2Size(bytes);
    if (length >= 4 && head[0] == 0xFF && head[1] == 0x4F && head[2] == 0xFF && head[3] == 0x51)
        return jpeg2000CodeStreamSize(bytes, 0);
    return {};
}

DeclaredSize declaredSize(const std::vector<unsigned char>& data)
{
    return declaredSize(MemoryBytes(data));
}

} // namespace toolpictures
