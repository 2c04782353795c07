#include "camera/tests/fake_camera.h"
#include "core/config_folder.h"
#include "core/testing/recording_dialogs.h"
#include "core/testing/temp_home.h"
#include "core/ui_model.h"
#include "imageview/image_view.h"
#include "imaging/image_operations.h"
#include "look/bgra_controls.h"
#include "look/custom_drawn_check_boxes.h"
#include "look/custom_drawn_track_bars.h"
#include "look/standard_controls.h"
#include "look/theme_manager.h"
#include "programs/capture_devices.h"
#include "programs/mask_and_photo_toolbar.h"
#include "programs/preset_groups.h"
#include "programs/presets_manager.h"
#include "programs/super_focus_runner.h"
#include "programs/super_focus_stacking.h"
#include "programs/super_focus_toolbar.h"
#include "programs/ui/clipora_toolbar_forms.h"
#include "programs/ui/mask_and_photo_toolbar_form.h"
#include "programs/ui/picture_preview_form.h"
#include "programs/ui/preset_button_view.h"
#include "programs/ui/preset_details_dialog.h"
#include "programs/ui/preset_dialog_forms.h"
#include "programs/ui/super_focus_toolbar_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <opencv2/imgcodecs.hpp>

#include <fstream>

namespace fs = std::filesystem;

namespace {

class TDevices : public TCaptureDevices {
public:
    TCameraManager* Cameras() override { return &Manager; }
    ICaptureTurntable* Turntable() override { return nullptr; }
    void Delay(int) override {}
    TCameraManager Manager;
};

class ProgramsUi : public ::testing::Test {
protected:
    void SetUp() override {
        SetCaptureDevices(devices);
        SetProgramFolder((home.Path() / "app").string());
    }
    void TearDown() override {
        SetProgramFolder("");
        SetCaptureDevices(nullptr);
    }
    // The presets manager over the two tables, as the main window sets it up.
    static std::unique_ptr<TPresetsManager> StartPresets(TMemTable& current, TMemTable& saved) {
        auto manager = std::make_unique<TPresetsManager>();
        DefineCurrentPresetFields(current);
        DefineSavedPresetsFields(saved);
        manager->InitStorages(current, saved);
        return manager;
    }
    TTempHome home;
    std::shared_ptr<TDevices> devices = std::make_shared<TDevices>();
    TUIModel model;
};

TEST_F(ProgramsUi, QuickButtonsArePlacedInTheirPanelAndAClickSelectsTheirPreset) {
    TMemTable presets;
    DefineSavedPresetsFields(presets);
    presets.Open();
    for (const char* name : {"red", "blue"}) {
        presets.Append();
        presets.SetFieldText(PresetField::Name, name);
        presets.SetFieldText(PresetField::Color, "255");
        presets.SetFieldText(PresetField::ID, std::string("{") + name + "}");
        presets.SetFieldText(PresetField::Group, "default");
        presets.Post();
    }
    QWidget panel;
    panel.resize(300, 30);
    TPresetButtonList list;
    list.SetViewFactory(PresetButtonFactory(&panel, list));
    list.SetGroup("[default]");
    list.SetDataSource(&presets);
    list.RebuildButtons();
    ASSERT_EQ(list.GetCount(), 2);
    const QList<TBCButton*> buttons = panel.findChildren<TBCButton*>();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[0]->height(), 24) << "the panel's height less the spacing";
    EXPECT_GT(buttons[1]->x(), buttons[0]->x() + buttons[0]->width());
    EXPECT_EQ(buttons[1]->Caption(), "B");
    int clicks = 0;
    list.OnButtonClick = [&](TPresetButtonList&) { ++clicks; };
    presets.SetRecNo(2);
    buttons[0]->OnClick(buttons[0]);
    EXPECT_EQ(presets.RecNo(), 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ProgramsUi, TheSecondToolsToolbarSwitchesBackgroundRemovalAndShowsItsParameters) {
    auto toolbar =
        TBaseToolBarForm::CreateToolBar<TCliporaNewToolbarForm>(nullptr, nullptr, ToolBarKindLive, &model);
    toolbar->LoadSettings();
    EXPECT_FALSE(toolbar->cbProduct->isEnabled());
    toolbar->_chbCliporaNew->SetChecked(true);
    EXPECT_TRUE(model.BackgroundRemoval());
    EXPECT_EQ(model.BackgroundRemovalType(), brtNew);
    EXPECT_TRUE(toolbar->cbProduct->isEnabled());
    EXPECT_FALSE(toolbar->rbFast->isEnabled()) << "no turntable: no mode offered";
    EXPECT_EQ(toolbar->cbProduct->count(), 5);

    auto first =
        TBaseToolBarForm::CreateToolBar<TCliporaToolbarForm>(nullptr, nullptr, ToolBarKindLive, &model);
    EXPECT_FALSE(first->_chbCliporaNew->isVisibleTo(first->pnlCliporaToolbar));
    first->_chbClipora->SetChecked(true);
    EXPECT_EQ(model.BackgroundRemovalType(), brtQev);
}

TEST_F(ProgramsUi, TheMaskAndPhotoToolbarShowsOneTilePerPresetTheLastOnTop) {
    const fs::path file = home.ConfigFolder() / "MPPresets.json";
    fs::create_directories(file.parent_path());
    std::ofstream(file) << R"({"informations": {"version": "3"}, "presets": [
        {"id": "{1}", "name": "One", "type": "", "image": "iVBORw0KGgo=", "description": "",
         "adjust_colors": {"saturation": "0", "contrast": "0", "sharpen": "0", "brightness": "0"},
         "mask": {"camera": [], "platform": []}, "picture": {"camera": [], "platform": []}},
        {"id": "{2}", "name": "Two", "type": "system", "image": "", "description": "Shiny",
         "adjust_colors": {"saturation": "0", "contrast": "0", "sharpen": "0", "brightness": "0"},
         "mask": {"camera": [], "platform": []}, "picture": {"camera": [], "platform": []}}]})";
    auto toolbar = TBaseToolBarForm::CreateToolBar<TMaskAndPhotoToolbarForm>(
        nullptr, nullptr, ToolBarKindLive, &model, nullptr);
    toolbar->Logic().RebuildPresetList("{2}");
    ASSERT_EQ(toolbar->Tiles().size(), 2u);
    EXPECT_EQ(toolbar->Tiles()[0]->Index(), 1) << "the file's last preset is the top tile";
    EXPECT_LT(toolbar->Tiles()[0]->y(), toolbar->Tiles()[1]->y());
    toolbar->Logic().ApplyPreset();
    EXPECT_EQ(toolbar->edtPresetName->text(), "Two");
    EXPECT_TRUE(toolbar->btnMaskAndPhotoRestore->isEnabled());
    toolbar->Logic().SetPictureOrMaskMode(TMaskAndPhotoToolbar::MaskTab);
    EXPECT_FALSE(toolbar->btnPictureMode->isEnabled());
    EXPECT_TRUE(toolbar->btnMaskMode->Down());
    EXPECT_TRUE(toolbar->tmrPictureMaskTabsDisabledWait.isActive());

    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(toolbar->imgMaskAndPicturePresetImage, &enter);
    EXPECT_TRUE(toolbar->imgMaskAndPicturePresetImageClose->isHidden()) << "no picture to remove";
    toolbar->Logic().RebuildPresetList("{1}");
    toolbar->Logic().ApplyPreset();
    QCoreApplication::sendEvent(toolbar->imgMaskAndPicturePresetImage, &enter);
    EXPECT_FALSE(toolbar->imgMaskAndPicturePresetImageClose->isHidden());
    EXPECT_TRUE(toolbar->tmrHideImagePresetClose.isActive());
    toolbar->tmrHideImagePresetClose.timeout({});
    EXPECT_TRUE(toolbar->imgMaskAndPicturePresetImageClose->isHidden());
}

