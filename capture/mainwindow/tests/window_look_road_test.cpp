// What the real main window looks like once its devices are there: enabled controls drawn as enabled,
// the lines that set the panels off the dark background, and the hints and captions it sets when shown.
#include "core/ui_model.h"
#include "imageview/image_view.h"
#include "look/bgra_controls.h"
#include "look/theme_manager.h"
#include "mainwindow/application_settings_form.h"
#include "mainwindow/live_view_overlays.h"
#include "mainwindow/main_actions.h"
#include "mainwindow/main_window_settings.h"
#include "mainwindow/presets_panel.h"
#include "mainwindow/tool_image.h"
#include "mainwindow/tool_switcher.h"
#include "mainwindow/camera_panel.h"
#include "mainwindow/tests/road_window.h"
#include "mainwindow/text_watermark_tool_panel.h"
#include "mainwindow/turntable_panel.h"
#include "programs/preset_export.h"
#include "programs/ui/preset_dialog_forms.h"

#include "look/testing/look_check.h"
#include <gtest/gtest.h>
#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTreeWidget>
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

// The settings form from the menu: the sliders show their values, the open page's button stays down, and
// the shortcut grid's columns hold their texts whole.
TEST_F(WindowLookRoad, TheSettingsFormShowsItsSlidersValuesItsOpenPageAndWholeShortcuts) {
    StartWindow();
    bool answered = false;
    AnswerModal<TApplicationSettingsForm>([&answered](TApplicationSettingsForm& settings) {
        answered = true;
        auto value = [&settings](const char* name) {
            const QLabel* label = settings.findChild<QLabel*>(name);
            return label ? label->text().toStdString() : std::string("(none)");
        };
        EXPECT_EQ(value("sbJPGCompressionQualityValue"),
                  std::to_string(settings.sbJPGCompressionQuality->value()));
        settings._tbLiveViewSpeed->setValue(-250);
        EXPECT_EQ(value("_tbLiveViewSpeedValue"), "250 ms");

        auto* general = settings.findChild<QPushButton*>("btnSettingsGeneral");
        auto* shortcuts = settings.findChild<QPushButton*>("btnSettingsShortcuts");
        ASSERT_TRUE(general && shortcuts);
        EXPECT_TRUE(general->isChecked());
        shortcuts->click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(shortcuts->isChecked());
        EXPECT_FALSE(general->isChecked());

        QTreeWidget* grid = settings.lvShortcuts;
        ASSERT_GT(grid->topLevelItemCount(), 10);
        const QFontMetrics metrics(grid->font());
        int columns = 0;
        for (int column = 0; column < grid->columnCount(); ++column) {
            columns += grid->columnWidth(column);
            for (int row = 0; row < grid->topLevelItemCount(); ++row) {
                const QString text = grid->topLevelItem(row)->text(column);
                EXPECT_LE(metrics.horizontalAdvance(text), grid->columnWidth(column)) << text.toStdString();
            }
        }
        EXPECT_LE(columns, grid->viewport()->width()) << "the last column is not cut by the grid's edge";
        settings.btnCancelClick();
    });
    form->Actions().Execute("actOpenSettings");
    EXPECT_TRUE(answered);
}

// The information page opened while the live view runs lies over the picture and its buttons, also after
// the next frames are painted.
TEST_F(WindowLookRoad, TheInformationPageCoversTheLiveViewButtons) {
    StartWindow();
    ASSERT_TRUE(WaitForCameras(2));
    TToolImage* focus = form->Overlays().imgFocusOverlay;
    QWidget* view = form->findChild<QWidget*>("VyxImageManipulation");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(WaitFor([focus, view] { return focus->isVisible() && view->isVisible(); }));
    form->Tools().ActivateTool(form->Tools().FindTool("imgInfoTool")->Icon, false);
    ASSERT_TRUE(form->HtmlViewer()->isVisible());
    // The next live-view frame is painted.
    view->repaint();
    QWidget* panel = focus->parentWidget();
    for (TToolImage* overlay : {focus, form->Overlays().imgTakePictureOverlay}) {
        const QRect shared = overlay->geometry() & form->HtmlViewer()->geometry();
        ASSERT_FALSE(shared.isEmpty()) << overlay->objectName().toStdString();
        const QPoint middle = shared.center();
        QWidget* top = panel->childAt(middle);
        EXPECT_TRUE(top == form->HtmlViewer() || form->HtmlViewer()->isAncestorOf(top))
            << overlay->objectName().toStdString() << " lies over the page: "
            << (top ? top->metaObject()->className() + std::string(" ") + top->objectName().toStdString() : "");
    }
}

// The update check finds a new version while a question is open: its box waits for the question's answer.
TEST_F(WindowLookRoad, TheUpdateBoxWaitsUntilAnOpenQuestionIsAnswered) {
    StartWindow();
    UIModel()->NewVersionStatus.NewVersionAvailable = true;
    const std::string box = "version is available";
    AnswerModal<TApplicationSettingsForm>([this, &box](TApplicationSettingsForm& settings) {
        form->actCheckAppVersionExecute(false); // the check's timer, while the question is open
        Pause(1500);
        EXPECT_EQ(BoxesWith(box), 0) << "no second modal window over the open one";
        settings.btnCancelClick();
    });
    form->Actions().Execute("actOpenSettings");
    EXPECT_TRUE(WaitFor([this, &box] { return BoxesWith(box) == 1; }, 5000));
}

