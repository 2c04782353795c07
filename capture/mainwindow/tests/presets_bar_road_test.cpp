// The presets panel's top bar through the real main window: its quick buttons, the group button and the
// bar's own click, and the buttons again after the shipped presets were exported and imported once more.
#include "look/bgra_controls.h"
#include "look/theme_manager.h"
#include "mainwindow/presets_panel.h"
#include "mainwindow/tests/road_window.h"
#include "programs/preset_buttons.h"
#include "programs/preset_export.h"
#include "programs/ui/preset_button_view.h"
#include "programs/ui/preset_dialog_forms.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>

#include <algorithm>

namespace fs = std::filesystem;

namespace {

class PresetsBarRoad : public RoadWindow {
protected:
    void SetUp() override {
        RoadWindow::SetUp();
        StartWindow();
        ASSERT_TRUE(WaitForCameras(2));
        bar = form->findChild<QWidget*>("PanelPresetsTop");
        strip = form->findChild<QWidget*>("pnlPresetButtons");
        group = form->findChild<TBCButton*>("btnPresetGroup");
        ASSERT_TRUE(bar && strip && group);
    }
    TPresetsPanel& Presets() { return form->Presets(); }
    std::vector<TPresetButtonControl*> QuickButtons() const {
        const QList<TPresetButtonControl*> found = strip->findChildren<TPresetButtonControl*>();
        return {found.begin(), found.end()};
    }
    // Runs the group menu's command with this text; its window is answered by Answer.
    void RunGroupCommand(const QString& text) {
        Presets().pmPresetGroupPopup();
        const QList<QAction*> actions = Presets().GroupMenu()->actions();
        const auto found = std::find_if(actions.begin(), actions.end(),
                                        [&](QAction* action) { return action->text() == text; });
        ASSERT_NE(found, actions.end()) << text.toStdString();
        (*found)->trigger();
    }

    QWidget* bar = nullptr;
    QWidget* strip = nullptr;
    TBCButton* group = nullptr;
};

TEST_F(PresetsBarRoad, AClickOnAQuickButtonOrTheGroupButtonLeavesTheBrowserAsItWas) {
    const std::vector<TPresetButtonControl*> quick = QuickButtons();
    ASSERT_FALSE(quick.empty()) << "the shipped presets have colours";
    QWidget* liveView = form->findChild<QWidget*>("PanelVyxImage");
    ASSERT_NE(liveView, nullptr);
    const QSize liveViewSize = liveView->size();
    const QPoint groupAt = group->mapToGlobal(QPoint());

    Click(quick.back());
    QCoreApplication::processEvents();
    EXPECT_EQ(BoxesWith("Applying selected preset will overwrite all current settings."), 1);
    EXPECT_FALSE(Presets().IsOpen());
    EXPECT_EQ(liveView->size(), liveViewSize);

    Click(group);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Presets().GroupMenu()->isVisible());
    EXPECT_FALSE(Presets().IsOpen());
    EXPECT_EQ(group->mapToGlobal(QPoint()), groupAt) << "the menu stays at its button";
    Presets().GroupMenu()->hide();

    // The bar itself, beside the buttons, opens the browser and closes it again.
    Click(strip, QPoint(strip->width() - 4, strip->height() / 2));
    EXPECT_TRUE(Presets().IsOpen());
    Click(strip, QPoint(strip->width() - 4, strip->height() / 2));
    EXPECT_FALSE(Presets().IsOpen());
}

TEST_F(PresetsBarRoad, AfterAnImportEveryQuickButtonIsThemedInItsBarAndOneCarriesTheDefaultRing) {
    const int shipped = Presets().Buttons().GetCount();
    ASSERT_GE(shipped, 5);
    const std::string file = (home.Path() / "shipped.pex").string();
    AnswerModal<TPresetsImportExportForm>([file](TPresetsImportExportForm& window) {
        window.Logic().SaveDialog = [file](const TPresetsFileDialog&) { return file; };
        window.chbAll->click();
        window.btnExport->click();
        window.btnClose->click();
    });
    ASSERT_NO_FATAL_FAILURE(RunGroupCommand("Presets Export"));
    ASSERT_TRUE(fs::exists(file));
    AnswerModal<TPresetsImportExportForm>([file](TPresetsImportExportForm& window) {
        window.Logic().OpenDialog = [file](const TPresetsFileDialog&) { return file; };
        window.btnSelectFile->click();
        window.btnImport->click();
        window.btnClose->click();
    });
    ASSERT_NO_FATAL_FAILURE(RunGroupCommand("Presets Import"));
    ASSERT_EQ(BoxesWith("preset(s) successfully imported."), 1);
    QCoreApplication::processEvents();

    const std::vector<TPresetButtonControl*> quick = QuickButtons();
    ASSERT_EQ(static_cast<int>(quick.size()), 2 * shipped);
    const QRect groupRect(group->mapTo(bar, QPoint()), group->size());
    for (TPresetButtonControl* button : quick) {
        const std::string caption = button->Caption().toStdString();
        EXPECT_EQ(button->StateNormal.Background.Style, bbsGradient) << caption << ": themed";
        EXPECT_EQ(button->StateNormal.FontEx.Color, ThemeManager()->GetColor("FONT_COLOR")) << caption;
        EXPECT_TRUE(strip->rect().contains(button->geometry())) << caption << ": whole in its strip";
        // Scrolled out of view is fine; what shows of it is not under the group button.
        const QRect shown = button->visibleRegion().boundingRect();
        EXPECT_FALSE(QRect(button->mapTo(bar, shown.topLeft()), shown.size()).intersects(groupRect))
            << caption << ": not under the group button";
    }
    const std::vector<std::unique_ptr<TPresetButton>>& buttons = Presets().Buttons().Buttons();
    EXPECT_EQ(std::count_if(buttons.begin(), buttons.end(), [](const auto& button) { return button->Default; }),
              1);
}

} // namespace
