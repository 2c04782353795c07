#include "imageview/tests/image_view_fixture.h"

#include <gtest/gtest.h>

namespace {

constexpr TBGRAPixel kRed = BGRA(255, 0, 0), kBlue = BGRA(0, 0, 255);

// A picture shown at its own size: red left half, blue right half; display and picture pixels agree.
struct TBrushFixture {
    TBrushFixture() {
        View.SetBounds(0, 0, 200, 100);
        TBGRABitmap picture(200, 100, kBlue);
        picture.FillRect(TRect{0, 0, 100, 100}, kRed);
        View.SetBitmap(&picture);
    }
    TBGRAPixel Full(int x, int y) const { return View.FullPicture.GetPixel(x, y); }
    TBGRAPixel Shown(int x, int y) const { return View.ResampledBitmap.GetPixel(x, y); }

    TVyxBGRAImageManipulation View;
};

} // namespace

TEST(ImageViewBrushes, WeightedBlend) {
    const struct {
        TBGRAPixel c1;
        int w1;
        TBGRAPixel c2;
        int w2;
        TBGRAPixel result;
    } cases[] = {{kRed, 30, kBlue, 70, BGRA(77, 0, 179)},
                 {kRed, 0, kBlue, 0, BGRAPixelTransparent},
                 {BGRA(1, 2, 3, 4), 50, kBlue, 0, BGRA(1, 2, 3, 4)},
                 {kRed, 0, BGRA(5, 6, 7, 8), 40, BGRA(5, 6, 7, 8)},
                 {BGRA(9, 9, 9, 0), 50, BGRA(7, 7, 7, 0), 50, BGRAPixelTransparent},
                 {BGRA(200, 0, 0, 255), 50, BGRA(0, 0, 200, 0), 50, BGRA(200, 0, 0, 128)}};
    for (const auto& c : cases)
        EXPECT_EQ(TImageOperations::BlendPixelsWeighted(c.c1, std::uint16_t(c.w1), c.c2, std::uint16_t(c.w2)),
                  c.result)
            << c.w1 << " " << c.w2;
}

TEST(ImageViewBrushes, CloneStampCopiesTheSourceDiscWithItsOpacity) {
    TBrushFixture f;
    f.View.SetCloneSourcePoint(TPoint{50, 50});
    EXPECT_EQ(f.View.CloneSourcePoint(), (TPoint{50, 50}));
    f.View.CloneStamp(150, 50, 150, 10); // over 100: as 100
    EXPECT_EQ(f.Full(150, 50), kRed);
    EXPECT_EQ(f.Full(154, 50), kRed);  // within the radius 5
    EXPECT_EQ(f.Full(157, 50), kBlue); // outside the disc
    EXPECT_EQ(f.Shown(150, 50), kRed); // seen at once
    EXPECT_EQ(f.View.VirtualScreen().GetPixel(150, 50), kRed);

    f.View.CloneStamp(150, 20, -5, 10); // below 0: as 0, nothing changes
    EXPECT_EQ(f.Full(150, 20), kBlue);
    f.View.CloneStamp(150, 80, 50, 10);
    const TBGRAPixel half = f.Full(150, 80);
    EXPECT_NEAR(half.red, 128, 2);
    EXPECT_NEAR(half.blue, 128, 2);

    TBrushFixture top;
    top.View.SetCloneSourcePoint(TPoint{50, 10});
    top.View.CloneStamp(150, 0, 100, 10);
    EXPECT_EQ(top.Full(150, 0), kRed); // the top row changes like every other row
    EXPECT_EQ(top.Full(150, 4), kRed);
}

TEST(ImageViewBrushes, CloneStampReadsTransparencyOutsideThePicture) {
    TBrushFixture f;
    f.View.SetCloneSourcePoint(TPoint{2, 50});
    f.View.CloneStamp(150, 50, 100, 20); // the source disc pokes out of the left edge
    EXPECT_EQ(f.Full(150, 50), kRed);
    EXPECT_EQ(f.Full(141, 50), kBlue); // its source lies outside: the picture stays
}

TEST(ImageViewBrushes, SmudgePullsTheColourFromThePreviousDab) {
    TBrushFixture f;
    f.View.LastMousePoint = TPoint{90, 50};
    f.View.Smudge(110, 50, 100, 10); // k = 1: the centre takes its source entirely
    EXPECT_EQ(f.Shown(110, 50), kRed);
    EXPECT_EQ(f.Full(110, 50), kRed);
    const TBGRAPixel rim = f.Full(114, 50); // d = 4, ws = 1 of 5
    EXPECT_EQ(rim.red, 255 / 5);
    EXPECT_EQ(f.Full(117, 50), kBlue);

    TBrushFixture weak;
    weak.View.LastMousePoint = TPoint{90, 50};
    weak.View.Smudge(110, 50, 0, 10); // k = 8: a weak pull
    EXPECT_EQ(weak.Full(110, 50).red, 255 / 8);
    weak.View.Smudge(110, 50, 0, 0); // a radius of 0 is skipped
}

TEST(ImageViewBrushes, EraserClearsTheCentreAndLowersAlphaTowardsTheRim) {
    const struct {
        int opacity;
        int nearRim, atRim; // alpha at d = 4 and d = 5 of r = 5
    } cases[] = {{50, 204, 255}, {0, 102, 128}, {100, 255, 255}};
    for (const auto& c : cases) {
        TBrushFixture f;
        f.View.Erase(150, 50, c.opacity, 10);
        EXPECT_EQ(f.Full(150, 50), BGRAPixelTransparent) << c.opacity;
        EXPECT_EQ(f.Shown(150, 50), BGRAPixelTransparent) << c.opacity;
        EXPECT_EQ(f.Full(154, 50).alpha, c.nearRim) << c.opacity;
        EXPECT_EQ(f.Full(155, 50).alpha, c.atRim) << c.opacity;
        EXPECT_EQ(f.Full(157, 50), kBlue) << c.opacity;
    }
}

TEST(ImageViewBrushes, DetectionMarksArePaintedIntoTheMarksBitmap) {
    TBrushFixture f;
    f.View.DetectionMarks = TBGRABitmap(200, 100, BGRA(255, 0, 0));
    f.View.MarkDetectionArea(2, 50, 10, true);
    EXPECT_EQ(f.View.DetectionMarks.GetPixel(0, 50), BGRABlack); // the left edge too
    EXPECT_EQ(f.View.DetectionMarks.GetPixel(7, 50), BGRABlack);
    EXPECT_EQ(f.View.DetectionMarks.GetPixel(8, 50), BGRA(255, 0, 0));
    f.View.MarkDetectionArea(100, 50, 6, false);
    EXPECT_EQ(f.View.DetectionMarks.GetPixel(103, 50), BGRAWhite);
    EXPECT_EQ(f.Full(100, 50), kBlue); // the picture is not touched
}
