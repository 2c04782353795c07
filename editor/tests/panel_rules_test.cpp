#include "editor/crop_panel.h"
#include "editor/flat_track_bar_drawer.h"
#include "editor/shadow_panel.h"
#include "editor/tessivar_tool_bar_form.h"
#include "editor/texture_panel.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

TEST(CropFields, LimitsFollowTheRatio) {
    TCropFieldLimits limits = CropFieldLimits(true, TPoint{16, 9}, 4000, 3000);
    EXPECT_EQ(limits.MaxWidth, 4000);
    EXPECT_EQ(limits.MaxHeight, 2250);
    EXPECT_EQ(limits.MinWidth, 10);
    EXPECT_EQ(limits.MinHeight, 5);
    limits = CropFieldLimits(true, TPoint{2, 3}, 4000, 3000);
    EXPECT_EQ(limits.MaxWidth, 2000);
    EXPECT_EQ(limits.MaxHeight, 3000);
    EXPECT_EQ(limits.MinHeight, 15);
    EXPECT_EQ(CropFieldLimits(true, TPoint{9, 16}, 100, 100).MinHeight, 17);
    limits = CropFieldLimits(false, TPoint{16, 9}, 640, 480);
    EXPECT_EQ(limits.MaxWidth, 640);
    EXPECT_EQ(limits.MaxHeight, 480);
}

TEST(ShadowPad, EdgesAndFineOffsets) {
    TShadowParameters parameters;
    ShadowOffsetFromPadPoint(parameters, true, 156, 0, 156, 156);
    EXPECT_EQ(parameters.OffsetPercentX, 500000);
    EXPECT_EQ(parameters.OffsetPercentY, -500000);
    ShadowOffsetFromPadPoint(parameters, false, 100, 60, 156, 156);
    EXPECT_EQ(parameters.OffsetX, 22);
    EXPECT_EQ(parameters.OffsetY, -18);
    EXPECT_EQ(parameters.OffsetPercentX, 500000) << "the coarse pair stays";
    EXPECT_EQ(ShadowPadPoint(parameters, true, 156, 156), (TPoint{156, 0}));
    EXPECT_EQ(ShadowPadPoint(parameters, false, 156, 156), (TPoint{100, 60}));
}

TEST(TexturePreview, TheTextureKeepsItsRatio) {
    EXPECT_EQ(TexturePreviewRect(300, 100, 154, 154), (TRect{0, 52, 154, 102}));
    EXPECT_EQ(TexturePreviewRect(100, 300, 154, 154), (TRect{52, 0, 102, 154}));
    EXPECT_EQ(TexturePreviewRect(50, 50, 154, 154), (TRect{0, 0, 154, 154}));
}

TEST(FlatTrackBar, ThumbPositions) {
    EXPECT_EQ(FlatTrackBarThumb(797, 15, false, 301, 0), (TRect{0, 0, 15, 15}));
    EXPECT_EQ(FlatTrackBarThumb(797, 15, false, 301, 300), (TRect{782, 0, 797, 15}));
    EXPECT_EQ(FlatTrackBarThumb(797, 15, false, 301, 150), (TRect{391, 0, 406, 15}));
    EXPECT_EQ(FlatTrackBarThumb(15, 625, true, 301, 0), (TRect{0, 610, 15, 625}));
    EXPECT_EQ(FlatTrackBarThumb(15, 625, true, 301, 300), (TRect{0, 0, 15, 15}));
    EXPECT_EQ(FlatTrackBarThumb(797, 15, false, 1, 0), (TRect{0, 0, 15, 15}));
    EXPECT_EQ(FlatTrackBarThumb(15, 625, true, 1, 0), (TRect{0, 610, 15, 625}));
    TCDDrawerExtra3 drawer;
    EXPECT_EQ(drawer.GetMeasures(TCDTRACKBAR_LEFT_SPACING), 9);
    EXPECT_EQ(drawer.GetDrawStyle(), dsExtra3);
}

TEST(TessivarAccount, TextsAndWarnings) {
    TTessivarAccountInfo account;
    account.DaysLeft = 0;
    account.PhotosLimit = 100;
    account.PhotosUsed = 95;
    TTessivarAccountTexts texts = TessivarAccountTexts(account);
    EXPECT_EQ(texts.Status, "Disconnected");
    EXPECT_FALSE(texts.Connected);

    account.DaysLeft = 29.5;
    account.PhotosUsed = 90;
    account.PresentationsLimit = 2000000000;
    account.PresentationsUsed = 3;
    texts = TessivarAccountTexts(account);
    EXPECT_EQ(texts.Status, "Connected");
    EXPECT_EQ(texts.Warnings, "Your account will soon expire!\n\nPhotos limit is almost reached!\n\n");
    EXPECT_EQ(texts.Presentations, "3 / no limit");
    EXPECT_EQ(texts.Photos, "90 / 100");

    account.DaysLeft = 30;
    account.PhotosUsed = 89;
    EXPECT_EQ(TessivarAccountTexts(account).Warnings, "");
    account.PhotosUsed = 101;
    EXPECT_EQ(TessivarAccountTexts(account).Warnings, "") << "used above the limit";
    account.DaysLeft = 7000;
    EXPECT_EQ(TessivarAccountTexts(account).ValidTo, "unlimited");
}

} // namespace
