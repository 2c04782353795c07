#include "captured_log.h"
#include "imaging/image_operations.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TRect AutoCrop(const TBGRABitmap& picture, TTickCount ticks = SystemTickCount()) {
    TRect r;
    TImageOperations(std::move(ticks)).FastAutoCrop(r, picture, MaskAndPictureAutoCropParameters);
    return r;
}

TBGRABitmap WhiteWith(int width, int height, std::vector<std::pair<TRect, TBGRAPixel>> objects) {
    TBGRABitmap b(width, height, BGRAWhite);
    for (const auto& [rect, color] : objects)
        b.FillRect(rect, color);
    return b;
}

} // namespace

TEST(AutoCrop, PlainBackgroundGivesTheWholePicture) {
    EXPECT_EQ(AutoCrop(TBGRABitmap(100, 80, BGRAWhite)), Rect(0, 0, 100, 80));
    // transparent pixels count as laid over white
    EXPECT_EQ(AutoCrop(TBGRABitmap(100, 80, BGRAPixelTransparent)), Rect(0, 0, 100, 80));
    // half-size copies under 2 x 2 have no centre to search from
    EXPECT_EQ(AutoCrop(TBGRABitmap(2, 30, BGRABlack)), Rect(0, 0, 2, 30));
    EXPECT_EQ(AutoCrop(TBGRABitmap(1, 1, BGRABlack)), Rect(0, 0, 1, 1));
}

TEST(AutoCrop, FindsTheObjectAroundTheCentre) {
    TCapturedLog log;
    // Half size: the object covers columns and rows 15..34; the region's inclusive corners, doubled.
    EXPECT_EQ(AutoCrop(WhiteWith(100, 100, {{Rect(30, 30, 70, 70), BGRA(90, 60, 30)}})),
              Rect(30, 30, 68, 68));
    EXPECT_TRUE(log.Has("[TImageOperations]  graphics.dll - Kavenda graphics 1.0"));
    EXPECT_TRUE(log.Has("[TImageOperations]  FastAutoCrop start"));
    EXPECT_TRUE(log.Has("FastAutoCrop Border(6) Padding(10) Diameter(28) Contrast(90)"));
    EXPECT_TRUE(log.Has("FastAutoCrop Result(30, 30, 68, 68)"));
    EXPECT_TRUE(log.Has("FastAutoCrop end"));
}

TEST(AutoCrop, ThresholdOfTheMaskAndPhotoSettings) {
    // Contrast 90 on a white sample: threshold -45, so a grey of brightness b counts as object while
    // F * (b - 45 - 128) + 128 stays below 250: up to 231 (150 well inside).
    for (const int grey : {150, 231})
        EXPECT_EQ(AutoCrop(WhiteWith(
                      100, 100, {{Rect(30, 30, 70, 70), BGRA(uint8_t(grey), uint8_t(grey), uint8_t(grey))}})),
                  Rect(30, 30, 68, 68))
            << grey;
    EXPECT_EQ(AutoCrop(WhiteWith(100, 100, {{Rect(30, 30, 70, 70), BGRA(232, 232, 232)}})),
              Rect(0, 0, 100, 100));
}

TEST(AutoCrop, ObjectsAtTheEdgeAndSeveralObjects) {
    // touching the left edge of the classified area: left becomes 0
    EXPECT_EQ(AutoCrop(WhiteWith(100, 100, {{Rect(0, 30, 60, 70), BGRABlack}})).Left, 0);
    // two bars beside the centre: the union of both
    EXPECT_EQ(
        AutoCrop(WhiteWith(100, 100, {{Rect(28, 20, 42, 80), BGRABlack}, {Rect(58, 30, 72, 70), BGRABlack}})),
        Rect(28, 20, 70, 78));
    // a corner object beyond the search radius is ignored
    EXPECT_EQ(
        AutoCrop(WhiteWith(100, 100, {{Rect(30, 30, 70, 70), BGRABlack}, {Rect(84, 84, 92, 92), BGRABlack}})),
        Rect(30, 30, 68, 68));
    const TRect r = AutoCrop(WhiteWith(101, 97, {{Rect(33, 31, 71, 67), BGRA(40, 40, 40)}}));
    for (int v : {r.Left, r.Top, r.Right, r.Bottom})
        EXPECT_EQ(v % 2, 0) << v;
}

TEST(AutoCrop, ARegionThatTakesTooLongStops) {
    TCapturedLog log;
    std::uint64_t now = 0;
    // Every look at the clock finds 4 s more: the first check ends the region at once.
    const TRect r =
        AutoCrop(WhiteWith(200, 200, {{Rect(40, 40, 160, 160), BGRABlack}}), [&] { return now += 4000; });
    EXPECT_TRUE(log.Has("AutoCrop Invalid contrast value !"));
    const TRect full = AutoCrop(WhiteWith(200, 200, {{Rect(40, 40, 160, 160), BGRABlack}}));
    EXPECT_NE(r, full); // the region stopped part way
    EXPECT_GE(r.Left, full.Left);
    EXPECT_LE(r.Right, full.Right);
}

TEST(AutoCrop, ABorderBelowZeroStaysInsideThePicture) {
    // The inner area then reaches past the picture's edges; the region must not grow out of it.
    TAutoCropParameters parameters = MaskAndPictureAutoCropParameters;
    parameters.Border = -10;
    TRect r;
    // A dark object over the whole picture but for a white patch holding the background sample.
    TBGRABitmap picture(100, 100, BGRABlack);
    picture.FillRect(Rect(30, 90, 60, 100), BGRAWhite);
    TImageOperations().FastAutoCrop(r, picture, parameters);
    EXPECT_EQ(r, Rect(0, 0, 98, 98));
}
