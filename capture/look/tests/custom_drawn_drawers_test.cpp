#include "look/custom_drawn_buttons.h"
#include "look/custom_drawn_check_boxes.h"
#include "look/custom_drawn_extra2.h"
#include "look/custom_drawn_track_bars.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <memory>

namespace {

QImage Canvas(int width, int height, QColor fill = Qt::transparent) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

TCDDrawerExtra2& Extra2() {
    return *static_cast<TCDDrawerExtra2*>(GetDrawerForStyle(dsExtra2));
}

TEST(CustomDrawnDrawers, RegistryKnowsTheCommonAndTheProgramsStyle) {
    EXPECT_EQ(GetDrawerForStyle(dsDefault), GetDrawerForStyle(dsCommon));
    ASSERT_NE(GetDrawerForStyle(dsExtra2), nullptr);
    EXPECT_EQ(GetDrawerForStyle(dsExtra2)->GetDrawStyle(), dsExtra2);
    EXPECT_EQ(GetDrawerForStyle(dsWinXP), nullptr);
    EXPECT_EQ(Extra2().GetMeasures(TCDTRACKBAR_LEFT_SPACING), 0);
    EXPECT_EQ(Extra2().GetMeasures(TCDTRACKBAR_RIGHT_SPACING), 0);
    EXPECT_NE(GetDrawerForStyle(dsCommon)->GetMeasures(TCDTRACKBAR_LEFT_SPACING), 0);

    // A control of a style nobody registered paints with the common drawer.
    TCDCheckBox box;
    box.SetDrawStyle(dsWinXP);
    EXPECT_EQ(box.CurrentDrawer(), GetDrawerForStyle(dsCommon));
}

TEST(CustomDrawnDrawers, NoDrawerAtAllIsAnError) {
    UnregisterDrawer(dsCommon);
    try {
        TCDButton button;
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("[TCDControl.PrepareCurrentDrawer] No registered drawers"),
                  std::string::npos);
    }
    RegisterDrawer(std::make_unique<TCDDrawerCommon>(), dsCommon);
}

TEST(CustomDrawnDrawers, UnknownControlKindDrawsNothing) {
    QImage image = Canvas(30, 30, Qt::magenta);
    const QImage before = image;
    {
        QPainter canvas(&image);
        TCDControlStateEx stateEx;
        Extra2().DrawControl(canvas, TPoint{0, 0}, TSize{30, 30}, 8, csfEnabled, stateEx);
    }
    EXPECT_EQ(image, before);
}

TEST(CustomDrawnDrawers, EditCornerRadiusIsAtLeastOne) {
    auto paint = [](const char* radius) {
        QImage image = Canvas(60, 20);
        QPainter canvas(&image);
        TCDEditStateEx stateEx;
        stateEx.ParentRGBColor = 0xFFFFFF;
        stateEx.ExtraParams.SetLines({std::string("editbox.frame.roundx=") + radius,
                                      std::string("editbox.frame.roundy=") + radius,
                                      "editbox.frame.color=255"});
        Extra2().DrawEditBackground(canvas, TPoint{0, 0}, TSize{60, 20}, csfEnabled, stateEx);
        Extra2().DrawEditFrame(canvas, TPoint{0, 0}, TSize{60, 20}, csfEnabled, stateEx);
        return image;
    };
    EXPECT_EQ(paint("0"), paint("1"));
    EXPECT_NE(paint("0"), paint("7"));
}

TEST(CustomDrawnDrawers, PressedArrowFillTakesItsAlpha) {
    // A pixel inside the 18-pixel button, away from its border and its glyph.
    auto fillAlpha = [](const std::vector<std::string>& lines, TCDControlState state) {
        QImage image = Canvas(18, 18);
        {
            QPainter canvas(&image);
            TCDControlStateEx stateEx;
            stateEx.ExtraParams.SetLines(lines);
            Extra2().DrawArrowButton(canvas, TPoint{0, 0}, state, stateEx);
        }
        return qAlpha(image.pixel(3, 14));
    };
    const std::vector<std::string> base{"arrow.color=16711680", "button.border.color=255"};
    std::vector<std::string> transparent = base;
    transparent.push_back("arrow.color.alpha=0");
    EXPECT_EQ(fillAlpha(base, csfRightArrow), 255);
    EXPECT_EQ(fillAlpha(transparent, csfRightArrow | csfSunken), 0);
    EXPECT_NEAR(fillAlpha(base, csfRightArrow | csfSunken), 125, 1);
}

