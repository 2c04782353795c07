// Pixel differences of two pictures (XOR of their 32-bit pixels), kept compressed, that turn either
// picture back into the other exactly.
#pragma once

#include "bgra/bgra_bitmap.h"
#include "bgra/geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// A picture's pixels, zlib-compressed once they take 4096 bytes or more.
class TCompressedBitmap {
public:
    explicit TCompressedBitmap(const TBGRABitmap& bitmap);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Compressed() const { return compressed_; }
    // Compresses the data when it takes at least 4096 bytes and is not compressed yet.
    void Compress();
    TBGRABitmap Decompress() const;

private:
    int width_ = 0;
    int height_ = 0;
    bool compressed_ = false;
    std::vector<uint8_t> data_;
};

class TImageDiff {
public:
    // The XOR of both pictures drawn at the top-left corner of a picture of the larger width and the
    // larger height; no difference is kept when it is all zero or either size is zero. A missing
    // picture counts as 0 x 0.
    TImageDiff(const TBGRABitmap* first, const TBGRABitmap* second);

    TSize FirstSize() const { return firstSize_; }
    TSize SecondSize() const { return secondSize_; }
    void Compress();
    // The kept difference, or null.
    const TCompressedBitmap* GetDiff() const { return diff_.get(); }
    // Keeps a copy of the difference (null keeps none).
    void SetDiff(const TCompressedBitmap* diff);

private:
    TSize firstSize_;
    TSize secondSize_;
    std::unique_ptr<TCompressedBitmap> diff_;
};

// The picture at the first (toFirst) or the second size, with the picture and the difference XOR-ed
// in at the top-left corner. Without a difference object, a copy of the picture; none when the target
// size is zero, or when there is neither a picture nor a kept difference.
std::optional<TBGRABitmap> ApplyImageDiff(const TBGRABitmap* picture, const TImageDiff* diff, bool toFirst);
