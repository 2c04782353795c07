#include "core/format.h"
#include "core/testing/log_capture.h"
#include "imageview/tests/image_view_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A view whose fitted picture is exactly width x height display pixels, at twice that size.
struct TCropFixture {
    TCropFixture(int width, int height) {
        View.SetBounds(0, 0, width, height);
        Picture = Gradient(2 * width, 2 * height);
        View.SetBitmap(&Picture);
        View.SetCropSelection(true);
        View.OnCropAreaChanges = [this](TVyxBGRAImageManipulation&, TRect area, TCropAreaChangeType type) {
            Events.push_back(std::to_string(type) + " " + Text(area));
        };
    }
    void Drag(TPoint from, TPoint to) {
        View.MouseMove(0, from.x, from.y); // hovering picks the anchor
        View.MouseDown(mbLeft, ssLeft, from.x, from.y);
        View.MouseMove(ssLeft, to.x, to.y);
    }
    void Release(TPoint at) { View.MouseUp(mbLeft, 0, at.x, at.y); }

    TBGRABitmap Picture;
    TVyxBGRAImageManipulation View;
    std::vector<std::string> Events;
};

} // namespace

TEST(ImageViewCrop, AspectRatioTextsSetTheRatioAndTheMinimumSize) {
    const struct {
        const char* text;
        const char* ratio;
        int minWidth, minHeight;
    } cases[] = {{"16:9", "16:9", 160, 90},
                 {"1920:1080", "1920:1080", 160, 90},
                 {"100:99", "100:99", 100, 99},
                 {" 4 : 3 ", "4:3", 40, 30},
                 {"abc", "3:2", 0, 0}}; // nothing left after filtering: nothing happens
    for (const auto& c : cases) {
        TVyxBGRAImageManipulation view;
        view.SetAspectRatio(c.text);
        EXPECT_EQ(view.AspectRatio(), c.ratio) << c.text;
        EXPECT_EQ(view.MinWidth(), c.minWidth) << c.text;
        EXPECT_EQ(view.MinHeight(), c.minHeight) << c.text;
    }
    TVyxBGRAImageManipulation view;
    try {
        view.SetAspectRatio("4:");
        ADD_FAILURE();
    } catch (const EInvalidArgument& error) {
        EXPECT_STREQ(error.what(), "Aspect ratio value is invalid. 4: contain invalid number.");
    }
    EXPECT_THROW(view.SetAspectRatio("4"), EInvalidArgument);
    EXPECT_THROW(view.SetAspectRatio("0:5"), EInvalidArgument);
    EXPECT_THROW(view.SetAspectRatio("0:0"), EInvalidArgument);
    EXPECT_THROW(view.SetAspectRatio("1:2:3"), EConvertError);
    EXPECT_EQ(view.AspectRatio(), "3:2");
    EXPECT_EQ(view.ParseAspectRatio("?"), (TPoint{3, 2}));
    EXPECT_EQ(view.ParseAspectRatio("x:5"), (TPoint{1, 5}));
    EXPECT_EQ(view.ParseAspectRatio("7"), (TPoint{1, 1}));
}

TEST(ImageViewCrop, MinimumSizeIsClampedToTheBoundsOfConstruction) {
    TVyxBGRAImageManipulation view;
    view.SetMinWidth(1000);
    EXPECT_EQ(view.MinWidth(), 320);
    EXPECT_EQ(view.MinHeight(), 213); // follows the 3:2 ratio, truncated
    view.SetKeepAspectRatio(false);
    view.SetMinHeight(1);
    EXPECT_EQ(view.MinHeight(), 2);
    EXPECT_EQ(view.MinWidth(), 320);
}

TEST(ImageViewCrop, DefaultAreaFollowsTheRatio) {
    TCropFixture f(300, 200);
    f.View.ResetCropArea(true);
    EXPECT_EQ(Text(f.View.CropArea()), "60,40,240,160");
    EXPECT_EQ(f.Events.back(), "1 120,80,480,320"); // cactResize, in Bitmap pixels
    f.View.SetAspectRatio("1:1");
    EXPECT_EQ(Text(f.View.CropArea()), "60,40,220,200");
    f.View.SelectWholeImage(false);
    EXPECT_EQ(Text(f.View.CropArea()), "0,0,300,200");
}

