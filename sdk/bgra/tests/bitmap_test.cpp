#include "bgra/bgra_bitmap.h"
#include "bgra/gamma.h"
#include "test_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

TEST(Bitmap, NewPixelsAreTransparentBlackAndSizesBelowOneAreEmpty) {
    TBGRABitmap b(3, 2);
    EXPECT_FALSE(b.Empty());
    EXPECT_EQ(b.RowSize(), 12u);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(b.GetPixel(x, y), BGRAPixelTransparent);
    EXPECT_TRUE(TBGRABitmap().Empty());
    EXPECT_TRUE(TBGRABitmap(5, 0).Empty());
    EXPECT_TRUE(TBGRABitmap(-3, 4).Empty());
    EXPECT_EQ(TBGRABitmap(-3, 4).NbPixels(), 0u);
}

TEST(Bitmap, AMovedFromBitmapIsEmptyAndSafeToDrawOn) {
    TBGRABitmap source(4, 3, BGRAWhite);
    const TBGRABitmap taken(std::move(source));
    EXPECT_EQ(taken.Width(), 4);
    EXPECT_TRUE(source.Empty());
    EXPECT_EQ(source.NbPixels(), 0u);
    source.Fill(BGRABlack); // nothing to draw on, and nothing written out of bounds
    EXPECT_EQ(source.ClipRect(), TRect{});

    TBGRABitmap target(2, 2);
    TBGRABitmap other(5, 5, BGRABlack);
    target = std::move(other);
    EXPECT_EQ(target.Width(), 5);
    EXPECT_TRUE(other.Empty());
    other.AlphaFill(0);
    EXPECT_EQ(other.GetPixel(0, 0), BGRAPixelTransparent);
}

TEST(Bitmap, MemoryIsBlueGreenRedAlphaRowsTopDown) {
    TBGRABitmap b(2, 2);
    b.SetPixel(1, 1, BGRA(1, 2, 3, 4));
    const auto* bytes = reinterpret_cast<const uint8_t*>(b.Data());
    EXPECT_EQ(bytes[12], 3); // blue
    EXPECT_EQ(bytes[13], 2);
    EXPECT_EQ(bytes[14], 1); // red
    EXPECT_EQ(bytes[15], 4);
    EXPECT_EQ(b.ScanLine(1) + 1, b.Data() + 3);
}

TEST(Bitmap, DrawingStaysInsideTheClipRectangle) {
    TBGRABitmap b(6, 4);
    b.SetClipRect(Rect(1, 1, 4, 3));
    b.Fill(BGRAWhite);
    b.SetPixel(5, 0, BGRAWhite);
    b.AlphaFillRect(Rect(0, 0, 6, 2), 9);
    b.PutImage(-2, -2, TBGRABitmap(10, 10, BGRA(1, 1, 1)), TDrawMode::dmDrawWithTransparency);
    int touched = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool inside = x >= 1 && x < 4 && y >= 1 && y < 3;
            EXPECT_EQ(b.GetPixel(x, y) != BGRAPixelTransparent, inside) << x << "," << y;
            touched += inside;
        }
    EXPECT_EQ(touched, 6);
    b.NoClip();
    EXPECT_EQ(b.ClipRect(), Rect(0, 0, 6, 4));
    b.SetClipRect(Rect(-5, -5, 50, 2));
    EXPECT_EQ(b.ClipRect(), Rect(0, 0, 6, 2));
}

TEST(Bitmap, AlphaFillRectExcludesRightAndBottom) {
    TBGRABitmap b(4, 4, BGRAWhite);
    b.AlphaFillRect(Rect(0, 0, 2, 2), 40);
    EXPECT_EQ(b.GetPixel(1, 1).alpha, 40);
    EXPECT_EQ(b.GetPixel(2, 1).alpha, 255);
    EXPECT_EQ(b.GetPixel(1, 2).alpha, 255);
    EXPECT_EQ(b.GetPixel(1, 1).red, 255);
}

