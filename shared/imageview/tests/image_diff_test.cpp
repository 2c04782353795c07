#include "bgra/tests/test_pictures.h"
#include "imageview/image_diff.h"

#include <gtest/gtest.h>

TEST(ImageDiff, TurnsEitherPictureIntoTheOtherExactly) {
    struct Case {
        TSize a, b;
    };
    // Same size (small: kept plain; 64 x 64: compressed), and pictures of different sizes.
    for (const Case& c :
         {Case{{5, 4}, {5, 4}}, Case{{64, 64}, {64, 64}}, Case{{5, 4}, {7, 6}}, Case{{9, 3}, {4, 8}}}) {
        const TBGRABitmap a = NoisePicture(c.a.cx, c.a.cy, 1), b = NoisePicture(c.b.cx, c.b.cy, 2);
        TImageDiff diff(&a, &b);
        diff.Compress();
        ASSERT_NE(diff.GetDiff(), nullptr);
        EXPECT_EQ(diff.GetDiff()->Compressed(), c.a.cx == 64);
        EXPECT_EQ(diff.FirstSize(), c.a);
        EXPECT_EQ(diff.SecondSize(), c.b);
        EXPECT_EQ(ApplyImageDiff(&b, &diff, true), a) << c.a.cx;
        EXPECT_EQ(ApplyImageDiff(&a, &diff, false), b) << c.a.cx;
    }
}

TEST(ImageDiff, EqualPicturesKeepNoDifference) {
    const TBGRABitmap a = NoisePicture(40, 40, 3);
    TImageDiff diff(&a, &a);
    diff.Compress();
    EXPECT_EQ(diff.GetDiff(), nullptr);
    EXPECT_EQ(ApplyImageDiff(&a, &diff, true), a);
}

TEST(ImageDiff, MissingPicturesAndDifferences) {
    const TBGRABitmap b = NoisePicture(3, 2, 4);
    TImageDiff fromNothing(nullptr, &b);
    EXPECT_EQ(fromNothing.FirstSize(), (TSize{0, 0}));
    EXPECT_EQ(ApplyImageDiff(nullptr, &fromNothing, false), b);
    EXPECT_EQ(ApplyImageDiff(&b, &fromNothing, true), std::nullopt); // target size 0 x 0

    // Without a difference object the picture is copied; with neither there is nothing.
    EXPECT_EQ(ApplyImageDiff(&b, nullptr, true), b);
    EXPECT_EQ(ApplyImageDiff(nullptr, nullptr, true), std::nullopt);
    TImageDiff none(nullptr, nullptr);
    EXPECT_EQ(ApplyImageDiff(nullptr, &none, true), std::nullopt);

    // SetDiff keeps its own copy.
    const TBGRABitmap a = NoisePicture(3, 2, 5);
    TImageDiff copy(&a, &b);
    {
        TImageDiff source(&a, &b);
        copy.SetDiff(nullptr);
        EXPECT_EQ(ApplyImageDiff(&b, &copy, true), b);
        copy.SetDiff(source.GetDiff());
    }
    EXPECT_EQ(ApplyImageDiff(&b, &copy, true), a);
}