TEST(ImageViewCrop, DrawingANewAreaFollowsTheRatioAndOrdersItsCornersAtTheRelease) {
    TCropFixture f(300, 200);
    f.View.AssignCropArea(TRect{250, 150, 290, 190});
    f.Drag(TPoint{10, 10}, TPoint{100, 80});
    EXPECT_EQ(Text(f.View.CropArea()), "10,10,100,70");
    EXPECT_EQ(f.Events, std::vector<std::string>{"0 20,20,200,140"});
    f.Release(TPoint{100, 80});

    f.View.SetKeepAspectRatio(false);
    f.View.AssignCropArea(TRect{250, 150, 290, 190});
    f.Drag(TPoint{100, 100}, TPoint{50, 60});
    EXPECT_EQ(Text(f.View.CropArea()), "100,100,50,60");
    f.Release(TPoint{50, 60});
    EXPECT_EQ(Text(f.View.CropArea()), "50,60,100,100");
    EXPECT_EQ(f.View.ActiveAnchor(), 0);
}

TEST(ImageViewCrop, AnchorDragsResizeAboutTheCentre) {
    TCropFixture f(300, 300);
    f.View.SetKeepAspectRatio(false);
    f.View.AssignCropArea(TRect{100, 100, 200, 200});
    f.Drag(TPoint{200, 200}, TPoint{220, 220});
    EXPECT_EQ(f.View.ActiveAnchor(), 10);
    f.Release(TPoint{220, 220});
    EXPECT_EQ(Text(f.View.CropArea()), "80,80,220,220");

    // The ratio kept: the height leads and the width follows, centred on the area's centre.
    f.View.SetKeepAspectRatio(true); // the area becomes the whole picture
    f.View.AssignCropArea(TRect{100, 100, 200, 200});
    f.Drag(TPoint{150, 200}, TPoint{150, 220});
    EXPECT_EQ(Text(f.View.CropArea()), "45,80,255,220");
    f.Release(TPoint{150, 220});
    EXPECT_EQ(Text(f.View.CropArea()), "45,80,255,220");
}

TEST(ImageViewCrop, MovingStaysInThePictureAndSendsNoEvent) {
    TCropFixture f(300, 200);
    f.View.AssignCropArea(TRect{10, 10, 60, 60});
    f.Drag(TPoint{30, 30}, TPoint{0, 30});
    EXPECT_EQ(f.View.ActiveAnchor(), 15);
    EXPECT_EQ(f.View.MoveOffset(), (TPoint{-10, 0}));
    EXPECT_EQ(Text(f.View.CropArea()), "10,10,60,60"); // moved at the release only
    f.Release(TPoint{0, 30});
    EXPECT_EQ(Text(f.View.CropArea()), "0,10,50,60");
    EXPECT_TRUE(f.Events.empty());
}

TEST(ImageViewCrop, HoveringPicksTheLastMatchingAnchor) {
    TCropFixture f(300, 200);
    f.View.AssignCropArea(TRect{10, 10, 50, 50});
    const struct {
        TPoint at;
        int anchor;
        TCursor cursor;
    } cases[] = {{{5, 20}, 4, crSizeWE}, // within 11 of top-left and left-middle
                 {{50, 50}, 10, crSizeNWSE}, {{30, 55}, 2, crSizeNS}, {{61, 5}, 9, crSizeNESW},
                 {{30, 30}, 15, crSizeAll},  {{100, 100}, 0, crCross}};
    for (const auto& c : cases) {
        f.View.MouseMove(0, c.at.x, c.at.y);
        EXPECT_EQ(f.View.ActiveAnchor(), c.anchor) << c.at.x << "," << c.at.y;
        EXPECT_EQ(f.View.Cursor(), c.cursor) << c.at.x << "," << c.at.y;
    }
}