TEST(Bitmap, FloodFillReplacesTheFourConnectedAreaOfTheSeedColour) {
    const TBGRAPixel grey = BGRA(80, 80, 80), dark = BGRA(0, 0, 0);
    // A dark wall with a diagonal gap: the corner pixel beyond it is not reached.
    TBGRABitmap b(4, 3, grey);
    b.SetPixel(2, 0, dark);
    b.SetPixel(2, 1, dark);
    b.SetPixel(3, 1, dark);
    b.SetPixel(3, 2, BGRA(80, 80, 80, 254)); // another colour by its alpha
    b.FloodFill(0, 0, BGRAWhite);
    EXPECT_EQ(b.GetPixel(1, 2), BGRAWhite);
    EXPECT_EQ(b.GetPixel(2, 2), BGRAWhite);
    EXPECT_EQ(b.GetPixel(3, 0), grey);
    EXPECT_EQ(b.GetPixel(3, 2), BGRA(80, 80, 80, 254));
    EXPECT_EQ(b.GetPixel(2, 1), dark);

    TBGRABitmap clipped(4, 1, grey);
    clipped.SetClipRect(Rect(0, 0, 2, 1));
    clipped.FloodFill(0, 0, BGRAWhite);
    EXPECT_EQ(clipped.GetPixel(1, 0), BGRAWhite);
    EXPECT_EQ(clipped.GetPixel(2, 0), grey);
    clipped.FloodFill(3, 0, dark); // seed outside the clip rectangle
    EXPECT_EQ(clipped.GetPixel(3, 0), grey);
}

TEST(Bitmap, GetPartOutsideThePictureIsTransparent) {
    const TBGRABitmap src = NoisePicture(4, 3);
    const TBGRABitmap part = src.GetPart(Rect(2, 1, 6, 5));
    ASSERT_EQ(part.Width(), 4);
    ASSERT_EQ(part.Height(), 4);
    EXPECT_EQ(part.GetPixel(0, 0), src.GetPixel(2, 1));
    EXPECT_EQ(part.GetPixel(1, 1), src.GetPixel(3, 2));
    EXPECT_EQ(part.GetPixel(2, 0), BGRAPixelTransparent);
    EXPECT_EQ(part.GetPixel(0, 2), BGRAPixelTransparent);
}

TEST(Bitmap, PutImageModes) {
    const TBGRAPixel half = BGRA(255, 255, 255, 128);
    TBGRABitmap set(1, 1, BGRABlack), linear(1, 1, BGRABlack), gamma(1, 1, BGRABlack);
    const TBGRABitmap src(1, 1, half);
    set.PutImage(0, 0, src, TDrawMode::dmSet);
    linear.PutImage(0, 0, src, TDrawMode::dmLinearBlend);
    gamma.PutImage(0, 0, src, TDrawMode::dmDrawWithTransparency);
    EXPECT_EQ(set.GetPixel(0, 0), half);
    EXPECT_EQ(linear.GetPixel(0, 0), BGRA(128, 128, 128));
    EXPECT_GT(gamma.GetPixel(0, 0).red, 128);
    TBGRABitmap faded(1, 1, BGRABlack);
    faded.PutImage(0, 0, TBGRABitmap(1, 1, BGRAWhite), TDrawMode::dmLinearBlend, 128);
    EXPECT_EQ(faded.GetPixel(0, 0), BGRA(128, 128, 128));
}

TEST(Bitmap, DarkenBlend) {
    TBGRABitmap b(3, 1);
    b.SetPixel(0, 0, BGRA(100, 200, 50, 255));
    b.SetPixel(1, 0, BGRA(100, 200, 50, 0));
    b.SetPixel(2, 0, BGRA(0, 0, 0, 128));
    b.BlendImage(0, 0, TBGRABitmap(3, 1, BGRA(150, 120, 60, 90)), TBlendOperation::boDarken);
    EXPECT_EQ(b.GetPixel(0, 0), BGRA(100, 120, 50, 90));
    EXPECT_EQ(b.GetPixel(1, 0), BGRA(150, 120, 60, 90)); // transparent destination: copied
    EXPECT_EQ(b.GetPixel(2, 0), BGRA(75, 60, 30, 90));   // (0 * 128 + 150 * 127 + 127) div 255
}

