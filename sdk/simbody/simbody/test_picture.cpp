// Pictures that the simulated camera bodies hand out as shots and live-view frames.
#include "simbody/test_picture.h"

#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace simbody {

std::vector<uint8_t> MakeTestJpeg(int width, int height, uint32_t seed, int quality)
{
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("MakeTestJpeg: empty picture");

    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);

    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);

    const int bar = static_cast<int>(seed % static_cast<uint32_t>(width));
    const int tint = static_cast<int>((seed * 37u) % 256u);
    std::vector<JSAMPLE> row(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            JSAMPLE* px = &row[static_cast<size_t>(x) * 3];
            const bool onBar = std::abs(x - bar) < std::max(1, width / 40);
            px[0] = static_cast<JSAMPLE>(onBar ? 255 : (x * 255) / std::max(1, width - 1));
            px[1] = static_cast<JSAMPLE>(onBar ? 255 : (y * 255) / std::max(1, height - 1));
            px[2] = static_cast<JSAMPLE>(onBar ? 255 : tint);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);

    std::vector<uint8_t> bytes(buffer, buffer + size);
    free(buffer);
    return bytes;
}

std::vector<uint8_t> MakeTestRaw(size_t size, uint32_t seed)
{
    static const char header[] = "KVRAW1";
    std::vector<uint8_t> bytes(std::max(size, sizeof header));
    std::copy(header, header + sizeof header, bytes.begin());
    uint32_t state = seed * 2654435761u + 1u;
    for (size_t i = sizeof header; i < bytes.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        bytes[i] = static_cast<uint8_t>(state >> 24);
    }
    return bytes;
}

}  // namespace simbody
