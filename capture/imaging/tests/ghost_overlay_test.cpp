#include "core/testing/log_capture.h"
#include "core/testing/temp_home.h"
#include "imaging/ghost_overlay.h"
#include "imaging/picture_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// A folder of `count` white 40 x 1 pictures; picture i is black at column i.
std::string MarkedPictures(const TTempHome& home, int count) {
    const std::string folder = (home.Path() / "series").string();
    for (int i = 0; i < count; ++i) {
        TBGRABitmap picture(40, 1, BGRAWhite);
        picture.SetPixel(i, 0, BGRABlack);
        char name[32];
        std::snprintf(name, sizeof name, "/p%02d.png", i);
        SaveImageToFile(picture, folder + name, 90, "default", 72, 72);
    }
    return folder;
}

// The columns whose pictures went into the composite.
std::string Combined(TTotalGhost& ghost, int count) {
    ghost.BuildGhostBitmap();
    std::string columns;
    for (int i = 0; i < count; ++i)
        if (ghost.Composite->GetPixel(i, 0) == BGRABlack)
            columns += std::to_string(i) + " ";
    return columns;
}

} // namespace

TEST(GhostOverlay, CombinesAtMostTwelvePicturesSpreadOverTheFolder) {
    const struct {
        int count;
        const char* combined;
    } cases[] = {
        {5, "0 1 2 3 4 "}, {13, "0 1 2 3 4 5 7 8 9 10 11 12 "}, {36, "0 3 6 10 13 16 19 22 25 29 32 35 "}};
    for (const auto& c : cases) {
        TTempHome home;
        TTotalGhost ghost(MarkedPictures(home, c.count));
        EXPECT_EQ(Combined(ghost, c.count), c.combined) << c.count;
    }
}

TEST(GhostOverlay, DrawsOnlyWhenEnabledAndKeepsTheLastTwoColumnsOpaque) {
    TTempHome home;
    const std::string folder = (home.Path() / "series").string();
    TBGRABitmap black(10, 10, BGRABlack);
    SaveImageToFile(black, folder + "/A.PNG", 90, "default", 72, 72);
    TTotalGhost ghost(folder);
    EXPECT_TRUE(ghost.Disabled);
    TBGRABitmap picture(10, 10, BGRAWhite);
    ghost.Apply(picture);
    EXPECT_EQ(picture, TBGRABitmap(10, 10, BGRAWhite));
    EXPECT_FALSE(ghost.Overlay); // nothing built while disabled

    ghost.Disabled = false;
    ghost.Apply(picture); // the upper-case extension matches too
    EXPECT_EQ(ghost.Overlay->GetPixel(0, 0).alpha, 70);
    EXPECT_EQ(ghost.Overlay->GetPixel(8, 8).alpha, 255);
    EXPECT_EQ(picture.GetPixel(9, 9), BGRABlack);
    const TBGRAPixel faint = picture.GetPixel(0, 0);
    EXPECT_TRUE(faint.red > 0 && faint.red < 255) << int(faint.red);

    TTotalGhost empty("");
    empty.Disabled = false;
    TBGRABitmap other(4, 4, BGRAWhite);
    empty.Apply(other);
    EXPECT_EQ(other, TBGRABitmap(4, 4, BGRAWhite));
}

TEST(GhostOverlay, SkipsAndLogsPicturesThatCannotBeRead) {
    TLogCapture log;
    TTempHome home;
    const std::string folder = MarkedPictures(home, 2);
    std::ofstream(folder + "/p01b.png") << "not a picture";
    TTotalGhost ghost(folder);
    EXPECT_EQ(Combined(ghost, 2), "0 1 ");
    EXPECT_EQ(log.Count("Loading or Blending error: \"\""), 1);
}

TEST(GhostOverlay, MasksGetAStarBeforeALeadingDot) {
    TTotalGhostMasks masks;
    EXPECT_EQ(masks.Masks, (std::vector<std::string>{"*.jpg", "*.jpeg", "*.png", "*.bmp"}));
    masks.SetMasks(".tif|*.png");
    EXPECT_EQ(masks.Masks, (std::vector<std::string>{"*.tif", "*.png"}));
}