TEST(Bitmap, FiltersSharpen) {
    TBGRABitmap b(3, 3, BGRA(50, 50, 50));
    b.SetPixel(1, 1, BGRA(100, 40, 50));
    b.SetPixel(0, 0, BGRA(255, 255, 255, 0)); // ignored as a neighbour, left as it is
    const TBGRABitmap s = b.FilterSharpen(1.0f);
    EXPECT_EQ(s.GetPixel(1, 1), BGRA(150, 30, 50));
    EXPECT_EQ(s.GetPixel(0, 0), BGRA(255, 255, 255, 0));
    // (2,2) has neighbours 50, 50, 100/40/50: m = (50*2 + 100)/3 for red
    EXPECT_EQ(s.GetPixel(2, 2).red, 33);   // rint(50 + (50 - 66.67)) = 33
    EXPECT_EQ(s.GetPixel(2, 2).green, 53); // rint(50 + (50 - 46.67)) = 53
    EXPECT_EQ(s.GetPixel(2, 2).alpha, 255);
    EXPECT_EQ(TBGRABitmap(4, 4, BGRA(9, 99, 199)).FilterSharpen(3.0f), TBGRABitmap(4, 4, BGRA(9, 99, 199)));
    // Strength 0.8: rint(100 + 0.8 * 50) = 140
    EXPECT_EQ(b.FilterSharpen(0.8f).GetPixel(1, 1).red, 140);
}

// Sharpening runs in row bands with a fast path for pixels with eight visible neighbours, looked up in a
// table on large pictures: every pixel of a noisy picture with transparent holes must match the plain
// neighbourhood rule.
TEST(Bitmap, FiltersSharpenMatchesTheNeighbourhoodRuleEverywhere) {
    for (const TSize size : {TSize{300, 260}, TSize{1100, 1000}}) {
        SCOPED_TRACE(size.cx);
        TBGRABitmap b = NoisePicture(size.cx, size.cy, 3);
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x)
                if (b.GetPixel(x, y).alpha < 64)
                    b.ScanLine(y)[x].alpha = 0;
        const float strength = 1.4f;
        const TBGRABitmap s = b.FilterSharpen(strength);
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x) {
                const TBGRAPixel c = b.GetPixel(x, y);
                double sum[3] = {0, 0, 0};
                int count = 0;
                for (int ny = std::max(0, y - 1); ny <= std::min(b.Height() - 1, y + 1); ++ny)
                    for (int nx = std::max(0, x - 1); nx <= std::min(b.Width() - 1, x + 1); ++nx) {
                        const TBGRAPixel n = b.GetPixel(nx, ny);
                        if ((nx != x || ny != y) && n.alpha != 0) {
                            sum[0] += n.red, sum[1] += n.green, sum[2] += n.blue;
                            ++count;
                        }
                    }
                TBGRAPixel expected = c;
                if (c.alpha != 0 && count > 0) {
                    auto rule = [&](uint8_t v, double total) {
                        return uint8_t(std::clamp(std::nearbyint(v + double(strength) * (v - total / count)), 0.0, 255.0));
                    };
                    expected = BGRA(rule(c.red, sum[0]), rule(c.green, sum[1]), rule(c.blue, sum[2]), c.alpha);
                }
                ASSERT_EQ(s.GetPixel(x, y), expected) << x << "," << y;
            }
    }
}

