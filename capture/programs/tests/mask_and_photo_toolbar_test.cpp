#include "core/config_folder.h"
#include "core/file_utils.h"
#include "core/testing/recording_dialogs.h"
#include "core/testing/temp_home.h"
#include "imaging/image_operations.h"
#include "programs/mask_and_photo_toolbar.h"
#include "programs/mem_table.h"
#include "programs/tests/capture_test_support.h"
#include "programs/tests/scripted_dialogs.h"

#include <deque>
#include <fstream>

using namespace capture_test;
namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

const char* const SystemPreset = R"({"id": "{S}", "name": "Rings", "type": "system", "image": "",
  "description": "Two\nlines",
  "adjust_colors": {"saturation": "5", "contrast": "-65535", "sharpen": "2", "brightness": "7"},
  "mask": {"camera": [{"default": {"iso": "100", "aperture": "22", "speed": "1/30"}}],
           "platform": [{"default": {"lights": "BB=0,BC=30"}}]},
  "picture": {"camera": [{"Fake": {"iso": "200", "aperture": "16", "speed": "1/60"}}],
              "platform": [{"Model grando": {"lights": "BB=40"}}]}})";

class MaskAndPhotoToolbarTest : public CaptureFixture {
protected:
    void SetUp() override {
        CaptureFixture::SetUp();
        SetDialogService(dialogs);
        app = home.Path() / "app";
        fs::create_directories(app);
        SetProgramFolder(app.string());
        file = (home.Path() / "MPPresets.json").string();
        std::ofstream(file) << R"({"informations": {"version": "3"}, "presets": [)" << SystemPreset << "]}";
        camera = devices->AddCamera("cam");
        devices->Table = std::make_unique<TFakeTurntable>(pfGrando, "grando", "Model grando");
        model.SetApertureList(1, List({"5.6", "16", "22"}));
        model.SetShutterSpeedList(1, List({"1/30", "1/60", "1/125"}));
        model.SetISOSpeedList(1, List({"100", "200", "400"}));
        colors.AddField("ColorContrast", mftInteger);
        colors.AddField("ColorSharpness", mftInteger);
        colors.AddField("ColorSaturation", mftInteger);
        colors.AddField("ColorGammaRed", mftInteger);
        colors.AddField("ColorGammaGreen", mftInteger);
        colors.AddField("ColorGammaBlue", mftInteger);
        colors.AddField("ColorExposure", mftInteger);
        colors.Open();
        colors.Append();
        toolbar = std::make_unique<TMaskAndPhotoToolbar>(model, &operations, file);
        toolbar->DataSource = &colors;
        // The main window puts the shown tab's settings on the devices.
        toolbar->OnPictureOrMaskModeChange = [this](TMaskAndPhotoToolbar& t) {
            ++modeChanges;
            const TCameraShotValues& v = t.ShownTab() == TMaskAndPhotoToolbar::MaskTab ? camera->MaskShotValues
                                                                                       : camera->PictureShotValues;
            model.SetApertureIndex(1, v.ApertureValue);
            model.SetShutterSpeedIndex(1, v.ShutterSpeed);
            model.SetISOSpeedIndex(1, v.ISOSpeed);
            model.SetPlatformLightsState(t.ShownTab() == TMaskAndPhotoToolbar::MaskTab
                                             ? devices->Table->GetMaskLights()
                                             : devices->Table->GetPictureLights());
        };
        toolbar->RebuildPresetList("");
    }
    void TearDown() override {
        toolbar.reset();
        SetProgramFolder("");
        SetDialogService(nullptr);
        CaptureFixture::TearDown();
    }
    json Stored() const { return json::parse(ReadFileText(file)); }

    TTempHome home;
    fs::path app;
    std::string file;
    TFakeCamera* camera = nullptr;
    TImageOperations operations;
    TMemTable colors;
    std::shared_ptr<TScriptedDialogs> dialogs = std::make_shared<TScriptedDialogs>();
    std::unique_ptr<TMaskAndPhotoToolbar> toolbar;
    int modeChanges = 0;
};

