#include "imaging/picture_compositing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// A 10 x 10 opaque block in the middle of a transparent 40 x 40 picture.
TBGRABitmap Block() {
    TBGRABitmap b(40, 40);
    b.FillRect(Rect(15, 15, 25, 25), BGRA(200, 10, 10));
    return b;
}

TShadowParameters SharpShadow() {
    TShadowParameters p;
    p.Radius = 0;
    p.Opacity = 200;
    p.OffsetX = 5;
    p.OffsetY = 3;
    p.Color = BGRA(0, 0, 90);
    return p;
}

} // namespace

TEST(Shadow, SilhouetteInTheShadowColourOffsetAndUnderThePicture) {
    const TBGRABitmap shadow = CreateShadowImage(Block(), SharpShadow(), false, nullptr, 10000, 10000);
    ASSERT_EQ(shadow.Width(), 40);
    EXPECT_EQ(shadow.GetPixel(20, 18), BGRA(0, 0, 90, 200)); // (15..24, 15..24) moved by (5, 3)
    EXPECT_EQ(shadow.GetPixel(29, 27), BGRA(0, 0, 90, 200));
    EXPECT_EQ(shadow.GetPixel(19, 17), BGRAPixelTransparent);
    EXPECT_EQ(shadow.GetPixel(30, 20), BGRAPixelTransparent);

    const TBGRABitmap onTop = CreateShadowImage(Block(), SharpShadow(), true, nullptr, 10000, 10000);
    EXPECT_EQ(onTop.GetPixel(20, 20), BGRA(200, 10, 10));
    EXPECT_EQ(onTop.GetPixel(27, 26), BGRA(0, 0, 90, 200));

    // Scales multiply the pixel offsets; per cent offsets follow the picture size.
    TShadowParameters p = SharpShadow();
    p.OffsetX = 0;
    p.OffsetY = 0;
    p.OffsetPercentX = 250000; // 25 % of 40
    const TBGRABitmap moved = CreateShadowImage(Block(), p, false, nullptr, 20000, 10000);
    EXPECT_EQ(moved.GetPixel(25, 20).alpha, 200);
    EXPECT_EQ(moved.GetPixel(24, 20).alpha, 0);
    EXPECT_TRUE(CreateShadowImage(TBGRABitmap(), p, true, nullptr, 10000, 10000).Empty());

    // Offsets far beyond the picture, as an operation file may give them, leave the shadow off it.
    for (const std::int64_t percent : {std::int64_t(9) << 50, -(std::int64_t(9) << 50)}) {
        p.OffsetPercentX = percent;
        p.OffsetX = std::numeric_limits<std::int32_t>::max();
        const TBGRABitmap far = CreateShadowImage(Block(), p, true, nullptr, 10000, 10000);
        EXPECT_EQ(far, Block()) << percent;
    }
}

TEST(Shadow, MagnificationBlurAndReadyShadow) {
    TShadowParameters p = SharpShadow();
    p.OffsetX = p.OffsetY = 0;
    p.Magnification = 20000;
    const TBGRABitmap big = CreateShadowImage(Block(), p, false, nullptr, 10000, 10000);
    // The block doubled to 10 .. 29; the interpolated rim joins the silhouette.
    EXPECT_EQ(big.GetPixel(10, 20).alpha, 200);
    EXPECT_EQ(big.GetPixel(30, 20).alpha, 200);
    EXPECT_EQ(big.GetPixel(8, 20).alpha, 0);
    EXPECT_EQ(big.GetPixel(31, 20).alpha, 0);

    p.Magnification = 10000;
    p.Radius = 6;
    const TBGRABitmap soft = CreateShadowImage(Block(), p, false, nullptr, 10000, 10000);
    EXPECT_GT(soft.GetPixel(13, 20).alpha, 0);
    EXPECT_LT(soft.GetPixel(15, 20).alpha, 200);
    const TBGRAPixel middle = soft.GetPixel(20, 20);
    EXPECT_EQ(middle, BGRA(0, 0, 90, middle.alpha));
    EXPECT_GT(middle.alpha, soft.GetPixel(15, 20).alpha);

    const TBGRABitmap ready(4, 4, BGRA(1, 2, 3));
    const TBGRABitmap placed = CreateShadowImage(Block(), SharpShadow(), false, &ready, 10000, 10000);
    EXPECT_EQ(placed.GetPixel(5, 3), BGRA(1, 2, 3));
    EXPECT_EQ(placed.GetPixel(9, 3), BGRAPixelTransparent);
}