TEST_F(ProgramsUi, ToolbarsShowLogicTheMainWindowOwnsAndLeaveItUnhooked) {
    TMaskAndPhotoToolbar maskAndPhoto(model, nullptr);
    TSuperFocusToolbar superFocus(model, maskAndPhoto.Runner());
    {
        auto maskForm = TBaseToolBarForm::CreateToolBar<TMaskAndPhotoToolbarForm>(
            nullptr, nullptr, ToolBarKindLive, maskAndPhoto);
        auto focusForm = TBaseToolBarForm::CreateToolBar<TSuperFocusToolBarForm>(
            nullptr, nullptr, ToolBarKindLive, superFocus, nullptr, nullptr);
        EXPECT_EQ(&maskForm->Logic(), &maskAndPhoto);
        EXPECT_EQ(&focusForm->Logic(), &superFocus);
        EXPECT_FALSE(focusForm->_bcbSuperFocusB->isEnabled());
        superFocus.SetPointA();
        EXPECT_TRUE(focusForm->_bcbSuperFocusB->isEnabled()) << "the form follows the logic it shows";
    }
    EXPECT_FALSE(maskAndPhoto.OnListChanged);
    EXPECT_FALSE(superFocus.OnChanged);
    maskAndPhoto.RebuildPresetList(std::string());
    superFocus.ResetToolbar();
}

