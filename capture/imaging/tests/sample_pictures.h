// For tests that read and write picture files: real files of the formats users bring, made here by
// libjpeg, Qt and a small GIF encoder, and damaged ones.
#pragma once

#include "bgra/bgra_bitmap.h"

#include <stdio.h>
#include <jpeglib.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

namespace sample_pictures {

using Bytes = std::vector<uint8_t>;

// JPEG files libjpeg writes: the settings hook sets progressive, arithmetic coding and so on. The
// sample gives channel c of the pixel (x, y) in the input colour space.
inline Bytes Jpeg(int width, int height, int components, J_COLOR_SPACE input, J_COLOR_SPACE stored,
                  const std::function<void(jpeg_compress_struct&)>& settings,
                  const std::function<uint8_t(int x, int y, int c)>& sample) {
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = input;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, stored);
    jpeg_set_quality(&info, 100, TRUE);
    if (settings)
        settings(info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(size_t(width * components));
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c)
                row[size_t(x * components + c)] = sample(x, int(info.next_scanline), c);
        JSAMPROW rows = row.data();
        jpeg_write_scanlines(&info, &rows, 1);
    }
    jpeg_finish_compress(&info);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

// A colour picture as JPEG, with its red, green and blue from the pixel.
inline Bytes Jpeg(const TBGRABitmap& picture, const std::function<void(jpeg_compress_struct&)>& settings = {}) {
    return Jpeg(picture.Width(), picture.Height(), 3, JCS_RGB, JCS_YCbCr, settings, [&](int x, int y, int c) {
        const TBGRAPixel p = picture.GetPixel(x, y);
        return c == 0 ? p.red : c == 1 ? p.green : p.blue;
    });
}

// The JPEG with an Exif segment right after its start that says orientation 6 (turn clockwise to view).
inline Bytes WithExifOrientation(const Bytes& jpeg) {
    static const uint8_t exif[] = {0xFF, 0xE1, 0, 34, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0,
                                   1, 0, 0x12, 1, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0};
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), std::begin(exif), std::end(exif));
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

// The file Qt writes for the image in the format ("png", "tiff", "bmp").
inline Bytes QtFile(const QImage& image, const char* format) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        return Bytes();
    return Bytes(data.begin(), data.end());
}

// A GIF of one colour. Each LZW code is written with 8 bits (code size 7) and the table is cleared long
// before it would need wider codes, so the encoder stays trivial.
inline Bytes Gif(int width, int height, TBGRAPixel colour) {
    Bytes out{'G', 'I', 'F', '8', '9', 'a'};
    const auto word = [&out](int value) {
        out.push_back(uint8_t(value & 0xFF));
        out.push_back(uint8_t(value >> 8));
    };
    word(width);
    word(height);
    out.insert(out.end(), {0xF6, 0, 0}); // a global table of 128 colours
    for (int i = 0; i < 128; ++i) {
        if (i == 0)
            out.insert(out.end(), {colour.red, colour.green, colour.blue});
        else
            out.insert(out.end(), {0, 0, 0});
    }
    out.push_back(0x2C);
    word(0);
    word(0);
    word(width);
    word(height);
    out.push_back(0);
    out.push_back(7);
    Bytes codes;
    const int clear = 128, end = 129;
    for (int i = 0; i < width * height; ++i) {
        if (i % 100 == 0)
            codes.push_back(uint8_t(clear));
        codes.push_back(0);
    }
    codes.push_back(uint8_t(end));
    for (size_t at = 0; at < codes.size(); at += 255) {
        const size_t length = std::min<size_t>(255, codes.size() - at);
        out.push_back(uint8_t(length));
        out.insert(out.end(), codes.begin() + long(at), codes.begin() + long(at + length));
    }
    out.push_back(0);
    out.push_back(0x3B);
    return out;
}

// The first part of a file, as a download that broke off leaves it.
inline Bytes Cut(const Bytes& file, double part = 0.5) {
    return Bytes(file.begin(), file.begin() + long(double(file.size()) * part));
}

// A picture of busy content, whose compressed data is mostly picture data rather than header.
inline TBGRABitmap Busy(int width = 64, int height = 64) {
    TBGRABitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixel(x, y, BGRA(uint8_t(x * 37 + y * 91), uint8_t(x * y), uint8_t(x ^ y)));
    return picture;
}

// A JPEG whose data ends in the middle of the picture.
inline Bytes CutJpeg() {
    return Cut(Jpeg(Busy()));
}

} // namespace sample_pictures
