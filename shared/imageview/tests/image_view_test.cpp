#include "core/common_exceptions.h"
#include "core/translations.h"
#include "imageview/tests/image_view_fixture.h"
#include "imageview/undo_redo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The control's bounds as left, top, width, height.
std::string Bounds(const TVyxBGRAImageManipulation& view) {
    return Text(TRect{view.Left(), view.Top(), view.Width(), view.Height()});
}

} // namespace

TEST(ImageView, StartsWithItsDefaults) {
    TVyxBGRAImageManipulation view;
    EXPECT_EQ(view.AnchorSize(), 11);
    EXPECT_EQ(view.BorderSize(), 0);
    EXPECT_EQ(view.MinWidth(), 0);
    EXPECT_EQ(view.MinHeight(), 0);
    EXPECT_EQ(view.AspectRatio(), "3:2");
    EXPECT_TRUE(view.KeepAspectRatio());
    EXPECT_TRUE(view.Empty());
    EXPECT_TRUE(view.ApplyImageOperationsOnLiveView());
    EXPECT_EQ(view.VirtualScreen().Width(), 320);
    EXPECT_EQ(view.VirtualScreen().Height(), 240);
    EXPECT_EQ(view.ShadowParameters().Magnification, 10000);
    EXPECT_EQ(view.TextureParameters().BackgroundColor, BGRAWhite);
    EXPECT_EQ(view.ReflectionParameters().Intensity, 1.0);
    EXPECT_EQ(view.ImageInfo().CurrentX, 72);
}