TEST_F(ProgramsUi, TheSuperFocusToolbarFollowsItsPoints) {
    TVyxBGRAImageManipulation view;
    view.SetBounds(0, 0, 200, 150);
    const TBGRABitmap picture(40, 30, BGRA(10, 200, 30));
    view.SetBitmap(&picture);
    TImageOperations operations;
    operations.JPGCompressionQuality = 77;
    auto toolbar = TBaseToolBarForm::CreateToolBar<TSuperFocusToolBarForm>(
        nullptr, &view, ToolBarKindLive, &model, nullptr, &operations, nullptr);
    ASSERT_TRUE(toolbar->Logic().Stacking().TakeProgram) << "the job takes the view's editing program";
    EXPECT_EQ(toolbar->Logic().Stacking().TakeProgram().JPGCompressionQuality, 77);
    EXPECT_FALSE(toolbar->_bcbSuperFocusB->isEnabled());
    EXPECT_EQ(ComponentTag(toolbar->imgSuperFocusStart), 0);
    toolbar->_bcbSuperFocusA->OnClick(toolbar->_bcbSuperFocusA);
    toolbar->FarButtons[2]->OnClick(toolbar->FarButtons[2]);
    EXPECT_EQ(toolbar->_lblSFDistance->text(), "20");
    toolbar->_bcbSuperFocusB->OnClick(toolbar->_bcbSuperFocusB);
    EXPECT_EQ(ComponentTag(toolbar->imgSuperFocusStart), 1);
    EXPECT_FALSE(toolbar->NearButtons[0]->isEnabled());
    EXPECT_EQ(toolbar->tbSFShots->Max(), 12);
}

TEST_F(ProgramsUi, TheGroupsWindowListsTheGroupsAndTheImportWindowStartsOnItsPage) {
    TMemTable current;
    TMemTable saved;
    auto manager = StartPresets(current, saved);
    saved.Append();
    saved.SetFieldText(PresetField::Group, "Shoes");
    saved.Post();
    TPresetGroupsEditor editor;
    editor.SetGroups(manager->BuildManagerGroupList());
    TPresetGroupsManagerForm groups(nullptr, editor);
    ASSERT_EQ(groups.Grid->rowCount(), 1);
    EXPECT_EQ(groups.Grid->item(0, 0)->text(), "Shoes");
    EXPECT_EQ(groups.Grid->item(0, 1)->text(), "1");
    {
        TDialogsRecorder dialogs;
        dialogs->Answer = IDNO;
        groups.show();
        groups.btnAdd->click();
        groups.btnCancel->click();
        EXPECT_TRUE(groups.isVisible()) << "No keeps the window open";
        ASSERT_EQ(dialogs->Boxes.size(), 1u) << "one question per close";
        EXPECT_EQ(dialogs->Boxes[0].Text, "Do you really want to close without saving?");
        dialogs->Answer = IDYES;
        groups.close();
        EXPECT_FALSE(groups.isVisible());
        EXPECT_EQ(dialogs->Boxes.size(), 2u);
    }

    TPresetsImportExportForm window(nullptr, *manager, true);
    EXPECT_EQ(window.windowTitle(), "Presets Import");
    EXPECT_EQ(window.Tabs->currentIndex(), 1);
    EXPECT_FALSE(window.btnImport->isEnabled());
    EXPECT_EQ(window.ExportGrid->rowCount(), 1);
    manager.reset();
}

TEST_F(ProgramsUi, ThePresetDialogEditsTheRecordAndMovesTheDefaultOrDropsANewPresetOnCancel) {
    TMemTable current;
    TMemTable saved;
    auto manager = StartPresets(current, saved);
    current.SetFieldText("CameraISOSpeed", "200");
    for (const char* id : {"{A}", "{B}"}) {
        saved.Append();
        saved.SetFieldText(PresetField::ID, id);
        saved.SetFieldText(PresetField::Group, "Shoes");
        saved.SetFieldText(PresetField::IsDefault, std::string(id) == "{A}" ? "True" : "False");
        saved.Post();
    }
    manager->SetDefaultPresetID("{A}");
    manager->UpdateGroupList();
    InitThemeManager();
    TDialogsRecorder dialogs;
    dialogs->Answer = IDYES;

    TPresetDetailsDialog dialog;
    dialog.Run = [](TPresetDetailsForm& form) {
        form.FormShow();
        EXPECT_EQ(form.windowTitle(), "Preset Details - Edit Preset");
        EXPECT_FALSE(form.btnUpdateSettings->isHidden());
        EXPECT_EQ(form.dbedName->text(), "Preset#2");
        EXPECT_EQ(form.dbcbGroup->currentText(), "Shoes");
        form.cbIsDefault->SetChecked(true);
        form.btnUpdateSettingsClick();
        form.UpdateColorPreview();
        return mrOk;
    };
    ShowPresetDetailsForm(*manager, PresetDetailsEdit, std::string(), dialog);
    EXPECT_EQ(manager->DefaultPresetID(), "{B}");
    EXPECT_EQ(saved.RecordFieldText(0, saved.FindField(PresetField::IsDefault)), "False");
    EXPECT_EQ(saved.FieldText(PresetField::IsDefault), "True");
    EXPECT_NE(saved.FieldText(PresetField::Presets).find("CameraISOSpeed=200"), std::string::npos);

    dialog.Run = [](TPresetDetailsForm& form) {
        EXPECT_EQ(form.windowTitle(), "Preset Details - New Preset");
        EXPECT_TRUE(form.btnUpdateSettings->isHidden());
        form.btnRemoveColorClick();
        return mrCancel;
    };
    ShowPresetDetailsForm(*manager, PresetDetailsCreate, "my presets", dialog);
    EXPECT_EQ(saved.RecordCount(), 2);
    FinalizeThemeManager();
    manager.reset();
}

