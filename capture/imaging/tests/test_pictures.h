// For the image engine's tests: small generated pictures.
#pragma once

#include "bgra/bgra_bitmap.h"
#include "core/records.h"
#include "imaging/picture_files.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

// A picture whose left half has one colour and right half another, as JPEG bytes.
inline TBytes JpegBytes(int width, int height, TBGRAPixel left, TBGRAPixel right) {
    TBGRABitmap picture(width, height, left);
    picture.FillRect(TRect{width / 2, 0, width, height}, right);
    std::ostringstream out;
    SaveImageToStream(picture, int(TImageStreamFormat::isfJPEG), out, 95, "default", 72, 72);
    const std::string bytes = out.str();
    return TBytes(bytes.begin(), bytes.end());
}

// A photograph-like capture: a lit backdrop, a round textured object and grain, from a fixed seed, as
// JPEG bytes.
inline TBytes TexturedJpeg(int width, int height) {
    TBGRABitmap picture(width, height);
    std::uint32_t seed = 12345;
    auto grain = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return int(seed >> 28) - 8;
    };
    for (int y = 0; y < height; ++y) {
        TBGRAPixel* row = picture.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            const int dx = x - width * 2 / 5, dy = y - height / 2;
            const bool inside = dx * dx + dy * dy < (height / 3) * (height / 3);
            const int texture = int(30 * std::sin(x * 0.05) * std::cos(y * 0.07));
            auto channel = [&](int object, int backdrop) {
                return std::uint8_t(std::clamp((inside ? object + texture : backdrop - y * 40 / height) + grain(),
                                               0, 255));
            };
            row[x] = BGRA(channel(200, 235), channel(90, 232), channel(40, 228));
        }
    }
    std::ostringstream out;
    SaveImageToStream(picture, int(TImageStreamFormat::isfJPEG), out, 94, "default", 72, 72);
    const std::string bytes = out.str();
    return TBytes(bytes.begin(), bytes.end());
}

// A digest of the bytes.
inline std::uint64_t Fnv1a(const TBytes& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::uint8_t byte : bytes) {
        hash = (hash ^ byte) * 1099511628211ull;
    }
    return hash;
}