TEST(ImageViewCrop, SquareRatioSquaresTheReportedAndTheDrawnArea) {
    TCropFixture f(300, 200);
    f.View.SetAspectRatio("1:1");
    f.View.AssignCropArea(TRect{10, 10, 60, 40});
    EXPECT_EQ(Text(f.View.GetCropAreaInOriginalScale()), "20,20,120,120");
    EXPECT_EQ(Text(f.View.CropArea()), "10,10,60,60");
}

TEST(ImageViewCrop, ReportsTheAreaInPicturePixels) {
    TCropFixture f(300, 200);
    f.View.AssignCropArea(TRect{30, 20, 150, 101});
    EXPECT_EQ(Text(f.View.GetCropAreaInOriginalScale()), "60,40,300,202");
    EXPECT_EQ(Text(f.View.GetCropAreaInOriginalImage()), "60,40,300,202");
    TVyxBGRAImageManipulation empty;
    EXPECT_EQ(Text(empty.GetCropAreaInOriginalScale()), "0,0,0,0");
}

TEST(ImageViewCrop, CropSelectionIsAnnounced) {
    TVyxBGRAImageManipulation view;
    std::vector<bool> states;
    view.OnCropStatusChanges = [&](TVyxBGRAImageManipulation&, bool on, TRect) { states.push_back(on); };
    view.SetCropSelection(true);
    view.SetCropSelection(true);
    view.SetCropSelection(false);
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
}

TEST(ImageViewCrop, SizeFieldsSetACentredAreaWithTheRatio) {
    TCropFixture f(300, 200);
    f.View.AssignCropArea(TRect{100, 50, 200, 150});
    std::vector<std::string> resized;
    f.View.OnResizeCrop = [&](TVyxBGRAImageManipulation&, TRect area, TPoint size) {
        resized.push_back(Text(area) + " " + std::to_string(size.x) + "x" + std::to_string(size.y));
    };
    f.View.SetCropSize("150", "1", 0); // 3:2: the height follows the width
    EXPECT_EQ(resized, std::vector<std::string>{"112,75,188,125 150x100"});
    EXPECT_EQ(Text(f.View.CropArea()), "112,75,188,125");
    f.View.SetCropSize("0", "100", 1);
    f.View.SetCropSize("abc", "100", 1);
    EXPECT_EQ(resized.size(), 1u);
    f.View.SetKeepAspectRatio(false);
    f.View.SetCropSize("900", "90", 0); // larger than the picture: the reported area is not clamped
    EXPECT_EQ(resized.back(), "-75,78,375,122 900x90");
    EXPECT_EQ(Text(f.View.CropArea()), "0,78,300,122");
}

TEST(ImageViewCrop, AutomaticAreaFramesTheObjectWithTheRatioAndPadding) {
    TLogCapture log;
    TImageOperations operations([] { return std::uint64_t(0); });
    TVyxBGRAImageManipulation view;
    view.SetBounds(0, 0, 300, 200);
    TBGRABitmap picture(300, 200, BGRAWhite);
    picture.FillRect(TRect{120, 80, 180, 120}, BGRA(20, 20, 20));
    view.SetBitmap(&picture);
    TRect area{1, 2, 3, 4};
    view.GetAutoCropArea(area, TAutoCropParameters{90, 0, 10, 6, 28, 0});
    EXPECT_EQ(Text(area), "1,2,3,4"); // no image engine attached
    view.SetImageOperations(&operations);
    view.GetAutoCropArea(area, TAutoCropParameters{90, 0, 10, 6, 28, 0});
    EXPECT_NEAR(double(area.Width()) / area.Height(), 1.5, 0.05);
    EXPECT_NEAR((area.Left + area.Right) / 2, 150, 2);
    EXPECT_EQ(log.Count(FORMAT("[TVyxBGRAImageManipulation]  Crop Result(%d, %d, %d, %d)", area.Left,
                               area.Top, area.Right, area.Bottom)),
              1);
    const TRect unpadded = area;
    view.GetAutoCropArea(area, TAutoCropParameters{90, 1, 10, 6, 28, 0});
    EXPECT_NEAR(area.Width(), unpadded.Width() * 1.2, 2);
    // A padding that outgrows the picture is cut to its size and kept inside it.
    view.GetAutoCropArea(area, TAutoCropParameters{90, 1, 400, 6, 28, 0});
    EXPECT_GE(area.Width(), 290);
    EXPECT_TRUE(area.Left >= 0 && area.Top >= 0 && area.Right <= 300 && area.Bottom <= 200) << Text(area);
}