TEST(Bitmap, FiltersBlurKeepsUniformAndDoesNotBleedTransparentColour) {
    const TBGRABitmap uniform(9, 7, BGRA(10, 120, 240, 100));
    EXPECT_EQ(uniform.FilterBlurRadial(4), uniform);
    EXPECT_EQ(NoisePicture(5, 5).FilterBlurRadial(0), NoisePicture(5, 5));

    TBGRABitmap b(21, 21, BGRA(255, 255, 255, 0));
    b.SetPixel(10, 10, BGRA(0, 200, 0, 255));
    const TBGRABitmap blurred = b.FilterBlurRadial(3); // half-width 1, three passes: spread 3
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x) {
            const TBGRAPixel p = blurred.GetPixel(x, y);
            const bool reach = std::abs(x - 10) <= 3 && std::abs(y - 10) <= 3;
            if (p.alpha != 0) {
                EXPECT_EQ(p, BGRA(0, 200, 0, p.alpha)) << x << "," << y;
            }
            if (!reach) {
                EXPECT_EQ(p, BGRAPixelTransparent) << x << "," << y;
            }
        }
    EXPECT_GT(blurred.GetPixel(10, 10).alpha, blurred.GetPixel(12, 10).alpha);
    EXPECT_EQ(blurred.GetPixel(10, 12).alpha, blurred.GetPixel(12, 10).alpha);
}

TEST(Bitmap, FiltersGreyCopy) {
    TBGRABitmap b(3, 1);
    b.SetPixel(0, 0, BGRA(77, 77, 77, 5));
    b.SetPixel(1, 0, BGRAWhite);
    b.SetPixel(2, 0, BGRA(255, 0, 0));
    const TBGRABitmap g = b.FilterGrayscale();
    EXPECT_EQ(g.GetPixel(0, 0), BGRA(77, 77, 77, 5));
    EXPECT_EQ(g.GetPixel(1, 0), BGRAWhite);
    const TBGRAPixel red = g.GetPixel(2, 0);
    EXPECT_EQ(red.red, red.green);
    EXPECT_EQ(red.red, red.blue);
    EXPECT_EQ(red.red, GammaCompression(uint16_t(std::nearbyint(0.299 * 65535))));
}

TEST(Bitmap, ASharedCopyHoldsThePixelsUntilEitherIsWritten) {
    const TBGRABitmap picture = NoisePicture(40, 30);
    // Each way of writing gives the written bitmap pixels of its own and leaves the other as it was.
    const std::vector<std::pair<const char*, std::function<void(TBGRABitmap&)>>> writes = {
        {"scan line", [](TBGRABitmap& b) { b.ScanLine(3)[4] = BGRAWhite; }},
        {"data", [](TBGRABitmap& b) { b.Data()[0] = BGRAWhite; }},
        {"pixel", [](TBGRABitmap& b) { b.SetPixel(1, 1, BGRAWhite); }},
        {"fill", [](TBGRABitmap& b) { b.FillRect(TRect{0, 0, 5, 5}, BGRAWhite); }},
        {"put", [](TBGRABitmap& b) { b.PutImage(2, 2, TBGRABitmap(3, 3, BGRAWhite), TDrawMode::dmSet); }},
        {"replace", [](TBGRABitmap& b) { b.ReplaceColor(b.GetPixel(0, 0), BGRAWhite); }},
        {"crop", [](TBGRABitmap& b) { b.CropInPlace(TRect{5, 5, 20, 15}); }},
        {"assign", [](TBGRABitmap& b) { b = TBGRABitmap(40, 30, BGRAWhite); }},
        {"copy into", [](TBGRABitmap& b) { const TBGRABitmap white(40, 30, BGRAWhite); b = white; }},
    };
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        TBGRABitmap first = picture;
        TBGRABitmap second = first.SharedCopy();
        EXPECT_TRUE(second.SharesPixels());
        EXPECT_EQ(std::as_const(second).Data(), std::as_const(first).Data()); // not copied
        write(second);
        EXPECT_EQ(first, picture);
        EXPECT_NE(second, picture);
        EXPECT_FALSE(first.SharesPixels());
        // And the other way round.
        TBGRABitmap third = first.SharedCopy();
        write(first);
        EXPECT_EQ(third, picture);
    }
    // A copy of a shared bitmap is a copy; the last holder keeps the pixels.
    TBGRABitmap kept;
    {
        const TBGRABitmap shared = picture.SharedCopy();
        const TBGRABitmap copy(shared);
        EXPECT_FALSE(copy.SharesPixels());
        kept = shared.SharedCopy();
    }
    EXPECT_EQ(kept, picture);
}
