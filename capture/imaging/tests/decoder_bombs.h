// For tests: small files whose headers declare 20000 x 20000 pixels, in every format a decoder of the
// capture program or the editor might meet, with what the checked decoders answer for each.
#pragma once

#include "common/testing/picture_bombs.hpp"
#include "imaging/picture_decoding.h"

#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace decoder_bombs {

using Bytes = std::vector<uint8_t>;

struct TBomb {
    std::string Name;
    Bytes Data;
    std::string Refusal; // what a loader says; the OpenCV bridge gives no picture for formats Qt lacks
};

inline void PutChunk(Bytes& png, const char* type, const Bytes& data) {
    const auto word = [&png](uint32_t value) {
        for (int i = 0; i < 4; ++i)
            png.push_back(uint8_t(value >> (24 - 8 * i)));
    };
    word(uint32_t(data.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    word(uint32_t(crc32(0, png.data() + start, uInt(png.size() - start))));
}

// A PNG of one compressed row, whole chunks with their checksums: its decoder allocates the whole
// picture first.
inline Bytes PngBomb(uint32_t width, uint32_t height) {
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    for (uint32_t value : {width, height})
        for (int i = 0; i < 4; ++i)
            header.push_back(uint8_t(value >> (24 - 8 * i)));
    header.insert(header.end(), {8, 2, 0, 0, 0});
    PutChunk(png, "IHDR", header);
    Bytes row(1 + size_t(width) * 3, 0), packed(compressBound(uLong(row.size())));
    uLongf length = uLongf(packed.size());
    compress(packed.data(), &length, row.data(), uLong(row.size()));
    packed.resize(length);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});
    return png;
}

inline const char* TooLarge() {
    return "20000 x 20000 pixels, more than the limit of 200 megapixels";
}

inline std::vector<TBomb> Bombs() {
    std::vector<TBomb> bombs;
    for (tooltesting::PictureBomb& bomb : tooltesting::pictureBombs(20000, 20000)) {
        const std::string extension = std::filesystem::path(bomb.name).extension().string();
        std::string refusal = "Unsupported image format"; // formats the bitmap's own loader does not know
        if (extension == ".png") {
            bomb.bytes = PngBomb(20000, 20000);
            refusal = TooLarge();
        } else if (extension == ".jpg" || extension == ".tif" || extension == ".webp" || extension == ".ppm") {
            refusal = TooLarge();
        } else if (extension == ".bmp") { // declared beyond what the BMP reader takes at all
            refusal = PictureSizeUnknownText;
        }
        bombs.push_back({bomb.name, bomb.bytes, refusal});
    }
    // A screen and one image of 0x4E20 x 0x4E20, two colours, one code of data.
    const Bytes gif{'G', 'I', 'F', '8', '9', 'a', 0x20, 0x4E, 0x20, 0x4E, 0x80, 0, 0, 0, 0, 0, 0, 0, 0,
                    0x2C, 0, 0, 0, 0, 0x20, 0x4E, 0x20, 0x4E, 0, 2, 2, 0x44, 1, 0, ';'};
    bombs.push_back({"bomb.gif", gif, TooLarge()});
    const std::string xpm = "/* XPM */\nstatic const char* b[] = {\n\"20000 20000 1 1\",\n\"a c #FF0000\",\n};\n";
    bombs.push_back({"bomb.xpm", Bytes(xpm.begin(), xpm.end()), TooLarge()});
    return bombs;
}

} // namespace decoder_bombs
