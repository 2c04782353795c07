#include "imageview/image_diff.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

constexpr size_t MinCompressedSize = 4096;

// Draws the source at the top-left corner with XOR of the 32-bit pixel values.
void XorAtOrigin(TBGRABitmap& target, const TBGRABitmap& source) {
    const int w = std::min(target.Width(), source.Width());
    const int h = std::min(target.Height(), source.Height());
    for (int y = 0; y < h; ++y) {
        uint32_t* to = reinterpret_cast<uint32_t*>(target.ScanLine(y));
        const uint32_t* from = reinterpret_cast<const uint32_t*>(source.ScanLine(y));
        for (int x = 0; x < w; ++x)
            to[x] ^= from[x];
    }
}

bool AllZero(const TBGRABitmap& bitmap) {
    const uint32_t* p = reinterpret_cast<const uint32_t*>(bitmap.Data());
    return std::all_of(p, p + bitmap.NbPixels(), [](uint32_t v) { return v == 0; });
}

TSize SizeOf(const TBGRABitmap* bitmap) {
    return bitmap ? TSize{bitmap->Width(), bitmap->Height()} : TSize{};
}

} // namespace

TCompressedBitmap::TCompressedBitmap(const TBGRABitmap& bitmap)
    : width_(bitmap.Width()), height_(bitmap.Height()),
      data_(reinterpret_cast<const uint8_t*>(bitmap.Data()),
            reinterpret_cast<const uint8_t*>(bitmap.Data()) + bitmap.NbPixels() * sizeof(TBGRAPixel)) {}

void TCompressedBitmap::Compress() {
    if (compressed_ || data_.size() < MinCompressedSize)
        return;
    uLongf size = compressBound(uLong(data_.size()));
    std::vector<uint8_t> packed(size);
    if (compress2(packed.data(), &size, data_.data(), uLong(data_.size()), Z_BEST_SPEED) != Z_OK)
        throw std::runtime_error("The picture difference cannot be compressed.");
    packed.resize(size);
    data_ = std::move(packed);
    compressed_ = true;
}

TBGRABitmap TCompressedBitmap::Decompress() const {
    TBGRABitmap bitmap(width_, height_);
    const size_t expected = bitmap.NbPixels() * sizeof(TBGRAPixel);
    if (!compressed_) {
        std::memcpy(bitmap.Data(), data_.data(), std::min(expected, data_.size()));
        return bitmap;
    }
    uLongf size = uLongf(expected);
    if (uncompress(reinterpret_cast<Bytef*>(bitmap.Data()), &size, data_.data(), uLong(data_.size())) !=
            Z_OK ||
        size != expected)
        throw std::runtime_error("The picture difference is damaged.");
    return bitmap;
}

TImageDiff::TImageDiff(const TBGRABitmap* first, const TBGRABitmap* second)
    : firstSize_(SizeOf(first)), secondSize_(SizeOf(second)) {
    const int w = std::max(firstSize_.cx, secondSize_.cx);
    const int h = std::max(firstSize_.cy, secondSize_.cy);
    if (w == 0 || h == 0)
        return;
    TBGRABitmap d(w, h);
    if (first)
        XorAtOrigin(d, *first);
    if (second)
        XorAtOrigin(d, *second);
    if (AllZero(d))
        return;
    diff_ = std::make_unique<TCompressedBitmap>(d);
}

void TImageDiff::Compress() {
    if (diff_)
        diff_->Compress();
}

void TImageDiff::SetDiff(const TCompressedBitmap* diff) {
    diff_ = diff ? std::make_unique<TCompressedBitmap>(*diff) : nullptr;
}

std::optional<TBGRABitmap> ApplyImageDiff(const TBGRABitmap* picture, const TImageDiff* diff, bool toFirst) {
    if (!diff)
        return picture ? std::optional<TBGRABitmap>(*picture) : std::nullopt;
    const TSize size = toFirst ? diff->FirstSize() : diff->SecondSize();
    if (size.cx == 0 || size.cy == 0 || (!picture && !diff->GetDiff()))
        return std::nullopt;
    TBGRABitmap result(size.cx, size.cy);
    if (picture)
        XorAtOrigin(result, *picture);
    if (const TCompressedBitmap* kept = diff->GetDiff())
        XorAtOrigin(result, kept->Decompress());
    return result;
}