TEST(ImageViewCrop, RotationDragTurnsByTheMovedShareOfTheHeight) {
    const struct {
        int x, toY;
        double angle;
    } cases[] = {{300, 160, 22}, {20, 160, -22}, {300, 40, -22}};
    for (const auto& c : cases) {
        TVyxBGRAImageManipulation view;
        const TBGRABitmap picture = Gradient(320, 240);
        view.SetBitmap(&picture);
        view.SetRotateSelection(true);
        std::vector<double> angles;
        view.OnRotateChanges = [&](TVyxBGRAImageManipulation&, double a) { angles.push_back(a); };
        view.MouseDown(mbLeft, ssLeft, c.x, 100);
        EXPECT_EQ(view.Cursor(), crHandPoint);
        view.MouseMove(ssLeft, c.x, c.toY);
        EXPECT_EQ(angles, std::vector<double>{c.angle}) << c.x << " " << c.toY;
        view.MouseUp(mbLeft, 0, c.x, c.toY);
        EXPECT_EQ(view.Cursor(), crDefault);
    }
}

TEST(ImageViewCrop, PanModeAndOtherButtonsStartNoDrag) {
    TCropFixture f(300, 200);
    f.View.MouseDown(mbRight, ssRight, 10, 10);
    EXPECT_FALSE(f.View.Dragging());
    f.View.MouseDown(mbLeft, ssLeft | ssDouble, 10, 10);
    EXPECT_FALSE(f.View.Dragging());
    f.View.MouseDown(mbLeft, ssLeft, 400, 10); // outside the work rectangle
    EXPECT_FALSE(f.View.Dragging());
    f.View.ZoomMoveEnable = true;
    f.View.MouseDown(mbLeft, ssLeft, 10, 10);
    EXPECT_FALSE(f.View.Dragging());
    EXPECT_EQ(f.View.Cursor(), crSizeAll);
}

TEST(ImageViewCrop, MouseMoveHooksCanAskForARepaint) {
    TFakeHost host;
    TVyxBGRAImageManipulation view(&host);
    const TBGRABitmap picture = Gradient(320, 240);
    view.SetBitmap(&picture);
    std::vector<std::string> calls;
    view.AddMouseMoveHook([&](TVyxBGRAImageManipulation&, TShiftState, int x, int, bool& repaint) {
        calls.push_back("a" + std::to_string(x));
        repaint = true;
    });
    view.AddMouseMoveHook([&](TVyxBGRAImageManipulation&, TShiftState, int x, int, bool&) {
        calls.push_back("b" + std::to_string(x));
    });
    const int before = host.Invalidates;
    view.MouseMove(0, 7, 8);
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7"}));
    EXPECT_EQ(host.Invalidates, before + 1);
}

TEST(ImageViewCrop, TransposingSwapsTheSidesAtTheTopLeftCornerAndStaysInThePicture) {
    TCropFixture f(200, 100);
    f.View.SetCropArea(TRect{150, 20, 190, 40});
    f.View.TransposeCropArea();
    EXPECT_EQ(f.View.CropArea(), (TRect{150, 20, 170, 60}));
    f.View.SetCropArea(TRect{10, 60, 90, 80});
    f.View.TransposeCropArea();
    EXPECT_EQ(f.View.CropArea(), (TRect{10, 60, 30, 100})) << "clamped at the picture's bottom";
}