TEST_F(MaskAndPhotoToolbarTest, WithoutACameraOrTurntableEveryCommandOnlyWarns) {
    devices->Table.reset();
    for (auto command : {&TMaskAndPhotoToolbar::NewClick, &TMaskAndPhotoToolbar::SaveClick,
                         &TMaskAndPhotoToolbar::CloneClick, &TMaskAndPhotoToolbar::DeleteClick,
                         &TMaskAndPhotoToolbar::ExportClick, &TMaskAndPhotoToolbar::ImportClick}) {
        ((*toolbar).*command)();
    }
    toolbar->TileClick(0);
    EXPECT_EQ(dialogs->Texts,
              std::vector<std::string>(7, "Can't execute action.\r\nCamera or Platform not plugged in !"));
    EXPECT_EQ(toolbar->SelectedIndex(), -1);
    EXPECT_EQ(Stored()["presets"].size(), 1u);
}

TEST_F(MaskAndPhotoToolbarTest, ApplyingAPresetStoresEachShotInTheDevicesAndTheColourFields) {
    colors.SetFieldInteger("ColorContrast", 33);
    toolbar->TileClick(0);
    EXPECT_EQ(toolbar->PresetName, "Rings");
    EXPECT_EQ(camera->MaskShotValues.ApertureValue, 102);
    EXPECT_EQ(camera->MaskShotValues.ShutterSpeed, 100);
    EXPECT_EQ(camera->PictureShotValues.ISOSpeed, 101);
    EXPECT_EQ(devices->Table->MaskLights, "BB=0,BC=30");
    EXPECT_EQ(devices->Table->PictureLights, "BB=40");
    EXPECT_EQ(colors.FieldText("ColorContrast"), "33") << "no value in the preset";
    EXPECT_EQ(colors.FieldText("ColorSaturation"), "5");
    EXPECT_EQ(colors.FieldText("ColorExposure"), "7");
    EXPECT_EQ(model.SelectedMPPresetID, "{S}");
    EXPECT_TRUE(toolbar->RestoreEnabled());
    EXPECT_EQ(modeChanges, 1);

    // A description that differs by carriage returns only is no change; a new shutter speed is one.
    colors.SetFieldText("ColorContrast", "");
    toolbar->PresetDescription = "Two\r\nlines";
    EXPECT_FALSE(toolbar->IsPresetModified());
    model.SetShutterSpeedIndex(1, 102);
    EXPECT_TRUE(toolbar->IsPresetModified());

    // The other tab puts its shot on the devices and disables the tabs until the wait is over.
    toolbar->SetPictureOrMaskMode(TMaskAndPhotoToolbar::PictureTab);
    EXPECT_EQ(modeChanges, 1) << "the shown tab: nothing";
    toolbar->SetPictureOrMaskMode(TMaskAndPhotoToolbar::MaskTab);
    EXPECT_EQ(modeChanges, 2);
    EXPECT_FALSE(toolbar->TabsEnabled());
    EXPECT_EQ(model.GetApertureIndex(1), 102);
    toolbar->TabsDisabledWaitTimer();
    EXPECT_TRUE(toolbar->TabsEnabled());
}

TEST_F(MaskAndPhotoToolbarTest, ANewPresetIsSavedUnderANewIdAndStaysSelected) {
    int scrolls = 0;
    toolbar->OnScrollToStart = [&] { ++scrolls; };
    toolbar->NewClick();
    model.SetApertureIndex(1, 101);
    model.SetShutterSpeedIndex(1, 101);
    model.SetISOSpeedIndex(1, 100);
    model.SetPlatformLightsState("BB=70");
    colors.SetFieldInteger("ColorContrast", 33);
    toolbar->PresetName = "Shoes";
    toolbar->SaveClick();

    EXPECT_EQ(dialogs->Texts, (std::vector<std::string>{"Saved successfully !"}));
    const json presets = Stored()["presets"];
    ASSERT_EQ(presets.size(), 2u);
    const json& saved = presets[1];
    EXPECT_EQ(saved["name"], "Shoes");
    EXPECT_EQ(saved["id"].get<std::string>().size(), 38u);
    EXPECT_EQ(toolbar->SelectedIndex(), 1);
    EXPECT_EQ(toolbar->Current().ID, saved["id"]);
    EXPECT_EQ(saved["picture"]["camera"][1], json::parse(R"({"Fake": {"iso": "100", "aperture": "16",
        "speed": "1/60"}})"));
    EXPECT_EQ(saved["picture"]["platform"][1]["Model grando"]["lights"], "BB=70");
    EXPECT_EQ(saved["adjust_colors"]["contrast"], "33");
    EXPECT_EQ(scrolls, 1);
    EXPECT_FALSE(toolbar->RestoreEnabled());
}

