#include "core/common_exceptions.h"
#include "imageview/tests/image_view_fixture.h"
#include "imageview/undo_redo.h"
#include "imaging/edit_commands.h"

#include <gtest/gtest.h>

namespace {

constexpr TBGRAPixel kRed = BGRA(255, 0, 0), kBlue = BGRA(0, 0, 255);

// A live view of a 6000 x 4000 camera shown 600 x 400; frames are red in their top-left quarter.
struct TLiveFixture {
    TLiveFixture() {
        View.SetBounds(0, 0, 600, 400);
        View.LiveViewMode = true;
        View.GetCameraImageDimension().SetDimension(6000, 4000);
        Frame = TBGRABitmap(1200, 800, kBlue);
        Frame.FillRect(TRect{0, 0, 600, 400}, kRed);
        View.OnSetBitmap = [this](TVyxBGRAImageManipulation&, bool live) {
            EXPECT_TRUE(live);
            ++SetBitmaps;
        };
    }
    void Show() { View.SetBitmap(&Frame); }
    TBGRAPixel Shown(int x, int y) const { return View.ResampledBitmap.GetPixel(x, y); }

    TBGRABitmap Frame;
    TVyxBGRAImageManipulation View;
    int SetBitmaps = 0;
};

} // namespace

TEST(ImageViewLive, FramesAreFittedAndAnnouncedWhileTheProgramIsApplied) {
    TLiveFixture f;
    f.View.SetVisible(false);
    f.View.SetApplyImageOperationsOnLiveView(false);
    f.Show();
    EXPECT_TRUE(f.View.Visible());
    EXPECT_EQ(f.View.ResampledBitmap.Width(), 600);
    EXPECT_EQ(f.View.VirtualScreen().GetPixel(450, 300), kBlue);
    EXPECT_EQ(f.SetBitmaps, 0);
    EXPECT_TRUE(f.View.FullPicture.Empty()); // live view leaves the full picture alone

    f.View.SetApplyImageOperationsOnLiveView(true);
    f.Frame.SetPixel(0, 0, BGRA(1, 2, 3)); // another frame object's content
    f.Show();
    EXPECT_EQ(f.SetBitmaps, 1);
}

TEST(ImageViewLive, ReplaysTheProgramOnTheFittedFrame) {
    TLiveFixture f;
    TUndoRedo& program = f.View.LiveViewOperations();
    program.AddRotate(90, 0, 0, 0, 0, false);
    program.AddRotate(180, 0, 0, 0, 0, false); // one command per action: replaces the first
    ASSERT_EQ(program.UndoList.size(), 1u);
    program.AddTransparent(10, 0, 0, 255, 0, 0, 0, 0, false);
    f.Show();
    // Turned half a turn, then the blue turned transparent: the red quarter sits bottom right.
    EXPECT_EQ(f.Shown(450, 300), kRed);
    EXPECT_EQ(f.Shown(100, 100).alpha, 0);
    EXPECT_EQ(f.SetBitmaps, 1);
}

TEST(ImageViewLive, CropCommandShowsThePartFittedOnBlackAndEndsTheCropTool) {
    const struct {
        TRect crop; // camera pixels
        TPoint red, black;
    } cases[] = {{TRect{0, 0, 3000, 2000}, {10, 10}, {-1, -1}}, // the red quarter fills the view
                 {TRect{0, 0, 3000, 4000}, {300, 100}, {100, 200}}};
    for (const auto& c : cases) {
        TLiveFixture f;
        f.View.SetCropSelection(true);
        f.View.LiveViewOperations().AddCrop(c.crop, false, false);
        f.Show();
        EXPECT_EQ(f.Shown(c.red.x, c.red.y), kRed) << Text(c.crop);
        if (c.black.x >= 0) {
            EXPECT_EQ(f.Shown(c.black.x, c.black.y), BGRABlack) << Text(c.crop);
        }
        EXPECT_FALSE(f.View.CropSelection());
    }
}

TEST(ImageViewLive, DrawsTheCropOverlayOverTheFrame) {
    TLiveFixture f;
    f.View.SetCropSelection(true);
    f.Show();
    EXPECT_EQ(Text(f.View.CropArea()), "0,0,600,400"); // a point area becomes the whole frame
    f.View.AssignCropArea(TRect{100, 100, 500, 300});
    f.Show();
    const TBGRABitmap& screen = f.View.VirtualScreen();
    EXPECT_EQ(screen.GetPixel(200, 150), kRed);
    EXPECT_LT(screen.GetPixel(50, 50).red, 200); // shaded
    EXPECT_EQ(Text(f.View.GetCropAreaInOriginalImage()), "1000,1000,5000,3000");
    EXPECT_EQ(Text(f.View.GetCropAreaInOriginalScale()), "1000,1000,5000,3000");
}

TEST(ImageViewLive, CoordinatesNeedTheCameraSize) {
    TVyxBGRAImageManipulation view;
    view.SetBounds(0, 0, 600, 400);
    view.LiveViewMode = true;
    EXPECT_THROW(view.ViewToBitmapPoint(TPoint{10, 10}), TCameraImageDimensionException);
    EXPECT_THROW(view.GetCropAreaInOriginalImage(), TCameraImageDimensionException);
    view.GetCameraImageDimension().SetDimension(6000, 4000);
    EXPECT_EQ(view.ViewToBitmapPoint(TPoint{10, 10}), (TPoint{100, 100}));
}

TEST(ImageViewLive, GhostCommandIsStretchedOverTheFrame) {
    TLiveFixture f;
    f.View.LiveViewOperations().AddGhost(TBGRABitmap(10, 10, BGRAWhite), false);
    f.Show();
    const TBGRAPixel p = f.Shown(500, 300);
    EXPECT_GT(p.red, 0); // the white ghost lies over the blue part
    EXPECT_EQ(p.blue, 255);
}

TEST(ImageViewLive, AResizeTakesTheSavedCropArea) {
    TLiveFixture f;
    f.Show();
    f.View.SetCropSelection(true);
    f.View.SavedCropArea = TRect{10, 20, 30, 40};
    f.View.SetBounds(0, 0, 300, 200);
    EXPECT_EQ(Text(f.View.CropArea()), "10,20,30,40");
    EXPECT_TRUE(f.View.SavedCropArea.IsEmpty());
    EXPECT_EQ(f.View.ResampledBitmap.Width(), 300);
    EXPECT_EQ(f.View.VirtualScreen().GetPixel(100, 50), kRed);
}

TEST(ImageViewLive, ColourPickerReadsTheShownFrame) {
    TLiveFixture f;
    f.Show();
    f.View.ColorPicker = true;
    f.View.MouseEnter();
    f.View.MouseMove(0, 400, 300);
    const TBGRAPixel box = f.View.VirtualScreen().GetPixel(420, 320);
    EXPECT_GT(box.green, 200); // the box's light fill over the blue frame
}
