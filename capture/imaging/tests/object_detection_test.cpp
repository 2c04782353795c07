#include "imaging/image_operations.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// A picture drawn as text: '.' white, 'X' dark grey, '#' almost white (blue 254), '%' light grey.
TBGRABitmap Picture(const std::vector<std::string>& rows) {
    TBGRABitmap b(int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            const char c = rows[size_t(y)][size_t(x)];
            b.SetPixel(x, y,
                       c == 'X'   ? BGRA(60, 60, 60)
                       : c == '#' ? BGRA(255, 255, 254)
                       : c == '%' ? BGRA(235, 235, 235)
                                  : BGRAWhite);
        }
    return b;
}

// The fill mask as text: 'o' where the fill reached (opaque black), '.' elsewhere.
std::vector<std::string> Filled(const TBGRABitmap& mask) {
    std::vector<std::string> rows;
    for (int y = 0; y < mask.Height(); ++y) {
        std::string row;
        for (int x = 0; x < mask.Width(); ++x)
            row += mask.GetPixel(x, y) == BGRABlack ? 'o' : '.';
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> Fill(const TBGRABitmap& picture, uint8_t tolerance, int x, int y, int channel = 0) {
    TBGRABitmap mask(picture.Width(), picture.Height(), BGRAWhite);
    TImageOperations::FillFromDetectionPoint(picture, mask, tolerance, x, y, channel);
    return Filled(mask);
}

TObjectDetectionPoints Points(const TBGRABitmap& picture, std::vector<TPoint> at, int32_t tolerance = 40) {
    TObjectDetectionPoints points;
    for (TPoint p : at)
        points.push_back(
            {"p", MakeObjectDetectionPoint(p.x, p.y, tolerance, {picture.Width(), picture.Height()}, p, 0)});
    return points;
}

// A dark ring whose inside touches the outside only at a corner, and an almost-white pixel.
// clang-format off
const std::vector<std::string> Ring = {
    ".......",
    ".XXX...",
    ".X.X.#.",
    ".XX.X..",
    ".......",
};
// clang-format on

} // namespace

TEST(ObjectDetectionFill, FillsTheFourConnectedRegionWithinTolerance) {
    const TBGRABitmap picture = Picture(Ring);
    // tolerance 4: threshold 1, so only the seed colour itself (the nearest other colour is 1 away)
    EXPECT_EQ(Fill(picture, 4, 0, 0), (std::vector<std::string>{
                                          "ooooooo",
                                          "o...ooo",
                                          "o...o.o",
                                          "o..o.oo",
                                          "ooooooo",
                                      }));
    // tolerance 5: threshold 1.25 takes the almost-white pixel too; the ring's inside stays apart
    EXPECT_EQ(Fill(picture, 5, 6, 4)[2], "o...ooo");
    // from inside the ring only the inside
    EXPECT_EQ(Fill(picture, 40, 2, 2), (std::vector<std::string>{
                                           ".......",
                                           ".......",
                                           "..o....",
                                           ".......",
                                           ".......",
                                       }));
}

TEST(ObjectDetectionFill, ToleranceZeroAndPointsOutsideFillNothing) {
    const TBGRABitmap picture = Picture(Ring);
    const std::vector<std::string> nothing(5, ".......");
    EXPECT_EQ(Fill(picture, 0, 0, 0), nothing);
    EXPECT_EQ(Fill(picture, 40, -1, 0), nothing);
    EXPECT_EQ(Fill(picture, 40, 7, 0), nothing);
    EXPECT_EQ(Fill(picture, 40, 0, 5), nothing);
}

TEST(ObjectDetectionFill, ChannelModesCompareOneChannel) {
    TBGRABitmap picture(3, 1, BGRA(100, 100, 100));
    picture.SetPixel(1, 0, BGRA(100, 200, 100)); // another green only
    picture.SetPixel(2, 0, BGRA(100, 100, 100));
    EXPECT_EQ(Fill(picture, 40, 0, 0, 0)[0], "o..");
    EXPECT_EQ(Fill(picture, 40, 0, 0, 2)[0], "o..");
    EXPECT_EQ(Fill(picture, 40, 0, 0, 1)[0], "ooo"); // red only
    EXPECT_EQ(Fill(picture, 40, 0, 0, 3)[0], "ooo"); // blue only
}

TEST(ObjectDetection, KeepTransparencyOrBackgroundColour) {
    TBGRABitmap picture(12, 9, BGRAWhite);
    picture.FillRect(Rect(2, 1, 10, 8), BGRA(60, 60, 60));

    TBGRABitmap kept = picture;
    TImageOperations::ApplyObjectDetection(kept, Points(picture, {{0, 0}}), true, 0, 0, 255, 255, false,
                                           nullptr);
    EXPECT_EQ(kept.GetPixel(0, 0), BGRA(255, 255, 255, 0)); // removed: colour kept, alpha 0
    EXPECT_EQ(kept.GetPixel(11, 8), BGRA(255, 255, 255, 0));
    EXPECT_EQ(kept.GetPixel(6, 4), picture.GetPixel(6, 4)); // deep inside the object
    // three rings of rising alpha soften the object's border
    EXPECT_EQ(kept.GetPixel(2, 4).alpha, 64);
    EXPECT_EQ(kept.GetPixel(3, 4).alpha, 128);
    EXPECT_EQ(kept.GetPixel(4, 4).alpha, 191);

    TBGRABitmap coloured = picture;
    TImageOperations::ApplyObjectDetection(coloured, Points(picture, {{0, 0}}), false, 0, 0, 255, 255, false,
                                           nullptr);
    EXPECT_EQ(coloured.GetPixel(0, 0), BGRA(0, 0, 255));
    EXPECT_EQ(coloured.GetPixel(6, 4), picture.GetPixel(6, 4));
    for (size_t i = 0; i < coloured.NbPixels(); ++i)
        ASSERT_EQ(coloured.Data()[i].alpha, 255) << i;

    TBGRABitmap untouched = picture;
    TImageOperations::ApplyObjectDetection(untouched, {}, false, 0, 0, 255, 255, false, nullptr);
    EXPECT_EQ(untouched, picture);
}

TEST(ObjectDetection, EachPointFillsItsOwnArea) {
    const std::vector<std::string> rows = {
        "....X....",
        "....X....",
        "....X....",
    };
    const TBGRABitmap picture = Picture(rows);
    auto removed = [&](const TObjectDetectionPoints& points) {
        TBGRABitmap b = picture;
        TImageOperations::ApplyObjectDetection(b, points, true, 0, 0, 0, 0, true, nullptr);
        std::string row;
        for (int x = 0; x < b.Width(); ++x)
            row += b.GetPixel(x, 1).alpha == 0 ? 'o' : b.GetPixel(x, 1).alpha == 255 ? '.' : 'r';
        return row;
    };
    // 'r': the preview outline beside the kept column
    EXPECT_EQ(removed(Points(picture, {{0, 1}})), "ooor.....");
    EXPECT_EQ(removed(Points(picture, {{0, 1}, {8, 2}})), "ooor.rooo");
    EXPECT_EQ(removed(Points(picture, {{0, 1}, {2, 0}})), removed(Points(picture, {{0, 1}})));
}

TEST(ObjectDetection, PointsScaleToThePictureTheyAreAppliedTo) {
    // Recorded on a 10 x 5 view, applied to a 40 x 20 capture: (2, 1) lands on (8, 4).
    TBGRABitmap capture(40, 20, BGRA(60, 60, 60));
    capture.FillRect(Rect(6, 2, 12, 7), BGRAWhite);
    TObjectDetectionPoints points{{"p", MakeObjectDetectionPoint(2, 1, 40, {10, 5}, {2, 1}, 0)}};
    TBGRABitmap b = capture;
    TImageOperations::ApplyObjectDetection(b, points, true, 0, 0, 0, 0, false, nullptr);
    EXPECT_EQ(b.GetPixel(8, 4).alpha, 0);
    EXPECT_EQ(b.GetPixel(2, 1).alpha, 255);

    // A recorded size of 0 leaves the point as it is.
    points[0].Point.ImageSize = {0, 0};
    points[0].Point.X = 8;
    points[0].Point.Y = 4;
    b = capture;
    TImageOperations::ApplyObjectDetection(b, points, true, 0, 0, 0, 0, false, nullptr);
    EXPECT_EQ(b.GetPixel(8, 4).alpha, 0);
}

TEST(ObjectDetection, BrushMaskForcesKeepingAndRemoval) {
    const TBGRABitmap picture = Picture({
        "..........",
        "...XXXX...",
        "...XXXX...",
        "..........",
    });
    TBGRABitmap brush(picture.Width(), picture.Height(), BGRA(255, 0, 0)); // red: no say
    brush.SetPixel(0, 0, BGRAWhite);                                       // keep a background pixel
    brush.SetPixel(4, 1, BGRABlack);                                       // remove an object pixel
    brush.SetPixel(9, 3, BGRA(255, 255, 255, 200));                        // not opaque: no say
    TBGRABitmap b = picture;
    TImageOperations::ApplyObjectDetection(b, Points(picture, {{9, 0}}), true, 0, 0, 0, 0, false, &brush);
    EXPECT_EQ(b.GetPixel(0, 0).alpha, 64); // kept, alone among removed pixels: the first soft ring
    EXPECT_EQ(b.GetPixel(4, 1).alpha, 0);
    EXPECT_EQ(b.GetPixel(9, 3).alpha, 0);

    const TBGRABitmap otherSize(3, 3, BGRAWhite);
    TBGRABitmap ignored = picture, plain = picture;
    TImageOperations::ApplyObjectDetection(ignored, Points(picture, {{9, 0}}), true, 0, 0, 0, 0, true,
                                           &otherSize);
    TImageOperations::ApplyObjectDetection(plain, Points(picture, {{9, 0}}), true, 0, 0, 0, 0, true, nullptr);
    EXPECT_EQ(ignored, plain);
}

TEST(ObjectDetection, PreviewOutlinesTheKeptAreaInRed) {
    TBGRABitmap b = Picture({
        "...........",
        "...........",
        "...XXXXX...",
        "...XXXXX...",
        "...XXXXX...",
        "...........",
        "...........",
    });
    TImageOperations::ApplyObjectDetection(b, Points(b, {{0, 0}}), true, 0, 0, 0, 0, true, nullptr);
    std::set<int> alphas;
    for (size_t i = 0; i < b.NbPixels(); ++i)
        alphas.insert(b.Data()[i].alpha);
    EXPECT_EQ(alphas, (std::set<int>{0, 254, 255}));   // no softened edges
    EXPECT_EQ(b.GetPixel(2, 3), BGRA(255, 0, 0, 254)); // left of the object
    EXPECT_EQ(b.GetPixel(8, 3), BGRA(255, 0, 0, 254)); // right of it
    EXPECT_EQ(b.GetPixel(5, 1), BGRA(255, 0, 0, 254)); // above it
    EXPECT_EQ(b.GetPixel(5, 4), BGRA(255, 0, 0, 254)); // its own bottom row
    EXPECT_EQ(b.GetPixel(5, 3), BGRA(60, 60, 60));
}

TEST(ObjectDetection, OutlineRules) {
    TBGRABitmap b(5, 4, BGRAPixelTransparent);
    b.FillRect(Rect(1, 1, 3, 3), BGRABlack);
    TImageOperations::DrawMaskOutline(b, BGRA(255, 0, 0));
    const std::vector<std::string> expected = {
        ".rr..",
        "rOOr.",
        "rrrr.",
        ".....",
    };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            const char c = expected[size_t(y)][size_t(x)];
            const TBGRAPixel want = c == 'r'   ? BGRA(255, 0, 0, 254)
                                    : c == 'O' ? BGRABlack
                                               : BGRAPixelTransparent;
            EXPECT_EQ(b.GetPixel(x, y), want) << x << "," << y;
        }
}

TEST(ObjectDetection, PicturesBeyondTheSixteenBitRangeAreRefused) {
    TBGRABitmap wide(32768, 1, BGRAWhite);
    TBGRABitmap mask(32768, 1, BGRAWhite);
    EXPECT_THROW(TImageOperations::FillFromDetectionPoint(wide, mask, 40, 0, 0, 0),
                 TPictureTooLargeException);
    EXPECT_THROW(TImageOperations::ApplyObjectDetection(wide, Points(wide, {{0, 0}}), true, 0, 0, 0, 0, false,
                                                        nullptr),
                 TPictureTooLargeException);
    TBGRABitmap limit(32767, 1, BGRAWhite);
    TImageOperations::ApplyObjectDetection(limit, Points(limit, {{0, 0}}), true, 0, 0, 0, 0, true, nullptr);
    EXPECT_EQ(limit.GetPixel(32766, 0).alpha, 0);
}
