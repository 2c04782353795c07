#include "imageview/background_detection.h"

#include <gtest/gtest.h>

namespace {

// 40 x 5, white background, a red object over columns 20..29.
TBGRABitmap Scene() {
    TBGRABitmap b(40, 5, BGRAWhite);
    b.FillRect(Rect(20, 0, 30, 5), BGRA(200, 0, 0));
    return b;
}

// The columns of a mask row that stay white.
std::vector<int> WhiteColumns(const TBGRABitmap& mask, int y) {
    std::vector<int> columns;
    for (int x = 0; x < mask.Width(); ++x)
        if (mask.GetPixel(x, y) == BGRAWhite)
            columns.push_back(x);
    return columns;
}

std::vector<int> Range(int from, int to) {
    std::vector<int> r;
    for (int x = from; x <= to; ++x)
        r.push_back(x);
    return r;
}

} // namespace

TEST(BackgroundEdges, BackgroundBlackFromBothSidesUpToTheFirstEdge) {
    TBGRABitmap mask(40, 5);
    MarkBackgroundEdges(Scene(), mask, 10);
    // The scans stop at the pixel before each edge, which stays white with the object.
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(WhiteColumns(mask, y), Range(19, 30)) << y;
    EXPECT_EQ(mask.GetPixel(0, 0), BGRABlack);
    EXPECT_EQ(mask.GetPixel(39, 4), BGRABlack);
}

TEST(BackgroundEdges, OneColourRowIsBlackEdgeToEdge) {
    TBGRABitmap mask(10, 2);
    MarkBackgroundEdges(TBGRABitmap(10, 2, BGRA(30, 90, 60)), mask, 10);
    EXPECT_TRUE(WhiteColumns(mask, 0).empty());
    EXPECT_TRUE(WhiteColumns(mask, 1).empty());
}

TEST(BackgroundEdges, EdgesWithinTheOuterFifteenPercentDoNotStopTheScan) {
    TBGRABitmap inside = Scene();
    inside.FillRect(Rect(3, 0, 4, 5), BGRABlack); // margin round(40 * 0.15) = 6
    inside.FillRect(Rect(35, 0, 36, 5), BGRABlack);
    TBGRABitmap mask(40, 5);
    MarkBackgroundEdges(inside, mask, 10);
    EXPECT_EQ(WhiteColumns(mask, 2), Range(19, 30));

    TBGRABitmap beyond = Scene();
    beyond.FillRect(Rect(8, 0, 9, 5), BGRABlack);
    MarkBackgroundEdges(beyond, mask, 10);
    EXPECT_EQ(WhiteColumns(mask, 2), Range(7, 30));
}

TEST(BackgroundEdges, ToleranceIsAQuarterOfTheColourDistance) {
    // A ramp whose neighbours are 4 apart in red (distance exactly 4).
    TBGRABitmap ramp(20, 1);
    for (int x = 0; x < 20; ++x)
        ramp.SetPixel(x, 0, BGRA(uint8_t(4 * x), 0, 0));
    TBGRABitmap mask(20, 1);
    MarkBackgroundEdges(ramp, mask, 16);
    EXPECT_TRUE(WhiteColumns(mask, 0).empty());
    MarkBackgroundEdges(ramp, mask, 15);
    EXPECT_EQ(WhiteColumns(mask, 0), Range(3, 16)); // margin 3 from both sides
}

TEST(BackgroundPoint, FiveColumnsLeftOfTheObjectOnTheMiddleRow) {
    TBGRABitmap scene = Scene();
    scene.FillRect(Rect(0, 2, 20, 3), BGRA(0, 0, 250)); // the middle row's background is blue
    EXPECT_EQ(DetectBackgroundColor(scene, 10), BGRA(0, 0, 250));
    EXPECT_EQ(FindBackgroundPoint(scene, 10), (TPoint{14, 2}));
}

TEST(BackgroundPoint, NoObjectGivesTransparentAndTheRowStart) {
    const TBGRABitmap plain(30, 7, BGRA(9, 9, 9));
    EXPECT_EQ(DetectBackgroundColor(plain, 10), BGRAPixelTransparent);
    EXPECT_EQ(FindBackgroundPoint(plain, 10), (TPoint{0, 3}));
    EXPECT_EQ(DetectBackgroundColor(TBGRABitmap(), 10), BGRAPixelTransparent);
    EXPECT_EQ(FindBackgroundPoint(TBGRABitmap(), 10), (TPoint{0, 0}));
}