TEST(ImageView, AnchorAndBorderSizesAreChecked) {
    TVyxBGRAImageManipulation view;
    view.SetAnchorSize(11); // the current value: nothing happens
    const struct {
        int anchor;
        const char* message;
    } anchors[] = {
        {4, "Anchor size is invalid. 4 is not an odd number."},
        {1, "Anchor size is too small. 1 is not within the valid range of 3..9"},
        {13, "Anchor size is too large. 13 is not within the valid range of 3..9"},
    };
    for (const auto& c : anchors) {
        try {
            view.SetAnchorSize(std::uint8_t(c.anchor));
            ADD_FAILURE() << c.anchor;
        } catch (const std::exception& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        EXPECT_EQ(view.AnchorSize(), 11);
    }
    EXPECT_THROW(view.SetAnchorSize(4), EInvalidArgument);
    EXPECT_THROW(view.SetAnchorSize(1), ERangeError);
    view.SetAnchorSize(7);
    EXPECT_EQ(view.AnchorSize(), 7);

    view.SetBorderSize(0); // the value Create sets: equal, so nothing happens
    try {
        view.SetBorderSize(1);
        ADD_FAILURE();
    } catch (const ERangeError& error) {
        EXPECT_STREQ(error.what(), "Border size is too small. 1 is not within the valid range of 2..10");
    }
    EXPECT_THROW(view.SetBorderSize(11), ERangeError);
    view.SetBorderSize(4);
    EXPECT_EQ(view.BorderSize(), 4);
    EXPECT_EQ(Text(view.GetWorkRect()), "4,4,316,236");
    EXPECT_THROW(view.SetBorderSize(0), ERangeError);
}

TEST(ImageView, IgnoresTheSameBitmapNullAndTransparentPictures) {
    TVyxBGRAImageManipulation view;
    int events = 0;
    view.OnSetBitmap = [&](TVyxBGRAImageManipulation&, bool) { ++events; };
    view.SetBitmap(nullptr);
    const TBGRABitmap transparent(40, 30);
    view.SetBitmap(&transparent);
    const TBGRABitmap noSide(0, 30, BGRAWhite);
    view.SetBitmap(&noSide);
    EXPECT_EQ(events, 0);
    const TBGRABitmap picture = Gradient(60, 40);
    view.SetBitmap(&picture);
    EXPECT_EQ(events, 1);
    view.SetBitmap(&view.Bitmap);
    EXPECT_EQ(events, 1);
}

TEST(ImageView, SettingAPictureAnnouncesItInOrder) {
    TVyxBGRAImageManipulation view;
    std::vector<std::string> events;
    view.OnImageResize = [&](TVyxBGRAImageManipulation&, TPrecisionRatio r) {
        events.push_back("resize " + std::to_string(r.Width) + " " + std::to_string(r.Height));
    };
    view.OnSetBitmap = [&](TVyxBGRAImageManipulation&, bool live) {
        events.push_back(live ? "live" : "set");
    };
    view.OnCropAreaChanges = [&](TVyxBGRAImageManipulation& v, TRect area, TCropAreaChangeType type) {
        events.push_back("crop " + Text(area) + " " + std::to_string(type));
        // Re-entry from a handler is ignored.
        const TBGRABitmap other = Gradient(10, 10);
        v.SetBitmap(&other);
    };
    const TBGRABitmap picture = Gradient(640, 480);
    view.SetBitmap(&picture);
    EXPECT_EQ(events, (std::vector<std::string>{"resize 0.000000 0.000000", "set", "crop 0,0,640,480 2"}));
    EXPECT_EQ(view.Bitmap.Width(), 640);
    EXPECT_EQ(Text(TRect{0, 0, view.ResampledBitmap.Width(), view.ResampledBitmap.Height()}), "0,0,320,240");
    EXPECT_EQ(Text(view.CropArea()), "0,0,320,240");
    EXPECT_EQ(Text(view.ZoomRect()), "0,0,640,480");
}

TEST(ImageView, ASecondPictureKeepsTheFullPictureUntilItIsCleared) {
    TVyxBGRAImageManipulation view;
    const TBGRABitmap first = Gradient(64, 48), second = Gradient(32, 24);
    view.SetBitmap(&first);
    view.SetBitmap(&second);
    EXPECT_EQ(view.Bitmap, second);
    EXPECT_EQ(view.FullPicture, first);
    EXPECT_EQ(Text(view.ZoomRect()), "0,0,64,48");
    view.ClearOriginalBitmap();
    view.SetBitmap(&first);
    view.SetBitmap(&second);
    view.ClearOriginalBitmap();
    view.SetBitmap(&second);
    EXPECT_EQ(view.FullPicture, second);
    EXPECT_EQ(Text(view.ZoomRect()), "0,0,32,24");
}

TEST(ImageView, LaysItselfOutInItsParent) {
    // Landscape fills the width and is centred vertically; portrait fills the height.
    const struct {
        int width, height;
        const char* bounds;
    } cases[] = {{400, 300, "0,50,800,600"}, {300, 400, "137,0,525,700"}};
    for (const auto& c : cases) {
        TViewFixture f(800, 700);
        f.Show(Gradient(c.width, c.height));
        EXPECT_EQ(Bounds(f.View), c.bounds) << c.width;
        // The screen follows the new size and the picture is fitted into it.
        EXPECT_EQ(f.View.VirtualScreen().Width(), f.View.Width());
        EXPECT_EQ(f.View.ResampledBitmap.Height(), f.View.Height());
    }
}

TEST(ImageView, KeepsItsBoundsForChangesOfTwoPixels) {
    const struct {
        int left, top, width, height;
        bool moves;
    } cases[] = {{2, 52, 798, 602, false},
                 {-2, 48, 802, 598, false},
                 {3, 50, 800, 600, true},
                 {0, 50, 800, 597, true}};
    for (const auto& c : cases) {
        TViewFixture f(800, 700);
        f.View.SetBounds(c.left, c.top, c.width, c.height);
        f.Show(Gradient(400, 300));
        EXPECT_EQ(Bounds(f.View) == "0,50,800,600", c.moves) << c.left << " " << c.height;
    }
    TViewFixture none;
    none.Host.HasParent = false;
    none.Show(Gradient(400, 300));
    EXPECT_EQ(Bounds(none.View), "0,0,320,240");
}

TEST(ImageView, ReportsTheTrueRatioWhenResized) {
    TViewFixture f(800, 700);
    std::vector<TPrecisionRatio> ratios;
    f.View.OnImageResize = [&](TVyxBGRAImageManipulation&, TPrecisionRatio r) { ratios.push_back(r); };
    f.Show(Gradient(400, 300));
    ASSERT_FALSE(ratios.empty());
    EXPECT_EQ(ratios.back().Width, 0);
    ratios.clear();
    // The parent shrinks to half; its owner lays the view out again.
    f.Host.ParentWidth = 400;
    f.Host.ParentHeight = 350;
    f.View.AdjustBoundsToImage();
    EXPECT_EQ(Bounds(f.View), "0,25,400,300");
    ASSERT_EQ(ratios.size(), 1u);
    EXPECT_DOUBLE_EQ(ratios[0].Width, 0.5);
    EXPECT_DOUBLE_EQ(ratios[0].Height, 0.5);
    EXPECT_EQ(f.View.ResampledBitmap.Width(), 400);
    EXPECT_DOUBLE_EQ(f.View.GetSizeRatio().Width, 1.0);
}

TEST(ImageView, MapsDisplayPointsToPicturePixelsThroughTheZoom) {
    TViewFixture f(800, 600);
    f.Show(Gradient(1000, 750));
    ASSERT_EQ(Bounds(f.View), "0,0,800,600");
    EXPECT_EQ(f.View.ViewToBitmapPoint(TPoint{400, 300}), (TPoint{500, 375}));
    f.View.Zoom(ztPercent, "160", -1, -1);
    f.View.MoveZoomArea(TPoint{100, 50}, true);
    const TRect z = f.View.ZoomRect();
    ASSERT_EQ(z.Left, 100);
    ASSERT_EQ(z.Top, 50);
    // The display point of the full picture's pixel (350, 237), mapped back.
    const double k = 1000.0 / 800;
    const TPoint display{int((350 - z.Left) * 1000.0 / z.Width() / k),
                         int((237 - z.Top) * 750.0 / z.Height() / k)};
    const TPoint back = f.View.BitmapToOriginalPoint(f.View.ViewToBitmapPoint(display));
    EXPECT_LE(std::abs(back.x - 350), 1);
    EXPECT_LE(std::abs(back.y - 237), 1);

    TVyxBGRAImageManipulation empty;
    EXPECT_EQ(empty.ViewToBitmapPoint(TPoint{5, 5}), (TPoint{-1, -1}));
}

TEST(ImageView, ReloadsTheHistorysPictureAndKeepsTheZoomUnlessTheSizeChanged) {
    TViewFixture f(800, 600);
    TUndoRedo history(false, -1);
    history.AddOriginalBitmap(Gradient(1000, 750));
    f.View.SetUndoRedo(&history);
    f.Show(*history.CurrentBitmap);
    f.View.Zoom(ztZoomIn, "", -1, -1);
    const TRect zoomed = f.View.ZoomRect();
    history.AddRotate(0, 0, 0, 0, 0, true);
    f.View.ReloadFromUndoRedo();
    EXPECT_EQ(f.View.ZoomRect(), zoomed);
    EXPECT_EQ(f.View.Bitmap.Width(), zoomed.Width());

    history.AddCrop(TRect{0, 0, 500, 375}, false, true);
    history.Undo(); // the crop waits in the redo list: the picture changed size
    f.View.ReloadFromUndoRedo();
    EXPECT_EQ(Text(f.View.ZoomRect()), "0,0,1000,750");
}

TEST(ImageView, RotatesTheShownPictureOrOnlyTheFullPicture) {
    TVyxBGRAImageManipulation view;
    const TBGRABitmap picture = Gradient(60, 40);
    view.SetBitmap(&picture);
    std::vector<double> angles;
    view.OnRotateChanges = [&](TVyxBGRAImageManipulation&, double angle) { angles.push_back(angle); };
    view.SetRotation(90);
    view.SetRotation(90);
    EXPECT_EQ(angles, std::vector<double>{90});
    view.RotateImage(true);
    EXPECT_EQ(view.FullPicture.Width(), 40);
    EXPECT_EQ(view.Bitmap.Width(), 60);
    view.RotateImage(false);
    EXPECT_EQ(view.Bitmap.Width(), 40);
    EXPECT_EQ(view.FullPicture, view.Bitmap);
}

TEST(ImageView, KeepsTheResolutionPairAndTheCameraSize) {
    TVyxImageInfo info;
    info.SetResolution(TPoint{300, 0});
    EXPECT_EQ(info.CurrentX, 300);
    EXPECT_EQ(info.CurrentY, 72);
    EXPECT_EQ(info.PreviousX, 72);
    info.SetResolution(TPoint{300, 72}); // the current pair: nothing changes
    EXPECT_EQ(info.PreviousX, 72);

    TCameraImageDimension dimension;
    int changes = 0;
    dimension.OnChange = [&](TCameraImageDimension&) { ++changes; };
    EXPECT_FALSE(dimension.IsSet());
    try {
        dimension.GetWidth();
        ADD_FAILURE();
    } catch (const TCameraImageDimensionException& error) {
        EXPECT_STREQ(error.what(), "Camera Image Dimension is not set.");
    }
    dimension.SetDimension(0, 400); // the sum counts: set
    EXPECT_TRUE(dimension.IsSet());
    dimension.SetDimension(0, 400);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(dimension.GetHeight(), 400);
}

TEST(ImageView, ItsMessagesFollowTheLanguage) {
    const std::filesystem::path po = std::filesystem::temp_directory_path() / "kv_imageview_messages.pl.po";
    std::ofstream(po, std::ios::binary)
        << "#: vyxbgraimagemanipulation.sanchorsizeisnotodd\n"
           "msgid \"Anchor size is invalid. %d is not an odd number.\"\n"
           "msgstr \"Rozmiar %d nie jest nieparzysty.\"\n"
           "#: vyxbgraimagemanipulation.scameradimensionnotset\n"
           "msgid \"Camera Image Dimension is not set.\"\n"
           "msgstr \"Brak rozmiaru zdjęcia kamery.\"\n";
    ASSERT_TRUE(TranslateUnitResourceStrings("vyxbgraimagemanipulation", po.string()));
    TVyxBGRAImageManipulation view;
    try {
        view.SetAnchorSize(6);
        ADD_FAILURE();
    } catch (const EInvalidArgument& error) {
        EXPECT_STREQ(error.what(), "Rozmiar 6 nie jest nieparzysty.");
    }
    try {
        view.GetCameraImageDimension().GetWidth();
        ADD_FAILURE();
    } catch (const TCameraImageDimensionException& error) {
        EXPECT_STREQ(error.what(), "Brak rozmiaru zdjęcia kamery.");
    }
    FinalizeTranslations();
    std::filesystem::remove(po);
    EXPECT_EQ(sAnchorSizeIsNotOdd.Text(), "Anchor size is invalid. %d is not an odd number.");
}
