#include "imageview/tests/image_view_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A 1000 x 750 picture in an 800 x 600 control (aspect 4:3) that records the zoom rectangles.
struct TZoomFixture {
    TZoomFixture() {
        View.SetBounds(0, 0, 800, 600);
        Picture = Gradient(1000, 750);
        View.SetBitmap(&Picture);
        View.OnImageZoom = [this](TVyxBGRAImageManipulation&, TRect zoom) { Zooms.push_back(Text(zoom)); };
    }
    TBGRABitmap Picture;
    TVyxBGRAImageManipulation View;
    std::vector<std::string> Zooms;
};

int Brightness(TBGRAPixel p) {
    return p.red + p.green + p.blue;
}

} // namespace

TEST(ImageViewZoom, StepsInAndOutAndShowsTheZoomedPart) {
    TZoomFixture f;
    f.View.Zoom(ztZoomIn, "", -1, -1);
    f.View.Zoom(ztZoomIn, "", -1, -1);
    EXPECT_EQ(f.Zooms, (std::vector<std::string>{"100,75,900,675", "180,135,820,615"}));
    EXPECT_EQ(f.View.Bitmap, f.Picture.GetPart(TRect{180, 135, 820, 615}));
    EXPECT_EQ(f.View.ResampledBitmap.Width(), 800);
    EXPECT_EQ(f.View.GetZoomPercent(), 125);
    EXPECT_DOUBLE_EQ(f.View.GetZoomRatio().Width, 1000.0 / 640);

    TZoomFixture out;
    out.View.Zoom(ztZoomOut, "", -1, -1);
    EXPECT_EQ(out.Zooms, std::vector<std::string>{"0,0,1000,750"});
}

TEST(ImageViewZoom, PercentTexts) {
    const struct {
        const char* text;
        const char* zoom;
    } cases[] = {{"", "100,75,900,675"},
                 {"150%", "233,175,767,575"},
                 {"0", "100,75,900,675"},
                 {"200", "300,225,700,525"},
                 {"wInDoW", "0,0,1000,750"}};
    for (const auto& c : cases) {
        TZoomFixture f;
        f.View.Zoom(ztPercent, c.text, -1, -1);
        EXPECT_EQ(f.Zooms, std::vector<std::string>{c.zoom}) << c.text;
    }
    TZoomFixture f;
    f.View.Zoom(ztPercent, "200", -1, -1);
    EXPECT_EQ(f.View.GetZoomPercent(), 200);
    EXPECT_THROW(f.View.Zoom(ztPercent, "abc", -1, -1), EConvertError);
    EXPECT_EQ(Text(f.View.ZoomRect()), "300,225,700,525");
}

TEST(ImageViewZoom, ZoomsAboutThePointedPixel) {
    TZoomFixture f;
    // The display point of the full picture's pixel (200, 150) becomes the centre.
    f.View.Zoom(ztPercent, "200", 160, 120);
    EXPECT_EQ(f.Zooms, std::vector<std::string>{"0,0,400,300"}); // pushed back inside the picture
    TZoomFixture g;
    g.View.Zoom(ztPercent, "400", 400, 240);
    EXPECT_EQ(g.Zooms, std::vector<std::string>{"400,225,600,375"});
}

TEST(ImageViewZoom, PansWithinThePicture) {
    TZoomFixture f;
    f.View.Zoom(ztPercent, "200", -1, -1);
    f.View.MoveZoomArea(TPoint{50, -20}, false);
    EXPECT_EQ(f.Zooms.back(), "250,245,650,545");
    f.View.MoveZoomArea(TPoint{0, 0}, true);
    f.View.MoveZoomArea(TPoint{50, 0}, false); // at the left edge: stays
    EXPECT_EQ(f.Zooms.back(), "0,0,400,300");
    EXPECT_EQ(f.View.Bitmap, f.Picture.GetPart(TRect{0, 0, 400, 300}));
    f.View.ResetZoom();
    EXPECT_EQ(f.Zooms.back(), "0,0,1000,750");
    EXPECT_EQ(f.View.Bitmap, f.Picture);
}

