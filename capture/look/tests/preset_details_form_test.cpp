#include "core/testing/fake_camera_access.h"
#include "dialog_fixture.h"
#include "look/bgra_controls.h"
#include "look/custom_drawn_check_boxes.h"
#include "look/form_support.h"
#include "look/preset_details_form.h"
#include "look/standard_controls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <map>

namespace {

class TRecord : public IPresetDetailsRecord {
public:
    std::map<std::string, std::string> Fields;
    std::string FieldValue(const std::string& field) const override {
        const auto found = Fields.find(field);
        return found == Fields.end() ? std::string() : found->second;
    }
    void SetFieldValue(const std::string& field, const std::string& value) override { Fields[field] = value; }
};

class TManager : public IPresetDetailsManager {
public:
    std::vector<std::string> Groups{"Jewellery", "Shoes"};
    int GroupRuns = 0;
    std::vector<std::string> Infos;
    void ManagePresetGroups() override {
        ++GroupRuns;
        Groups = {"Rings", "Shoes"};
    }
    std::vector<std::string> GroupNames() const override { return Groups; }
    std::string GetPresetSettingsText(const IPresetDetailsRecord& settings) const override {
        return "Exposure=" + settings.FieldValue("Exposure");
    }
    TBCButton* CreatePresetButton(QWidget* parent) override { return new TBCButton(parent); }
    void SetPresetInfo(TBCButton* button, const std::string& name, TColor color, bool selected,
                       bool isDefault) override {
        button->setToolTip(QString::fromStdString(name));
        button->StateNormal.Background.Color = color;
        Infos.push_back(name + "|" + std::to_string(color) + "|" + std::to_string(selected) +
                        std::to_string(isDefault));
    }
};

struct TPresetDetailsFixture : TDialogFixture {
    TManager manager;
    TRecord record;
    TRecord settings;
    TFakeCameraAccess cameras;
    std::vector<bool> switches;
    std::unique_ptr<TPresetDetailsForm> form;
    std::optional<TColor> pickedColor;
    std::vector<TColor> offered;

    void SetUp() override {
        TDialogFixture::SetUp();
        cameras.OnLiveViewTimer = [this](bool enabled) { switches.push_back(enabled); };
        SetColorChooser([this](QWidget*, TColor initial, TColor& chosen) {
            offered.push_back(initial);
            EXPECT_TRUE(!switches.empty() && !switches.back()); // the live view stands still
            if (!pickedColor) {
                return false;
            }
            chosen = *pickedColor;
            return true;
        });
        record.Fields = {
            {PresetNameField, "ring"},       {PresetGroupField, "Shoes"}, {PresetSettingsField, "A=1\r\nB=2"},
            {PresetIsDefaultField, "False"}, {PresetColorField, ""},      {PresetDescriptionField, "gold"}};
        settings.Fields = {{"Exposure", "1/125"}};
        form = std::make_unique<TPresetDetailsForm>(manager);
        form->Record = &record;
        form->SettingsSource = &settings;
    }
    void TearDown() override {
        form.reset();
        SetColorChooser(nullptr);
        TDialogFixture::TearDown();
    }
};

TEST_F(TPresetDetailsFixture, ShowsTheRecordAndItsMissingColour) {
    form->show();
    EXPECT_EQ(form->dbedName->text(), "ring");
    EXPECT_EQ(form->dbedDescription->toPlainText(), "gold");
    EXPECT_EQ(form->dbcbGroup->count(), 2);
    EXPECT_EQ(form->dbcbGroup->currentText(), "Shoes");
    EXPECT_EQ(form->dbedSettings->toPlainText(), "A=1\nB=2");
    EXPECT_FALSE(form->cbIsDefault->GetChecked());
    EXPECT_FALSE(form->PreviewButton->isVisible());
    EXPECT_FALSE(form->imgColorImage->Picture().isNull()); // the cross of no colour
    EXPECT_EQ(form->PreviewButton->geometry(), form->imgColorImage->geometry().adjusted(-1, -1, 1, 1));
    EXPECT_EQ(form->windowTitle(), "Preset Details");
}

TEST_F(TPresetDetailsFixture, PickingAndRemovingTheColour) {
    form->show();
    pickedColor.reset();
    form->imgColorImageClick();
    EXPECT_EQ(record.FieldValue(PresetColorField), "");
    EXPECT_EQ(switches, (std::vector<bool>{false, true}));

    pickedColor = 0x3366CC;
    form->imgColorImage->OnClick(form->imgColorImage);
    EXPECT_EQ(record.FieldValue(PresetColorField), std::to_string(0x3366CC));
    EXPECT_TRUE(form->PreviewButton->isVisible());
    EXPECT_EQ(form->PreviewButton->Caption(), "R");
    EXPECT_EQ(manager.Infos.back(), "Change preset button color|" + std::to_string(0x3366CC) + "|00");

    pickedColor = 0x00FF00;
    form->PreviewButton->OnClick(form->PreviewButton); // the preview opens the same dialog
    EXPECT_EQ(offered, (std::vector<TColor>{0, 0, 0x3366CC}));
    EXPECT_EQ(record.FieldValue(PresetColorField), std::to_string(0x00FF00));

    form->btnRemoveColorClick();
    EXPECT_EQ(record.FieldValue(PresetColorField), "");
    EXPECT_FALSE(form->PreviewButton->isVisible());
}

TEST_F(TPresetDetailsFixture, DefaultFlagTexts) {
    const std::pair<const char*, bool> cases[] = {{"True", true}, {"TRUE", true}, {"false", false},
                                                  {"2", true},    {"0", false},   {"yes", false},
                                                  {"", false}};
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(PresetFlagValue(text), value) << text;
    }
    record.Fields[PresetIsDefaultField] = "maybe";
    form->show();
    EXPECT_FALSE(form->cbIsDefault->GetChecked());
    QTest::mouseClick(form->cbIsDefault, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(record.FieldValue(PresetIsDefaultField), "True");
}

TEST_F(TPresetDetailsFixture, EditsGroupsAndSettingsUpdate) {
    form->show();
    QTest::keyClicks(form->dbedName, "s");
    EXPECT_EQ(record.FieldValue(PresetNameField), "rings");

    form->dbcbGroup->setCurrentIndex(0);
    form->bcbPresetGroupsParametersClick();
    EXPECT_EQ(manager.GroupRuns, 1);
    EXPECT_EQ(form->dbcbGroup->currentIndex(), -1); // "Jewellery" is no group any more
    form->dbcbGroup->setCurrentIndex(1);
    form->FillGroupList();
    EXPECT_EQ(form->dbcbGroup->currentText(), "Shoes");

    dialogs->Answer = IDNO;
    form->btnUpdateSettingsClick();
    EXPECT_EQ(record.FieldValue(PresetSettingsField), "A=1\r\nB=2");
    ASSERT_EQ(dialogs->Boxes.size(), 1u);
    EXPECT_EQ(dialogs->Boxes[0],
              "Update Preset|Update selected preset with current settings?\r\nPlease Confirm|36");
    dialogs->Answer = IDYES;
    form->btnUpdateSettingsClick();
    EXPECT_EQ(record.FieldValue(PresetSettingsField), "Exposure=1/125");
    EXPECT_EQ(form->dbedSettings->toPlainText(), "Exposure=1/125");
}

TEST_F(TPresetDetailsFixture, SaveAndCancelAnswer) {
    form->show();
    form->stSave->OnClick(form->stSave);
    EXPECT_EQ(form->result(), mrOk);
    form->show();
    form->reject();
    EXPECT_EQ(form->result(), mrCancel);
}

} // namespace