// At the window's usual size every live-view button lies inside the picture it stands on, none hangs over
// the dark margin beside it.
TEST_F(WindowLookRoad, TheLiveViewButtonsLieInsideThePicture) {
    StartWindow();
    ASSERT_TRUE(WaitForCameras(2));
    QWidget* view = form->findChild<QWidget*>("VyxImageManipulation");
    ASSERT_NE(view, nullptr);
    TLiveViewOverlays& overlays = form->Overlays();
    ASSERT_TRUE(WaitFor([&] { return overlays.imgFocusOverlay->isVisible() && view->isVisible(); }));
    form->resize(1024, 720);
    Pause(1500);
    view->repaint();
    const TSize shown = form->ImageView().GetResampledSize();
    const QRect picture(view->x(), view->y(), std::min(view->width(), shown.cx), std::min(view->height(), shown.cy));
    for (TToolImage* overlay : overlays.All()) {
        EXPECT_TRUE(picture.contains(overlay->geometry())) << overlay->objectName().toStdString();
    }
}

// Every cell of a grid shows its text whole.
void ExpectWholeTexts(const QTableWidget* grid) {
    const QFontMetrics metrics(grid->font());
    ASSERT_GT(grid->rowCount(), 0) << grid->objectName().toStdString();
    for (int row = 0; row < grid->rowCount(); ++row) {
        for (int column = 0; column < grid->columnCount(); ++column) {
            const QTableWidgetItem* item = grid->item(row, column);
            if (item) {
                EXPECT_LE(metrics.horizontalAdvance(item->text()) + 6, grid->columnWidth(column))
                    << grid->objectName().toStdString() << ": " << item->text().toStdString();
            }
        }
    }
}

// The presets' export and import windows from the group menu show the presets' names and groups whole.
TEST_F(WindowLookRoad, TheExportAndImportGridsShowWholeNamesAndGroups) {
    StartWindow();
    ASSERT_TRUE(WaitForCameras(2));
    auto runGroupCommand = [this](const QString& text) {
        form->Presets().pmPresetGroupPopup();
        for (QAction* action : form->Presets().GroupMenu()->actions()) {
            if (action->text() == text) {
                form->Presets().GroupMenu()->hide();
                action->trigger();
                return true;
            }
        }
        return false;
    };
    const std::string file = (home.Path() / "all.pex").string();
    AnswerModal<TPresetsImportExportForm>([file](TPresetsImportExportForm& window) {
        window.Logic().SaveDialog = [file](const TPresetsFileDialog&) { return file; };
        QCoreApplication::processEvents();
        ExpectWholeTexts(window.ExportGrid);
        window.chbAll->click();
        window.btnExport->click();
        window.btnClose->click();
    });
    ASSERT_TRUE(runGroupCommand("Presets Export"));
    AnswerModal<TPresetsImportExportForm>([file](TPresetsImportExportForm& window) {
        window.Logic().OpenDialog = [file](const TPresetsFileDialog&) { return file; };
        window.btnSelectFile->click();
        QCoreApplication::processEvents();
        ExpectWholeTexts(window.ImportGrid);
        window.btnClose->click();
    });
    ASSERT_TRUE(runGroupCommand("Presets Import"));
}

// The states a user meets after some work, in the smallest window the program allows (also its first
// size), looked at for texts their control cuts and for what looks broken: the strip with its tiles, the
// quick bar rebuilt after an import, the import window's rows, each settings page, the Mask & Photo
// column with the shot settings and its scroll bar, the camera panel and the crop tool open.
TEST_F(WindowLookRoad, NoTextIsCutInTheStatesAUserMeetsAfterSomeWork) {
    StartWindow();
    ASSERT_TRUE(WaitForCameras(2));
    form->resize(MainWindowMinWidth, MainWindowMinHeight);
    QCoreApplication::processEvents();
    ASSERT_EQ(form->size(), QSize(MainWindowMinWidth, MainWindowMinHeight));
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
    tools.ActivateTool(tools.FindTool("imgMaskTool")->Icon, false);
    Pause(300);
    look.Visit(form.get(), "main-window-mask-and-photo");
    tools.ActivateTool(tools.FindTool("imgCameraTool")->Icon, false);
    Pause(300);
    look.Visit(form.get(), "main-window-camera-panel");
    tools.ActivateTool(tools.FindTool("imgCropTool")->Icon, false);
    Pause(300);
    look.Visit(form.get(), "main-window-crop-tool");

    EXPECT_TRUE(look.CutTexts.empty()) << "Texts cut by their control:\n" << look.CutTextReport();
    EXPECT_TRUE(look.Faults.empty()) << look.Report();
}

} // namespace