TEST(ImageViewZoom, AlternativePictureIsShownOnce) {
    TZoomFixture f;
    f.View.AlternativeBitmap = TBGRABitmap(1000, 750, BGRA(9, 9, 9));
    f.View.Zoom(ztPercent, "200", -1, -1);
    EXPECT_EQ(f.View.Bitmap.GetPixel(0, 0), BGRA(9, 9, 9));
    EXPECT_TRUE(TVyxBGRAImageManipulation::IsEmptyBitmap(f.View.AlternativeBitmap));
    f.View.MoveZoomArea(TPoint{10, 10}, false);
    EXPECT_EQ(f.View.Bitmap.GetPixel(0, 0), f.Picture.GetPixel(290, 215));
}

TEST(ImageViewZoom, ZoomRatioWithoutAPictureIsOne) {
    TVyxBGRAImageManipulation view;
    EXPECT_DOUBLE_EQ(view.GetZoomRatio().Width, 1.0);
    view.Zoom(ztZoomIn, "", -1, -1); // no picture: nothing happens
    EXPECT_EQ(Text(view.ZoomRect()), "0,0,0,0");
}

TEST(ImageViewPaint, ShadesOutsideTheCropAreaAndFramesIt) {
    TVyxBGRAImageManipulation view;
    view.SetBounds(0, 0, 300, 200);
    const TBGRABitmap picture(300, 200, BGRA(200, 200, 200));
    view.SetBitmap(&picture);
    view.SetCropSelection(true);
    view.AssignCropArea(TRect{50, 50, 250, 150});
    view.Render();
    const TBGRABitmap& screen = view.VirtualScreen();
    EXPECT_EQ(screen.GetPixel(100, 100), BGRA(200, 200, 200));     // inside, untouched
    EXPECT_LT(Brightness(screen.GetPixel(10, 100)), 3 * 120);      // shaded
    EXPECT_NE(screen.GetPixel(120, 50), screen.GetPixel(121, 50)); // dashed frame: two colours
    EXPECT_EQ(screen.GetPixel(45, 45), BGRA(0, 0, 0));             // top-left anchor box border
    // A point area becomes the whole fitted picture.
    view.AssignCropArea(TRect{7, 7, 7, 7});
    view.Render();
    EXPECT_EQ(Text(view.CropArea()), "0,0,300,200");
}

TEST(ImageViewPaint, HighlightsTheBottomMiddleAnchorOnlyWhileDraggingFromTheTop) {
    for (const bool moved : {false, true}) {
        TVyxBGRAImageManipulation view;
        view.SetBounds(0, 0, 300, 200);
        const TBGRABitmap picture(300, 200, BGRA(40, 40, 40));
        view.SetBitmap(&picture);
        view.SetCropSelection(true);
        view.AssignCropArea(TRect{50, 50, 250, 150});
        view.MouseMove(0, 150, 50);
        ASSERT_EQ(view.ActiveAnchor(), 1);
        view.MouseDown(mbLeft, ssLeft, 150, 50);
        if (moved)
            view.MouseMove(ssLeft, 150, 52); // the top follows the mouse
        else
            view.Render();
        const TRect area = view.CropArea();
        const int midX = area.Left + (area.Right - area.Left) / 2;
        const TBGRAPixel box = view.VirtualScreen().GetPixel(midX + 2, area.Bottom - 1 + 2);
        EXPECT_EQ(box == BGRA(255, 255, 0), !moved);
    }
}

TEST(ImageViewPaint, RenderHooksDrawForOneCompositionOnly) {
    TVyxBGRAImageManipulation view;
    const TBGRABitmap picture(320, 240, BGRA(10, 20, 30));
    view.SetBitmap(&picture);
    std::vector<bool> buttons;
    view.AddRenderHook([&](TVyxBGRAImageManipulation&, TBGRABitmap& bitmap, bool leftDown) {
        bitmap.SetPixel(5, 5, BGRA(255, 0, 0));
        buttons.push_back(leftDown);
    });
    view.MouseDown(mbLeft, ssLeft, 100, 100);
    view.Render();
    EXPECT_EQ(view.VirtualScreen().GetPixel(5, 5), BGRA(255, 0, 0));
    EXPECT_EQ(view.ResampledBitmap.GetPixel(5, 5), BGRA(10, 20, 30));
    EXPECT_TRUE(buttons.back());
}