TEST(CustomDrawnDrawers, TrackBarSliderAndBarShareTheCentreLine) {
    QWidget parent;
    parent.setPalette(QPalette(Qt::white));
    TCDTrackBar bar(&parent);
    bar.SetDrawStyle(dsExtra2);
    bar.resize(120, 25);
    bar.SetParams(TNameValueList({"slider.size=10", "slider.color=16711680", "bar.size=8", "bar.color=255",
                                  "line.color=255", "editbox.visible=false", "arrows.visible=false"}));
    bar.SetMax(10);
    bar.SetPosition(5);
    const QImage image = bar.grab().toImage();
    // Rows holding the bar (red, in a column away from the slider) and the slider (blue).
    auto rows = [&](int x, auto test) {
        int first = -1;
        int last = -1;
        for (int y = 0; y < image.height(); ++y) {
            if (test(QColor(image.pixel(x, y)))) {
                first = first < 0 ? y : first;
                last = y;
            }
        }
        return std::make_pair(first, last);
    };
    const auto barRows = rows(15, [](QColor c) { return c.red() > 200 && c.blue() < 50; });
    int sliderLeft = -1;
    int sliderRight = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (QColor(image.pixel(x, 12)).blue() > 150) {
            sliderLeft = sliderLeft < 0 ? x : sliderLeft;
            sliderRight = x;
        }
    }
    const int sliderColumn = (sliderLeft + sliderRight) / 2;
    ASSERT_GE(sliderColumn, 0);
    const auto sliderRows = rows(sliderColumn, [](QColor c) { return c.blue() > 150 && c.red() < 100; });
    ASSERT_GE(barRows.first, 0);
    ASSERT_GE(sliderRows.first, 0);
    EXPECT_NEAR((barRows.first + barRows.second) / 2.0, 12, 0.5);
    EXPECT_NEAR((sliderRows.first + sliderRows.second) / 2.0, 12, 1.0);
}

TEST(CustomDrawnDrawers, RadioCircleRingAndColours) {
    QImage image = Canvas(12, 12);
    {
        QPainter canvas(&image);
        TCDControlStateEx stateEx;
        Extra2().DrawRadioButtonCircle(canvas, TPoint{0, 0}, TSize{12, 12}, csfEnabled | csfOff, stateEx);
    }
    EXPECT_EQ(image.pixel(4, 0), qRgb(0xEE, 0xDD, 0xDD));
    EXPECT_EQ(image.pixel(0, 5), qRgb(0xEE, 0xDD, 0xDD));
    EXPECT_EQ(qAlpha(image.pixel(5, 5)), 0); // the inside stays clear while off
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);

    // On: the inner ring, and a mark in the middle in the font colour, which shows on a dark panel.
    QImage on = Canvas(12, 12);
    {
        QPainter canvas(&on);
        TCDControlStateEx stateEx;
        stateEx.FontColor = 0xE0D0C0;
        Extra2().DrawRadioButtonCircle(canvas, TPoint{0, 0}, TSize{12, 12}, csfEnabled | csfOn, stateEx);
    }
    EXPECT_EQ(on.pixel(5, 1), qRgb(0x55, 0x66, 0x55));
    EXPECT_EQ(on.pixel(5, 5), qRgb(0xC0, 0xD0, 0xE0));
}

// A check box on a dark panel: a frame and a tick in the font colour round the panel's own colour.
TEST(CustomDrawnDrawers, CheckBoxSquareTakesThePanelAndFontColours) {
    QImage image = Canvas(60, 17);
    {
        QPainter canvas(&image);
        TCDControlStateEx stateEx;
        stateEx.ParentRGBColor = 0x202020;
        stateEx.FontColor = 0xE0D0C0;
        Extra2().DrawCheckBox(canvas, TPoint{0, 0}, TSize{60, 17}, csfEnabled | csfOn, stateEx);
    }
    EXPECT_EQ(image.pixel(0, 5), qRgb(0xC0, 0xD0, 0xE0)) << "the frame";
    EXPECT_EQ(image.pixel(1, 1), qRgb(0x20, 0x20, 0x20)) << "the inside";
    bool ticked = false;
    for (int y = 2; y < 11; ++y) {
        for (int x = 2; x < 11; ++x) {
            ticked = ticked || image.pixel(x, y) == qRgb(0xC0, 0xD0, 0xE0);
        }
    }
    EXPECT_TRUE(ticked);
}

} // namespace
