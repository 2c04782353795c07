#include "core/image_header.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

std::ifstream OpenForReading(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        throw std::system_error(errno ? errno : EIO, std::generic_category(), fileName);
    }
    return in;
}

// The next byte, or -1 at the end.
int NextByte(std::istream& in) {
    const int c = in.get();
    return in ? c : -1;
}

std::string UpperExtension(const std::string& fileName) {
    std::string ext = std::filesystem::path(fileName).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return ext;
}

} // namespace

std::uint16_t ReadBigEndianWord(std::istream& stream) {
    const int high = NextByte(stream);
    const int low = NextByte(stream);
    if (high < 0 || low < 0) {
        return 0;
    }
    return static_cast<std::uint16_t>((high << 8) | low);
}

void ReadJpegSize(std::istream& in, std::uint16_t& width, std::uint16_t& height) {
    width = 0;
    height = 0;
    if (NextByte(in) != 0xFF || NextByte(in) != 0xD8) {
        return;
    }
    int b = NextByte(in);
    while (b == 0xFF) {
        b = NextByte(in);
        if (b < 0) {
            return;
        }
        if (b == 0xFF) {
            continue; // a fill byte
        }
        if (b == 0xC0 || b == 0xC1) {
            in.ignore(3);
            const std::uint16_t h = ReadBigEndianWord(in);
            const std::uint16_t w = ReadBigEndianWord(in);
            if (in) {
                height = h;
                width = w;
            }
            return;
        }
        if (b == 0x01 || (b >= 0xD0 && b <= 0xD7)) {
            b = 0xFF; // a marker without length
            continue;
        }
        const std::uint16_t length = ReadBigEndianWord(in);
        if (length < 2) {
            return;
        }
        in.ignore(length - 2);
        b = NextByte(in);
    }
}

void ReadJpegSize(const std::string& fileName, std::uint16_t& width, std::uint16_t& height) {
    std::ifstream in = OpenForReading(fileName);
    ReadJpegSize(in, width, height);
}

void ReadPngSize(const std::string& fileName, std::uint16_t& width, std::uint16_t& height) {
    width = 0;
    height = 0;
    std::ifstream in = OpenForReading(fileName);
    static constexpr unsigned char signature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    for (const unsigned char expected : signature) {
        if (NextByte(in) != expected) {
            return;
        }
    }
    in.seekg(18);
    const std::uint16_t w = ReadBigEndianWord(in);
    in.seekg(22);
    const std::uint16_t h = ReadBigEndianWord(in);
    if (in) {
        width = w;
        height = h;
    }
}

void ReadGifSize(const std::string& fileName, std::uint16_t& width, std::uint16_t& height) {
    width = 0;
    height = 0;
    std::ifstream in(fileName, std::ios::binary);
    unsigned char header[13];
    if (!in || !in.read(reinterpret_cast<char*>(header), sizeof header) || header[0] != 'G' ||
        header[1] != 'I' || header[2] != 'F') {
        return;
    }
    if (header[10] & 0x80) {
        in.ignore(3 * (1 << ((header[10] & 7) + 1)));
    }
    for (int b = NextByte(in); b != 0x2C; b = NextByte(in)) {
        if (b < 0) {
            return;
        }
    }
    unsigned char descriptor[10];
    if (!in.read(reinterpret_cast<char*>(descriptor), sizeof descriptor)) {
        return;
    }
    width = static_cast<std::uint16_t>(descriptor[4] | (descriptor[5] << 8));
    height = static_cast<std::uint16_t>(descriptor[6] | (descriptor[7] << 8));
}

TPoint ReadImageDimensions(const std::string& fileName) {
    struct stat info {};
    if (::stat(fileName.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return {};
    }
    const std::string ext = UpperExtension(fileName);
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    if (ext.find("JPG") != std::string::npos || ext.find("JPEG") != std::string::npos) {
        ReadJpegSize(fileName, width, height);
    } else if (ext.find("GIF") != std::string::npos) {
        ReadGifSize(fileName, width, height);
    } else if (ext.find("PNG") != std::string::npos) {
        ReadPngSize(fileName, width, height);
    }
    return TPoint{width, height};
}