TEST(ImageViewPaint, BackgroundCheckersAndBorder) {
    TVyxBGRAImageManipulation view;
    view.SetBackgroundCheckers(true);
    EXPECT_EQ(view.BackgroundBitmap.GetPixel(0, 0), BGRA(220, 220, 220));
    EXPECT_EQ(view.BackgroundBitmap.GetPixel(8, 0), BGRA(255, 255, 255));
    view.SetBackgroundCheckers(false);
    EXPECT_EQ(view.BackgroundBitmap.GetPixel(0, 0), view.Color);
    view.SetBackgroundCheckers(true);
    view.SetBorderSize(5);
    const TBGRAPixel ring = view.BackgroundBitmap.GetPixel(1, 100); // the gradient ring
    EXPECT_TRUE(ring.red > 0xCD && ring.red < 0xF5) << int(ring.red);
    EXPECT_EQ(view.BackgroundBitmap.GetPixel(3, 100), BGRA(255, 255, 255)); // outer light frame
    EXPECT_EQ(view.BackgroundBitmap.GetPixel(4, 100), BGRA(227, 227, 227)); // inner light frame
    EXPECT_EQ(view.BackgroundBitmap.GetPixel(5, 5), BGRA(220, 220, 220));   // checkers inside
}

TEST(ImageViewPaint, BrushOutlineAndColourPickerBox) {
    TVyxBGRAImageManipulation view;
    const TBGRABitmap picture(320, 240, BGRA(100, 100, 100));
    view.SetBitmap(&picture);
    view.BrushShapeSize = 40;
    view.ShowBrushPreview(true); // once, at the control's centre
    const TBGRABitmap& screen = view.VirtualScreen();
    EXPECT_NE(screen.GetPixel(160 + 20, 120), BGRA(100, 100, 100));
    EXPECT_EQ(screen.GetPixel(160, 120), BGRA(100, 100, 100));
    view.Render();
    EXPECT_EQ(screen.GetPixel(160 + 20, 120), BGRA(100, 100, 100));

    // The picker's box stands at the brush centre, here near the corner: it goes left and up.
    view.BrushShape = true;
    view.MouseEnter();
    view.MouseMove(0, 300, 230);
    view.BrushShape = false;
    view.ColorPicker = true;
    view.MouseMove(0, 300, 230);
    EXPECT_EQ(view.Cursor(), view.ColorPickerCursor);
    const TBGRAPixel fill = screen.GetPixel(280, 205);
    EXPECT_GT(fill.blue, 200);
    EXPECT_EQ(screen.GetPixel(280, 225), BGRA(100, 100, 100));
    view.MouseLeave();
    EXPECT_EQ(screen.GetPixel(280, 205), BGRA(100, 100, 100));
}

TEST(ImageViewPaint, ShadowPreviewUsesItsCacheUntilMarkedDirty) {
    TVyxBGRAImageManipulation view;
    TBGRABitmap picture(320, 240);
    picture.FillRect(TRect{100, 80, 200, 160}, BGRA(0, 0, 255));
    view.SetBitmap(&picture);
    TShadowParameters shadow;
    shadow.OffsetX = 30;
    shadow.Opacity = 255;
    shadow.Radius = 0;
    view.SetShadowParameters(shadow);
    view.SetShadowSelection(true);
    const TBGRAPixel atShadow = view.VirtualScreen().GetPixel(215, 120);
    EXPECT_NE(atShadow, view.BackgroundBitmap.GetPixel(215, 120));
    view.ShadowCacheDirty = false;
    shadow.Color = BGRA(255, 0, 0);
    view.SetShadowParameters(shadow);
    EXPECT_EQ(view.VirtualScreen().GetPixel(215, 120), atShadow); // the cached shadow is placed again
    view.ShadowCacheDirty = true;
    view.RenderAndRepaint();
    EXPECT_NE(view.VirtualScreen().GetPixel(215, 120), atShadow);
}
