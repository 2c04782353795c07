#include "bgra/bgra_bitmap.h"
#include "bgra/pixel_buffers.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int Side = 1024; // 4 MiB of pixels, worth keeping

bool AllTransparent(const TBGRABitmap& bitmap) {
    return std::all_of(bitmap.Data(), bitmap.Data() + bitmap.NbPixels(),
                       [](TBGRAPixel p) { return p == BGRAPixelTransparent; });
}

} // namespace

TEST(PixelBuffers, BitmapsOfAWorkerReuseTheStorageOfTheOnesItFreed) {
    TPixelBuffers buffers;
    const TBGRAPixel* first = nullptr;
    {
        const TPixelBufferScope scope(buffers);
        {
            TBGRABitmap picture(Side, Side, BGRAWhite);
            first = picture.Data();
        }
        EXPECT_EQ(buffers.Count(), 1u);
        // A smaller picture takes the same storage, and a new bitmap is still transparent black.
        TBGRABitmap next(Side, Side / 2);
        EXPECT_EQ(next.Data(), first);
        EXPECT_TRUE(AllTransparent(next));
        EXPECT_EQ(buffers.Reused(), 1u);
        // A larger one cannot: it gets storage of its own.
        const TBGRABitmap larger(Side, Side * 2);
        EXPECT_NE(larger.Data(), first);
        // Copies, crops and resamples take part too.
        next.Fill(BGRAWhite);
        const TBGRABitmap copy(next);
        EXPECT_EQ(copy, next);
        next.CropInPlace(TRect{10, 20, 600, 400});
        EXPECT_EQ(next.Width(), 590);
        EXPECT_EQ(next.GetPixel(589, 379), BGRAWhite);
    }
    EXPECT_GE(buffers.Count(), 2u);
    // Outside the scope nothing is kept.
    const std::size_t kept = buffers.Count();
    { TBGRABitmap other(Side, Side); }
    EXPECT_EQ(buffers.Count(), kept);
    buffers.Clear();
    EXPECT_EQ(buffers.Bytes(), 0u);
}

TEST(PixelBuffers, OnlyAFewLargeStoragesAreKept) {
    TPixelBuffers buffers(2);
    {
        const TPixelBufferScope scope(buffers);
        { TBGRABitmap small(100, 100); } // 40 KB: not worth keeping
        EXPECT_EQ(buffers.Count(), 0u);
        {
            TBGRABitmap a(Side, Side), b(Side, Side * 2), c(Side, Side * 3);
        }
    }
    ASSERT_EQ(buffers.Count(), 2u);
    EXPECT_EQ(buffers.Bytes(), std::size_t(Side) * Side * 5 * sizeof(TBGRAPixel)); // the smallest went
}
