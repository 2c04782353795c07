// What the real main window looks like once its devices are there: enabled controls drawn as enabled,
// the lines that set the panels off the dark background, and the hints and captions it sets when shown.
#include "look/bgra_controls.h"
#include "look/testing/look_check.h"
#include "look/theme_manager.h"
#include "mainwindow/application_settings_form.h"
#include "mainwindow/camera_panel.h"
#include "mainwindow/main_actions.h"
#include "mainwindow/presets_panel.h"
#include "mainwindow/tool_image.h"
#include "mainwindow/tool_switcher.h"
#include "programs/preset_export.h"
#include "programs/ui/preset_dialog_forms.h"
#include "mainwindow/tests/road_window.h"
#include "mainwindow/text_watermark_tool_panel.h"
#include "mainwindow/turntable_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>

#include <algorithm>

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

// The states a user meets after some work, looked at for texts their control cuts: the strip with its
// tiles, the quick bar rebuilt after an import, the import window's rows, each settings page and the crop
// tool open.
TEST_F(WindowLookRoad, NoTextIsCutInTheStatesAUserMeetsAfterSomeWork) {
    StartWindow();
    ASSERT_TRUE(WaitForCameras(2));
    SelectCamera(CameraPort("Mock"));
    for (int shot = 0; shot < 3; ++shot) {
        ASSERT_TRUE(TakePicture());
    }
    Pause(500);
    TLookCheck look;
    look.Visit(form.get(), "main-window-with-tiles");

    // The shipped presets exported and imported again: the rows of the import window, the rebuilt bar.
    const std::string file = (home.Path() / "shipped.pex").string();
    TPresetsPanel& presets = form->Presets();
    const auto runGroupCommand = [&](const QString& text) {
        presets.pmPresetGroupPopup();
        const QList<QAction*> actions = presets.GroupMenu()->actions();
        const auto found = std::find_if(actions.begin(), actions.end(),
                                        [&](QAction* action) { return action->text() == text; });
        ASSERT_NE(found, actions.end()) << text.toStdString();
        (*found)->trigger();
    };
    AnswerModal<TPresetsImportExportForm>([file](TPresetsImportExportForm& window) {
        window.Logic().SaveDialog = [file](const TPresetsFileDialog&) { return file; };
        window.chbAll->click();
        window.btnExport->click();
        window.btnClose->click();
    });
    ASSERT_NO_FATAL_FAILURE(runGroupCommand("Presets Export"));
    AnswerModal<TPresetsImportExportForm>([file, &look](TPresetsImportExportForm& window) {
        window.Logic().OpenDialog = [file](const TPresetsFileDialog&) { return file; };
        window.btnSelectFile->click();
        look.Visit(&window, "presets-import-rows");
        window.btnImport->click();
        window.btnClose->click();
    });
    ASSERT_NO_FATAL_FAILURE(runGroupCommand("Presets Import"));
    QCoreApplication::processEvents();
    look.Visit(form.get(), "main-window-rebuilt-quick-bar");

    // Each page of the settings form.
    AnswerModal<TApplicationSettingsForm>([&look](TApplicationSettingsForm& settings) {
        for (QWidget* page : {settings.pnlGeneral, settings.pnlScrouts, settings.pnlTag, settings.pnlCamera,
                              settings.pnlAdvanced}) {
            settings.ShowPage(page);
            look.Visit(&settings, "settings-" + page->objectName().toStdString());
        }
        settings.reject();
    });
    form->Actions().Execute("actOpenSettings");

    TToolSwitcher& tools = form->Tools();
    tools.ActivateTool(tools.FindTool("imgCropTool")->Icon, false);
    Pause(300);
    look.Visit(form.get(), "main-window-crop-tool");

    EXPECT_TRUE(look.CutTexts.empty()) << "Texts cut by their control:\n" << look.CutTextReport();
}

} // namespace