TEST_F(MaskAndPhotoToolbarTest, AClonePutsCopyAfterTheNameAndCanBeDeletedButNotRestored) {
    toolbar->TileClick(0);
    toolbar->CloneClick();
    const json presets = Stored()["presets"];
    ASSERT_EQ(presets.size(), 2u);
    EXPECT_EQ(presets[1]["name"], "Rings-copy");
    EXPECT_EQ(presets[1]["type"], "");
    EXPECT_EQ(toolbar->Current().ID, presets[1]["id"]) << "the clone is the current preset";
    EXPECT_EQ(toolbar->SelectedIndex(), 1);
    EXPECT_FALSE(toolbar->RestoreEnabled());

    // Deleting the last preset of the list selects the one before it.
    dialogs->Answers = {IDYES};
    toolbar->DeleteClick();
    EXPECT_EQ(Stored()["presets"].size(), 1u);
    EXPECT_EQ(toolbar->SelectedIndex(), 0);
    EXPECT_EQ(toolbar->Current().ID, "{S}");

    dialogs->Texts.clear();
    toolbar->DeleteClick();
    EXPECT_EQ(dialogs->Texts, (std::vector<std::string>{"It is systems preset. It is prohibited to delete it!"}));
    EXPECT_EQ(Stored()["presets"].size(), 1u);
}

TEST_F(MaskAndPhotoToolbarTest, RestoreTakesTheShippedPresetAndImportKeepsABackup) {
    toolbar->TileClick(0);
    toolbar->PresetName = "Renamed";
    toolbar->SaveClick();
    EXPECT_EQ(Stored()["presets"][0]["name"], "Renamed");

    dialogs->Texts.clear();
    toolbar->RestoreClick();
    EXPECT_EQ(dialogs->Texts, (std::vector<std::string>{"Mask&Picture Configuration file not found!"}));
    std::ofstream(app / "MPPresets.json") << R"({"presets": [)" << SystemPreset << "]}";
    dialogs->Answers = {IDYES};
    toolbar->RestoreClick();
    EXPECT_EQ(Stored()["presets"][0]["name"], "Rings");
    EXPECT_EQ(toolbar->PresetName, "Rings");

    // The import dialog cancelled changes nothing; a chosen file is merged after a backup.
    toolbar->OpenFileDialog = [] { return std::string(); };
    toolbar->ImportClick();
    EXPECT_EQ(Stored()["presets"].size(), 1u);
    const std::string other = (home.Path() / "other.json").string();
    std::ofstream(other) << R"({"presets": [{"id": "{N}", "name": "New", "mask": {}, "picture": {}}]})";
    toolbar->OpenFileDialog = [&] { return other; };
    toolbar->ImportClick();
    EXPECT_EQ(Stored()["presets"].size(), 2u);
    EXPECT_EQ(toolbar->SelectedIndex(), -1);
    int backups = 0;
    for (const auto& entry : fs::directory_iterator(home.Path())) {
        backups += entry.path().filename().string().rfind("MPPresets2", 0) == 0;
    }
    EXPECT_EQ(backups, 1);
}

TEST_F(MaskAndPhotoToolbarTest, AnImportWithIncompletePresetsIsRefusedWithAMessage) {
    toolbar->TileClick(0);
    const std::string other = (home.Path() / "other.json").string();
    toolbar->OpenFileDialog = [&] { return other; };
    for (const char* presets : {R"([{"id": "{N}", "mask": {}, "picture": {}}])",
                                R"([{"id": "{N}", "name": "New", "picture": {}}])",
                                R"([{"id": "", "name": "New", "mask": {}, "picture": {}}])",
                                R"([{"id": "{N}", "name": "New", "mask": "x", "picture": {}}])"}) {
        std::ofstream(other) << R"({"presets": )" << presets << "}";
        dialogs->Texts.clear();
        toolbar->ImportClick();
        ASSERT_EQ(dialogs->Texts.size(), 1u) << presets;
        EXPECT_EQ(dialogs->Texts[0].rfind("The file holds presets without their id, name, mask or picture", 0), 0u)
            << dialogs->Texts[0];
        EXPECT_EQ(Stored()["presets"].size(), 1u) << presets;
    }
}