TEST(Texture, ModeNames) {
    using M = TTextureParametersMode;
    EXPECT_EQ(TextureModeToString(M::tpStretch), "Stretch");
    EXPECT_EQ(TextureModeToString(M::tpCenter), "Center");
    EXPECT_EQ(TextureModeToString(M::tpTile), "Tile");
    EXPECT_EQ(TextureModeToString(static_cast<M>(7)), "Stretch");
    EXPECT_EQ(StringToTextureMode("tILE", M::tpStretch), M::tpTile);
    EXPECT_EQ(StringToTextureMode("center", M::tpStretch), M::tpCenter);
    EXPECT_EQ(StringToTextureMode("Centre", M::tpStretch), M::tpStretch);
    EXPECT_EQ(StringToTextureMode("", M::tpCenter), M::tpCenter);
}

TEST(Texture, ModesAndBackground) {
    TTextureParameters t;
    t.BackgroundColor = BGRA(0, 0, 255);
    const TBGRABitmap picture = Block();
    EXPECT_EQ(CreateTextureImage(picture, nullptr, t, true, 10000, 10000),
              TBGRABitmap(40, 40, BGRA(0, 0, 255)));

    TBGRABitmap tile(3, 2);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y)
            tile.SetPixel(x, y, BGRA(uint8_t(10 + x), uint8_t(20 + y), 0));
    t.Mode = TTextureParametersMode::tpTile;
    const TBGRABitmap tiled = CreateTextureImage(picture, &tile, t, false, 10000, 10000);
    EXPECT_EQ(tiled.GetPixel(0, 0), tile.GetPixel(0, 0));
    EXPECT_EQ(tiled.GetPixel(37, 39), tile.GetPixel(1, 1));

    t.Mode = TTextureParametersMode::tpStretch;
    const TBGRABitmap stretched = CreateTextureImage(picture, &tile, t, true, 10000, 10000);
    EXPECT_EQ(stretched.GetPixel(20, 20), BGRA(200, 10, 10));
    EXPECT_EQ(stretched.GetPixel(0, 0), BGRA(10, 20, 0));

    t.Mode = TTextureParametersMode::tpCenter;
    t.Grey = true;
    t.Opacity = 255;
    const TBGRABitmap centred =
        CreateTextureImage(picture, &tile, t, false, 20000, 20000); // 6 x 4 at (17, 18)
    EXPECT_EQ(centred.GetPixel(16, 18), BGRA(0, 0, 255));
    const TBGRAPixel g = centred.GetPixel(17, 18);
    EXPECT_EQ(g.red, g.green);
    EXPECT_EQ(g.red, g.blue);
    t.Opacity = 0;
    EXPECT_EQ(CreateTextureImage(picture, &tile, t, false, 20000, 20000),
              TBGRABitmap(40, 40, BGRA(0, 0, 255)));
}

TEST(Compositing, GreyAndCheckerboard) {
    TBGRABitmap b(2, 1);
    b.SetPixel(0, 0, BGRA(10, 20, 31, 7));
    b.SetPixel(1, 0, BGRA(255, 255, 254));
    MakeGrayscale(b);
    EXPECT_EQ(b.GetPixel(0, 0), BGRA(20, 20, 20, 7)); // round(61 / 3)
    EXPECT_EQ(b.GetPixel(1, 0), BGRA(255, 255, 255));

    TBGRABitmap board(10, 10);
    DrawCheckerboard(board, Rect(1, 1, 8, 8), 3);
    const TBGRAPixel grey = BGRA(220, 220, 220);
    EXPECT_EQ(board.GetPixel(1, 1), BGRAWhite);
    EXPECT_EQ(board.GetPixel(3, 3), BGRAWhite);
    EXPECT_EQ(board.GetPixel(4, 1), grey);
    EXPECT_EQ(board.GetPixel(1, 4), grey);
    EXPECT_EQ(board.GetPixel(7, 7), BGRAWhite); // the cut corner cell
    EXPECT_EQ(board.GetPixel(8, 7), BGRAPixelTransparent);
    EXPECT_EQ(board.GetPixel(0, 0), BGRAPixelTransparent);
    EXPECT_EQ(board.ClipRect(), Rect(0, 0, 10, 10));
}
