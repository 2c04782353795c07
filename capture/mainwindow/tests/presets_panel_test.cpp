#include "core/message_box.h"
#include "core/ui_model.h"
#include "look/standard_controls.h"
#include "mainwindow/presets_panel.h"
#include "mainwindow/tests/program_fixture.h"
#include "programs/mem_table.h"
#include "programs/preset_buttons.h"
#include "programs/presets_manager.h"
#include "toolbars/tool_bar_controls.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>

namespace {

class PresetsPanelTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        window = std::make_unique<QWidget>();
        panelPresets = MakePanel(window.get(), "PanelPresets", true, 0, 0);
        top = MakePanel(panelPresets, "PanelPresetsTop", false, 2, 2);
        top->setWindowTitle("Presets");
        label = MakeLabel(top, "_lblPresets", QString());
        DefineCurrentPresetFields(current);
        current.AddField("PlatformLights", mftString, 100);
        panel = std::make_unique<TPresetsPanel>(panelPresets, top, label, *UIModel(), current);
        panel->SavedPresets().EmptyTable();
    }
    void TearDown() override {
        panel.reset();
        window.reset();
        ProgramFixture::TearDown();
    }
    void AddPreset(const std::string& id, const std::string& group, const std::string& color,
                   const std::string& settings = "CameraISOSpeed=4") {
        TMemTable& saved = panel->SavedPresets();
        saved.Append();
        saved.SetFieldText(PresetField::ID, id);
        saved.SetFieldText(PresetField::Name, "Preset " + id);
        saved.SetFieldText(PresetField::Group, group);
        saved.SetFieldText(PresetField::Color, color);
        saved.SetFieldText(PresetField::Presets, settings);
        saved.Post();
    }

    std::unique_ptr<QWidget> window;
    TPanel* panelPresets = nullptr;
    TPanel* top = nullptr;
    QLabel* label = nullptr;
    TMemTable current;
    std::unique_ptr<TPresetsPanel> panel;
};

TEST_F(PresetsPanelTest, APresetCreatedUnderAllPresetsGoesToMyPresets) {
    std::vector<std::pair<int, std::string>> shown;
    panel->ShowDetails = [&shown](int mode, const std::string& group) { shown.emplace_back(mode, group); };
    panel->Manager().SetCurrentGroup(PresetGroup::AllPresets);
    panel->bcbCreatePresetClick();
    panel->bcbEditPresetClick();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], (std::pair<int, std::string>{3, PresetGroup::MyPresets}));
    EXPECT_EQ(shown[1].first, 2);
}

TEST_F(PresetsPanelTest, TheGroupMenuEndsWithAllPresetsAndTheThreeCommands) {
    panel->pmPresetGroupPopup();
    std::vector<std::string> items;
    for (QAction* action : panel->GroupMenu()->actions()) {
        items.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    }
    ASSERT_GE(items.size(), 5u);
    const std::vector<std::string> tail(items.end() - 5, items.end());
    EXPECT_EQ(tail,
              (std::vector<std::string>{TPresetsManager::GroupNameToDisplayName(PresetGroup::AllPresets), "-",
                                        "Preset Group Manager", "Presets Import", "Presets Export"}));
    int runs = 0;
    panel->ManageGroups = [&runs] { ++runs; };
    panel->GroupMenu()->actions()[items.size() - 3]->trigger();
    EXPECT_EQ(runs, 1);
}

TEST_F(PresetsPanelTest, EightColouredPresetsMakeTheTopBarHigh) {
    for (int i = 0; i < 7; ++i) {
        AddPreset(std::to_string(i), PresetGroup::MyPresets, "255");
    }
    AddPreset("plain", PresetGroup::MyPresets, "");
    panel->Buttons().RebuildButtons();
    EXPECT_EQ(panel->Buttons().GetCount(), 7);
    EXPECT_EQ(top->height(), 36);
    EXPECT_TRUE(label->isHidden());
    AddPreset("8", PresetGroup::MyPresets, "65280");
    panel->Buttons().RebuildButtons();
    EXPECT_EQ(panel->Buttons().GetCount(), 8);
    EXPECT_EQ(top->height(), 50);
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(label->text().toStdString(), "Presets");
    EXPECT_EQ(panelPresets->height(), 50) << "a closed browser follows the bar";
}

TEST_F(PresetsPanelTest, ApplyingAsksFirstAndIsRefusedInMaskAndPhotoMode) {
    AddPreset("a", PresetGroup::MyPresets, "255", "CameraISOSpeed=7");
    dialogs->Answers = {IDNO};
    panel->bcbApplyPresetClick();
    EXPECT_NE(current.FieldText("CameraISOSpeed"), "7");
    EXPECT_EQ(dialogs->Boxes.back().Text,
              "Applying selected preset will overwrite all current settings.\r\nPlease Confirm");
    EXPECT_EQ(dialogs->Boxes.back().Caption, "Apply Preset");

    dialogs->Answers = {IDYES};
    panel->bcbApplyPresetClick();
    EXPECT_EQ(current.FieldText("CameraISOSpeed"), "7");
    EXPECT_EQ(panel->Buttons().SelectedPresetID(), "a");

    UIModel()->SetMaskAndPictureMode(1);
    const std::size_t boxes = dialogs->Boxes.size();
    panel->bcbApplyPresetClick();
    panel->actOpenClosePresetsBrowserExecute();
    ASSERT_EQ(dialogs->Boxes.size(), boxes + 2);
    EXPECT_EQ(dialogs->Boxes.back().Text, "Presets are not available with Mask&Photo mode");
    EXPECT_FALSE(panel->IsOpen());
}

TEST_F(PresetsPanelTest, TheBrowserListsTheShownGroupAndDeletesAfterAsking) {
    panel->bcbDeletePresetClick();
    EXPECT_TRUE(dialogs->Boxes.empty()) << "nothing to delete";
    AddPreset("a", PresetGroup::MyPresets, "255");
    AddPreset("b", "studio", "");
    panel->actOpenClosePresetsBrowserExecute();
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_EQ(panel->Grid()->rowCount(), 2);
    panel->Manager().SetCurrentGroup("studio");
    ASSERT_EQ(panel->Grid()->rowCount(), 1);
    EXPECT_EQ(panel->Grid()->item(0, 0)->text().toStdString(), "Preset b");
    EXPECT_EQ(panel->Grid()->item(0, 5)->text().toStdString(), "X") << "a colour that is not a number";

    panel->Grid()->setCurrentCell(0, 0);
    dialogs->Answers = {IDYES};
    panel->bcbDeletePresetClick();
    EXPECT_EQ(dialogs->Boxes.back().Text, "Delete selected preset?");
    EXPECT_EQ(panel->SavedPresets().RecordCount(), 1);
    EXPECT_EQ(panel->SavedPresets().FieldText(PresetField::ID), "a");

    panel->actOpenClosePresetsBrowserExecute();
    EXPECT_FALSE(panel->IsOpen());
}

TEST(PresetsPanelHint, OneSettingALineWithBarsAsSlashes) {
    EXPECT_EQ(TPresetsPanel::PresetsCellHint("CameraISOSpeed=4,PlatformLights=10|20"),
              "CameraISOSpeed=4\nPlatformLights=10/20");
}

} // namespace
