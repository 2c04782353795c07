// Builds PNG files sample by sample for the reader tests: any colour type and depth, every filter,
// Adam7, and chunks placed or broken at will.
#pragma once

#include "imaging/png_chunks.h"
#include "imaging/png_codec.h"

#include <zlib.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace png_test {

using Bytes = std::vector<uint8_t>;
// The raw samples of the pixel at (x, y).
using SampleFn = std::function<std::vector<uint32_t>(uint32_t x, uint32_t y)>;

inline Bytes HeaderData(uint32_t w, uint32_t h, uint8_t depth, uint8_t colorType, uint8_t interlace = 0) {
    Bytes d;
    png_chunks::AppendUInt32(d, w);
    png_chunks::AppendUInt32(d, h);
    d.insert(d.end(), {depth, colorType, 0, 0, interlace});
    return d;
}

inline Bytes PackRow(const std::vector<uint32_t>& samples, uint8_t depth) {
    Bytes row;
    if (depth == 16) {
        for (uint32_t s : samples)
            row.insert(row.end(), {uint8_t(s >> 8), uint8_t(s)});
    } else if (depth == 8) {
        for (uint32_t s : samples)
            row.push_back(uint8_t(s));
    } else {
        row.assign((samples.size() * depth + 7) / 8, 0);
        for (size_t i = 0; i < samples.size(); ++i) {
            const size_t bit = i * depth;
            row[bit / 8] |= uint8_t(samples[i] << (8 - depth - bit % 8));
        }
    }
    return row;
}

inline int Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Filters the row against the previous one (empty for the first) with the filter type.
inline Bytes FilterRow(const Bytes& row, const Bytes& prev, size_t bpp, uint8_t filter) {
    Bytes out{filter};
    for (size_t i = 0; i < row.size(); ++i) {
        const int a = i >= bpp ? row[i - bpp] : 0, b = prev.empty() ? 0 : prev[i];
        const int c = !prev.empty() && i >= bpp ? prev[i - bpp] : 0;
        const int predictor = filter == 1   ? a
                              : filter == 2 ? b
                              : filter == 3 ? (a + b) / 2
                              : filter == 4 ? Paeth(a, b, c)
                                            : 0;
        out.push_back(uint8_t(row[i] - predictor));
    }
    return out;
}

// The filtered rows of the picture, pass by pass; row n of a pass uses filter n mod 5.
inline Bytes FilteredData(uint32_t w, uint32_t h, uint8_t depth, int channels, bool interlaced,
                          const SampleFn& samples) {
    struct Pass {
        uint32_t x0, y0, dx, dy;
    };
    const std::vector<Pass> passes =
        interlaced ? std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                       {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
                   : std::vector<Pass>{{0, 0, 1, 1}};
    const size_t bpp = std::max<size_t>(1, size_t(channels) * depth / 8);
    Bytes out;
    for (const Pass& p : passes) {
        Bytes prev;
        int n = 0;
        for (uint32_t y = p.y0; y < h; y += p.dy) {
            std::vector<uint32_t> rowSamples;
            for (uint32_t x = p.x0; x < w; x += p.dx)
                for (uint32_t s : samples(x, y))
                    rowSamples.push_back(s);
            if (rowSamples.empty())
                break;
            const Bytes row = PackRow(rowSamples, depth);
            const Bytes filtered = FilterRow(row, prev, bpp, uint8_t(n++ % 5));
            out.insert(out.end(), filtered.begin(), filtered.end());
            prev = row;
        }
    }
    return out;
}

inline Bytes Deflate(const Bytes& raw) {
    uLongf size = compressBound(uLong(raw.size()));
    Bytes out(size);
    compress2(out.data(), &size, raw.data(), uLong(raw.size()), 6);
    out.resize(size);
    return out;
}

struct ChunkSpec {
    std::string type;
    Bytes data;
};

inline Bytes File(const std::vector<ChunkSpec>& chunks) {
    Bytes out(png_chunks::Signature, png_chunks::Signature + 8);
    for (const ChunkSpec& c : chunks)
        png_chunks::AppendChunk(out, c.type.c_str(), c.data);
    return out;
}

} // namespace png_test
