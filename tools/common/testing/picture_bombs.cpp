// Small files whose headers declare a picture of any size, in every format the console tools read.
#include "common/testing/picture_bombs.hpp"

#include <initializer_list>

namespace tooltesting {

namespace {

using Bytes = std::vector<unsigned char>;

void put(Bytes& to, std::uint64_t value, int bytes, bool little)
{
    for (int i = 0; i < bytes; ++i) {
        const int shift = little ? 8 * i : 8 * (bytes - 1 - i);
        to.push_back(static_cast<unsigned char>(value >> shift));
    }
}

void text(Bytes& to, const std::string& words)
{
    to.insert(to.end(), words.begin(), words.end());
}

Bytes png(std::uint32_t w, std::uint32_t h)
{
    Bytes b{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    put(b, w, 4, false);
    put(b, h, 4, false);
    b.insert(b.end(), {8, 2, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

Bytes jpeg(std::uint32_t w, std::uint32_t h)
{
    Bytes b{0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8};
    put(b, h, 2, false);
    put(b, w, 2, false);
    b.insert(b.end(), {1, 1, 0x11, 0, 0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 0x3F, 0, 0x12, 0x34, 0xFF, 0xD9});
    return b;
}

// Width, length, eight bits a sample, three samples, deflated strips.
Bytes tiff(std::uint32_t w, std::uint32_t h, bool big)
{
    Bytes b{'I', 'I', static_cast<unsigned char>(big ? 43 : 42), 0};
    if (big) {
        put(b, 8, 2, true);
        put(b, 0, 2, true);
        put(b, 16, 8, true);
    } else {
        put(b, 8, 4, true);
    }
    const std::initializer_list<std::pair<unsigned, std::uint64_t>> tags = {
        {256, w}, {257, h}, {258, 8}, {259, 8}, {262, 2}, {273, 0}, {277, 3}, {278, h}, {279, 0}};
    put(b, tags.size(), big ? 8 : 2, true);
    for (const auto& [tag, value] : tags) {
        put(b, tag, 2, true);
        put(b, 4, 2, true); // LONG
        put(b, 1, big ? 8 : 4, true);
        put(b, value, big ? 8 : 4, true);
    }
    put(b, 0, big ? 8 : 4, true);
    return b;
}

Bytes bmp(std::uint32_t w, std::uint32_t h)
{
    Bytes b{'B', 'M'};
    put(b, 54, 4, true);
    put(b, 0, 4, true);
    put(b, 54, 4, true);
    put(b, 40, 4, true);
    put(b, w, 4, true);
    put(b, h, 4, true);
    put(b, 1, 2, true);
    put(b, 24, 2, true);
    b.resize(54, 0);
    return b;
}

Bytes webp(std::uint32_t w, std::uint32_t h)
{
    Bytes b;
    text(b, "RIFF");
    put(b, 22, 4, true);
    text(b, "WEBPVP8X");
    put(b, 10, 4, true);
    b.insert(b.end(), {0, 0, 0, 0});
    put(b, w - 1, 3, true);
    put(b, h - 1, 3, true);
    return b;
}

Bytes words(const std::string& header)
{
    Bytes b;
    text(b, header);
    b.resize(b.size() + 16, 0);
    return b;
}

Bytes sunRaster(std::uint32_t w, std::uint32_t h)
{
    Bytes b{0x59, 0xA6, 0x6A, 0x95};
    for (std::uint64_t value : {std::uint64_t{w}, std::uint64_t{h}, std::uint64_t{24}, std::uint64_t{0},
                                std::uint64_t{1}, std::uint64_t{0}, std::uint64_t{0}})
        put(b, value, 4, false);
    return b;
}

Bytes jpeg2000CodeStream(std::uint32_t w, std::uint32_t h)
{
    Bytes b{0xFF, 0x4F, 0xFF, 0x51, 0, 47, 0, 0};
    for (std::uint64_t value : {std::uint64_t{w}, std::uint64_t{h}, std::uint64_t{0}, std::uint64_t{0},
                                std::uint64_t{w}, std::uint64_t{h}, std::uint64_t{0}, std::uint64_t{0}})
        put(b, value, 4, false);
    put(b, 3, 2, false);
    for (int c = 0; c < 3; ++c)
        b.insert(b.end(), {7, 1, 1});
    b.insert(b.end(), {0xFF, 0xD9});
    return b;
}

Bytes jp2(std::uint32_t w, std::uint32_t h)
{
    Bytes b{0, 0, 0, 12, 'j', 'P', ' ', ' ', '\r', '\n', 0x87, '\n'};
    put(b, 20, 4, false);
    text(b, "ftypjp2 ");
    put(b, 0, 4, false);
    text(b, "jp2 ");
    put(b, 8 + 22, 4, false);
    text(b, "jp2h");
    put(b, 22, 4, false);
    text(b, "ihdr");
    put(b, h, 4, false);
    put(b, w, 4, false);
    b.insert(b.end(), {0, 3, 7, 7, 0, 0});
    const Bytes code = jpeg2000CodeStream(w, h);
    put(b, 8 + code.size(), 4, false);
    text(b, "jp2c");
    b.insert(b.end(), code.begin(), code.end());
    return b;
}

} // namespace

std::vector<PictureBomb> pictureBombs(std::uint32_t width, std::uint32_t height)
{
    const std::string size = std::to_string(width) + " " + std::to_string(height);
    return {
        {"bomb.png", png(width, height)},
        {"bomb.jpg", jpeg(width, height)},
        {"bomb.tif", tiff(width, height, false)},
        {"bomb-big.tif", tiff(width, height, true)},
        {"bomb.bmp", bmp(width, height)},
        {"bomb.webp", webp(width, height)},
        {"bomb.ppm", words("P6\n# made by hand\n" + size + "\n255\n")},
        {"bomb.pam", words("P7\nWIDTH " + std::to_string(width) + "\nHEIGHT " + std::to_string(height) +
                           "\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n")},
        {"bomb.pfm", words("PF\n" + size + "\n-1.0\n")},
        {"bomb.ras", sunRaster(width, height)},
        {"bomb.hdr", words("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " + std::to_string(height) + " +X " +
                           std::to_string(width) + "\n")},
        {"bomb.jp2", jp2(width, height)},
        {"bomb.j2k", jpeg2000CodeStream(width, height)},
    };
}

} // namespace tooltesting