TEST_F(ProgramsUi, ThePresetDialogKeepsEditingAfterItsGroupsWereRenamed) {
    TMemTable current;
    TMemTable saved;
    auto manager = StartPresets(current, saved);
    saved.Append();
    saved.SetFieldText(PresetField::ID, "{A}");
    saved.SetFieldText(PresetField::Group, "Shoes");
    saved.Post();
    manager->UpdateGroupList();
    InitThemeManager();

    TPresetDetailsDialog dialog;
    dialog.Run = [&](TPresetDetailsForm& form) {
        // The groups window, opened from the dialog, renames the preset's group.
        ManagePresetGroups(*manager, [](TPresetGroupsEditor& editor) {
            editor.SetRowName(1, "Boots");
            editor.Save();
        });
        EXPECT_NO_THROW(form.Record->SetFieldValue(PresetField::Name, "Winter"));
        return mrOk;
    };
    ShowPresetDetailsForm(*manager, PresetDetailsEdit, std::string(), dialog);
    EXPECT_EQ(saved.FieldText(PresetField::Name), "Winter");
    EXPECT_EQ(saved.FieldText(PresetField::Group), "Boots");
    FinalizeThemeManager();
    manager.reset();
}

TEST_F(ProgramsUi, ThePreviewShowsThePictureAndItsNameAndTheMagnifierComesAndGoes) {
    const fs::path picture = home.Path() / "Shoe_001.png";
    cv::imwrite(picture.string(), cv::Mat(40, 60, CV_8UC3, cv::Scalar(10, 20, 30)));
    TPicturePreviewForm preview(nullptr, model);
    preview.SetPictureFileName(picture.string());
    EXPECT_EQ(preview.windowTitle(), "Shoe_001.png - Preview");
    EXPECT_EQ(preview.edtFileName->text(), "Shoe_001");
    EXPECT_EQ(preview._lblFileExt->text(), ".png");
    EXPECT_FALSE(preview.pnlMaskEdit->isVisibleTo(&preview)) << "no work folder";
    ASSERT_NE(preview.PresetButtons[1]->menu(), nullptr);
    const QList<QAction*> entries = preview.PresetButtons[1]->menu()->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(), "Restore Preset B");
    EXPECT_EQ(entries[1]->text(), "Save Preset B");
    EXPECT_EQ(preview.PresetButtons[1]->toolTip(), "Restore/Save Preset B");
    preview.ChooseColor = [](std::uint32_t& color) {
        color = 0x102030;
        return true;
    };
    preview.BackgroundColorClick();
    EXPECT_EQ(preview.Logic().MaskEdit.BackgroundColor, 0x102030u);
    EXPECT_EQ(preview.pnlBackgroundColor->palette().color(QPalette::Button), QColor(0x10, 0x20, 0x30));
    EXPECT_FALSE(preview.chbDoNotShowAgain->isVisibleTo(&preview));
    EXPECT_EQ(preview.ShownBitmap().Width(), 60);
    preview.pnlInfo->resize(100, 100);
    const QImage area = preview.pnlInfo->grab().toImage();
    EXPECT_EQ(area.pixelColor(0, 0), QColor(Qt::white)) << "the checkerboard's first cell above the picture";
    EXPECT_EQ(area.pixelColor(10, 0), QColor(220, 220, 220));
    EXPECT_EQ(area.pixelColor(50, 50), QColor(30, 20, 10)) << "the picture, fitted and centred";
    preview.move(300, 100);
    preview.chbMagnifier->setChecked(true);
    preview.MagnifierClick();
    ASSERT_NE(preview.Magnifier(), nullptr);
    EXPECT_EQ(preview.Magnifier()->windowTitle(), "Shoe_001.png - Magnifier");
    EXPECT_EQ(preview.Magnifier()->x(), preview.width() - 200) << "at the preview's width, not its right edge";
    preview.chbMagnifier->setChecked(false);
    preview.MagnifierClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(preview.Magnifier(), nullptr);
}

} // namespace
