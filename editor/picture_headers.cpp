#include "editor/picture_headers.h"

#include "core/image_header.h"
#include "core/picture_files.h"
#include "core/text_helpers.h"
#include "imaging/picture_files.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::uint16_t LittleEndian16(const unsigned char* bytes) {
    return std::uint16_t(bytes[0] | (bytes[1] << 8));
}

std::uint32_t LittleEndian32(const unsigned char* bytes) {
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

// Reads exactly Count bytes or raises the input/output error.
void ReadExactly(std::istream& in, unsigned char* bytes, std::size_t count) {
    if (!in.read(reinterpret_cast<char*>(bytes), std::streamsize(count)))
        throw EInOutError();
}

int ReadByte(std::istream& in) {
    unsigned char byte = 0;
    ReadExactly(in, &byte, 1);
    return byte;
}

void ReadBmpSize(const std::string& fileName, std::uint16_t& width, std::uint16_t& height) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return;
    unsigned char header[54];
    ReadExactly(in, header, sizeof header);
    if (header[0] != 'B' || header[1] != 'M')
        return;
    // The core header (12 bytes) has 16-bit sizes and its bit count at 24; the info header and its
    // longer forms (V2 to V5, up to the common 124 bytes) have 32-bit sizes and the bit count at 28.
    const std::uint32_t headerSize = LittleEndian32(header + 14);
    const bool core = headerSize == 12;
    const bool info = headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 64 ||
                      headerSize == 108 || headerSize == 124 || headerSize == 240;
    const std::uint16_t bits = LittleEndian16(header + (core ? 24 : 28));
    if ((!core && !info) || (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return;
    width = LittleEndian16(header + 18);
    height = LittleEndian16(header + (core ? 20 : 22));
}

// Segments are skipped through a 64 KiB buffer; the walk ends at the first start of frame.
void ReadJpegFrameSize(const std::string& fileName, std::uint16_t& width, std::uint16_t& height) {
    std::vector<char> buffer(64 * 1024);
    std::ifstream in;
    in.rdbuf()->pubsetbuf(buffer.data(), std::streamsize(buffer.size()));
    in.open(fileName, std::ios::binary);
    if (!in)
        return;
    unsigned char start[2];
    ReadExactly(in, start, 2);
    if (start[0] != 0xFF || start[1] != 0xD8)
        return;
    for (;;) {
        const int lead = in.get();
        if (lead == std::char_traits<char>::eof() || lead != 0xFF)
            return;
        const int type = ReadByte(in);
        if (type == 0x01 || (type >= 0xD0 && type <= 0xD7))
            continue;
        if (type == 0xD9 || type == 0xDA)
            return;
        unsigned char length[2];
        ReadExactly(in, length, 2);
        const int size = (length[0] << 8) | length[1];
        if (type == 0xC0 || type == 0xC1 || type == 0xC2) {
            unsigned char frame[6];
            ReadExactly(in, frame, sizeof frame);
            std::vector<unsigned char> components(std::size_t(frame[5]) * 3);
            if (!components.empty())
                ReadExactly(in, components.data(), components.size());
            height = std::uint16_t((frame[1] << 8) | frame[2]);
            width = std::uint16_t((frame[3] << 8) | frame[4]);
            return;
        }
        if (size < 2)
            return;
        in.ignore(size - 2);
        if (in.eof())
            return;
    }
}

} // namespace

void FindFilesByExtensions(const std::string& folder, const std::vector<std::string>& extensions,
                           std::vector<std::string>& list) {
    if (folder.empty())
        return;
    const std::string base = IncludeTrailingPathDelimiter(folder);
    std::error_code error;
    if (!fs::is_directory(base, error))
        return;
    for (fs::directory_iterator it(base, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.' || !it->is_regular_file(error))
            continue;
        const std::string extension = LowerCase(it->path().extension().string());
        for (const std::string& wanted : extensions) {
            if (extension == wanted) {
                list.push_back(base + name);
                break;
            }
        }
    }
}

void GetImageSizeFromHeader(const std::string& fileName, std::uint16_t& width, std::uint16_t& height) {
    width = 0;
    height = 0;
    const std::string extension = LowerCase(TrimText(fs::path(fileName).extension().string()));
    if (extension == ".png") {
        try {
            ReadPngSize(fileName, width, height);
        } catch (const std::exception&) {
            width = height = 0;
        }
    } else if (extension == ".jpg" || extension == ".jpeg") {
        ReadJpegFrameSize(fileName, width, height);
    } else if (extension == ".gif") {
        ReadGifSize(fileName, width, height);
    } else if (extension == ".bmp") {
        ReadBmpSize(fileName, width, height);
    } else if (extension == ".tif" || extension == ".tiff") {
        // A TIFF keeps its size wherever its directory lies: the picture reader finds it.
        try {
            const TSize size = GetImageFileSize(fileName);
            width = std::uint16_t(size.cx);
            height = std::uint16_t(size.cy);
        } catch (const std::exception&) {
            width = height = 0;
        }
    }
}
