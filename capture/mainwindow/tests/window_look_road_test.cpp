// What the real main window looks like once its devices are there: enabled controls drawn as enabled,
// the lines that set the panels off the dark background, and the hints and captions it sets when shown.
#include "look/bgra_controls.h"
#include "look/theme_manager.h"
#include "mainwindow/camera_panel.h"
#include "mainwindow/tests/road_window.h"
#include "mainwindow/text_watermark_tool_panel.h"
#include "mainwindow/turntable_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>

namespace {

class WindowLookRoad : public RoadWindow {};

QColor ThemeQt(const char* key) {
    const TColor color = ThemeManager()->GetColor(key);
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

// A button the user can press is drawn in the theme's font colour, upright.
void ExpectDrawnEnabled(const TBCButton* button) {
    ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_EQ(button->StateNormal.FontEx.Color, ThemeManager()->GetColor("FONT_COLOR"))
        << button->objectName().toStdString();
    EXPECT_FALSE(button->StateNormal.FontEx.Italic) << button->objectName().toStdString();
}

TEST_F(WindowLookRoad, ControlsEnabledByTheDevicesAreDrawnEnabledAndTheSwatchHasItsBorder) {
    ASSERT_TRUE(StartWithAllDevices());
    TTurntablePanel& turntable = form->TurntablePanel();
    ASSERT_TRUE(WaitFor([&turntable] { return turntable.bcbPlatformCalibration->isEnabled(); }));
    ExpectDrawnEnabled(turntable.bcbPlatformCalibration);

    // The font colour starts black on a dark panel: its border line shows where it is.
    TTextWatermarkToolPanel& text = form->TextWatermarkPanel();
    const QImage swatch = text.pnlFontColor->grab().toImage();
    const QColor border = ThemeQt("BTN_GRADIENT1_END_COLOR");
    EXPECT_EQ(swatch.pixelColor(0, swatch.height() / 2), border);
    EXPECT_EQ(swatch.pixelColor(swatch.width() / 2, 0), border);
    EXPECT_EQ(swatch.pixelColor(swatch.width() / 2, swatch.height() / 2), QColor(Qt::black));
    EXPECT_EQ(text.btnRemoveWatermark->Caption().toStdString(), " X");
    EXPECT_EQ(text.btnRemoveWatermark->toolTip().toStdString(), "Remove Watermark");
}

TEST_F(WindowLookRoad, TheImageSizeHintNamesTheChosenSize) {
    StartWindow();
    ASSERT_TRUE(WaitForCameras(2));
    QComboBox* sizes = form->CameraPanel().cbImageSize;
    ASSERT_TRUE(WaitFor([sizes] { return !sizes->currentText().isEmpty(); }));
    const QPoint at = sizes->rect().center();
    QHelpEvent hint(QEvent::ToolTip, at, sizes->mapToGlobal(at));
    QApplication::sendEvent(sizes, &hint);
    EXPECT_EQ(QToolTip::text().toStdString(), ("Image size: " + sizes->currentText()).toStdString());
}

} // namespace