TEST_F(MaskAndPhotoToolbarTest, APresetThatCannotBeAppliedLeavesTheSelectionOnTheCurrentOne) {
    // A second preset whose shots are broken, as an older file may hold it.
    json stored = Stored();
    stored["presets"].push_back(json::parse(R"({"id": "{B}", "name": "Broken", "mask": 5, "picture": []})"));
    std::ofstream(file) << stored.dump();
    toolbar->ReloadPresets();
    toolbar->TileClick(0);
    ASSERT_EQ(toolbar->SelectedIndex(), 0);
    EXPECT_ANY_THROW(toolbar->TileClick(1));
    EXPECT_EQ(toolbar->SelectedIndex(), 0);
    EXPECT_EQ(toolbar->Current().ID, "{S}");
}

TEST_F(MaskAndPhotoToolbarTest, AModifiedPresetIsNeitherExportedNorLeftWithoutAQuestion) {
    toolbar->TileClick(0);
    toolbar->PresetName = "Changed";
    toolbar->SaveFileDialog = [&](const std::string& proposed) {
        ADD_FAILURE() << "no dialog for " << proposed;
        return std::string();
    };
    toolbar->ExportClick();
    EXPECT_EQ(dialogs->Texts.back(), "Current preset is modified. Please save before continue");

    // Answering No keeps the current preset selected.
    toolbar->RebuildPresetList("{S}");
    dialogs->Answers = {IDNO};
    toolbar->TileClick(0);
    EXPECT_EQ(dialogs->Texts.back(), "Preset is modified. Do you really want to continue and lose your changes?");
    EXPECT_EQ(toolbar->PresetName, "Changed");

    toolbar->PresetName = "Rings";
    const std::string target = (home.Path() / "export.json").string();
    toolbar->TimeStamp = [] { return std::string("20260102030405"); };
    toolbar->SaveFileDialog = [&](const std::string& proposed) {
        EXPECT_EQ(proposed, "Kavenda MP Presets20260102030405.json");
        return target;
    };
    toolbar->ExportClick();
    EXPECT_EQ(dialogs->Texts.back(), "Preset file saved successfully");
    EXPECT_EQ(json::parse(ReadFileText(target)), Stored());

    // An existing file that cannot be replaced is no success.
    toolbar->SaveFileDialog = [](const std::string&) { return std::string("/proc/version"); };
    toolbar->ExportClick();
    EXPECT_EQ(dialogs->Texts.back(), "Some error happened! Preset file is not exported!");
}

TEST(PresetTileLayout, TheLastPresetIsOnTopAndTheTrackBarsMaximumShowsTheStart) {
    TPresetTileLayout layout{5, 140, 300, 20};
    EXPECT_EQ(layout.PanelHeight(), 5 * 112 + 24);
    EXPECT_EQ(layout.TileLeft(), 11);
    EXPECT_EQ(layout.TileTop(1), 136);
    EXPECT_EQ(layout.TileIndex(0), 4);
    ASSERT_TRUE(layout.TrackBarVisible());
    EXPECT_EQ(layout.ScrollMaximum(), 284);
    EXPECT_EQ(layout.PanelTop(284), 0);
    EXPECT_EQ(layout.PanelTop(0), -284);
    EXPECT_EQ(layout.PanelTop(999), 0);
    EXPECT_FALSE((TPresetTileLayout{2, 140, 300, 20}.TrackBarVisible()));
}

} // namespace

TEST_F(MaskAndPhotoToolbarTest, RestoreDefaultBringsBackTheShippedPresetOfTheProgramFolder) {
    // The program folder as shipped, the user's presets as its first start copies them.
    fs::copy_file(fs::path(KAVENDA_PROGRAM_DIR) / "MPPresets.json", app / "MPPresets.json");
    toolbar.reset();
    file = (home.ConfigFolder() / "MPPresets.json").string();
    toolbar = std::make_unique<TMaskAndPhotoToolbar>(model, &operations, file);
    toolbar->DataSource = &colors;
    toolbar->ReloadPresets();
    toolbar->TileClick(0);
    const std::string shippedName = toolbar->PresetName;
    ASSERT_EQ(shippedName, "White background");
    toolbar->PresetName = "Mine now";
    toolbar->SaveClick();
    EXPECT_EQ(Stored()["presets"][0]["name"], "Mine now");

    dialogs->Texts.clear();
    dialogs->Answers = {IDYES};
    toolbar->RestoreClick();
    EXPECT_EQ(dialogs->Texts, (std::vector<std::string>{"Do you really want to restore this preset?"}));
    EXPECT_EQ(Stored()["presets"][0]["name"], shippedName);
    EXPECT_EQ(toolbar->PresetName, shippedName);
}
