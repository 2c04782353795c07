// The seed files of the program folder, each read by the reader the programs use.
#include "core/app_config.h"
#include "core/config_folder.h"
#include "core/file_utils.h"
#include "core/json_config.h"
#include "core/po_file.h"
#include "core/shared_tables.h"
#include "core/shipped_files.h"
#include "core/testing/log_capture.h"
#include "core/testing/temp_home.h"
#include "programs/background_removal_runner.h"
#include "programs/capture_devices.h"
#include "programs/mask_and_picture_presets.h"
#include "programs/mem_table.h"
#include "programs/presets_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace fs = std::filesystem;

namespace {

const fs::path ProgramDir = KAVENDA_PROGRAM_DIR;

class TSeedTurntable : public ICaptureTurntable {
public:
    explicit TSeedTurntable(std::string code) : code_(std::move(code)) {}
    TPlatformFamily GetPlatformFamily() const override { return TPlatformFamily{}; }
    std::string GetFamilyCode() const override { return code_; }
    std::string GetPlatformName() const override { return code_; }
    bool HasLights() const override { return true; }
    std::string GetLightsString() const override { return {}; }
    void SetLightsFromString(const std::string&) override {}
    std::string GetMaskLights() const override { return {}; }
    std::string GetPictureLights() const override { return {}; }
    void SetMaskLights(const std::string&) override {}
    void SetPictureLights(const std::string&) override {}

private:
    std::string code_;
};

class Seeds : public ::testing::Test {
protected:
    Seeds() { SetProgramFolder(ProgramDir.string()); }
    ~Seeds() override { SetProgramFolder({}); }

    TTempHome home;
    TLogCapture log;
};

} // namespace

TEST_F(Seeds, ThePresetsStoreGivesAWorkingDefaultPreset) {
    TMemTable shipped;
    shipped.LoadFromFile((ProgramDir / "Presets").string());
    TMemTable expected;
    DefineSavedPresetsFields(expected);
    ASSERT_EQ(shipped.FieldCount(), expected.FieldCount());
    for (int f = 0; f < expected.FieldCount(); ++f) {
        EXPECT_EQ(shipped.Fields()[f].Name, expected.Fields()[f].Name);
    }
    EXPECT_GE(shipped.RecordCount(), 4);

    // First use: the user's copy comes from the shipped one and its default preset applies.
    TPresetsManager manager;
    TMemTable current;
    DefineCurrentPresetFields(current);
    current.AddField("PlatformLights", mftString, 100);
    TMemTable presets;
    manager.InitStorages(current, presets);
    EXPECT_TRUE(fs::exists(home.ConfigFolder() / "Presets"));
    EXPECT_EQ(manager.DefaultPresetName(), "White backdrop");
    std::vector<std::string> names;
    for (int r = 0; r < presets.RecordCount(); ++r) {
        names.push_back(presets.RecordFieldText(r, presets.FindField(PresetField::Name)));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"White backdrop", "Black backdrop", "Jewellery", "360 spin",
                                               "Glass and bottles"}));
    ASSERT_TRUE(manager.FindPresetByID("{A3C5E0F1-7B2D-4C8E-9F10-2D4B6A8C0003}"));
    manager.ApplyPreset();
    EXPECT_EQ(current.FieldText("CameraApertureSize"), "22");
    EXPECT_EQ(current.FieldText("CameraShutterSpeed"), "1/30");
    EXPECT_EQ(current.FieldText("PlatformLights"),
              "TB=100,TC=100,BLF=50,BB=80,BR=50,BC=80,BRF=50,TT=100,BL=50");
}

TEST_F(Seeds, TheMaskAndPhotoPresetsAreCurrentSystemPresetsWithBothShots) {
    CheckAndCopyMPPresetsFile();
    EXPECT_EQ(log.Count("MergeOrCopyMPPresetsFile"), 0) << "the seed was taken as damaged";
    TMaskAndPicturePresets working((home.ConfigFolder() / "MPPresets.json").string());
    working.LoadFromFile();
    EXPECT_EQ(working.Version(), "3");
    const auto list = working.FillPresetList("name");
    ASSERT_GE(list.size(), 3u);
    TMaskAndPicturePresets shipped((ProgramDir / "MPPresets.json").string());
    for (const auto& [name, id] : list) {
        SCOPED_TRACE(name);
        const auto preset = working.GetPreset(id, "Lumio", "Canon EOS", false);
        ASSERT_TRUE(preset);
        EXPECT_EQ((*preset)["type"], "system");
        EXPECT_FALSE(
            TMaskAndPicturePresets::GetPresetValue(*preset, MaskShot, "platform", "lights", "").empty());
        EXPECT_FALSE(
            TMaskAndPicturePresets::GetPresetValue(*preset, PictureShot, "camera", "speed", "").empty());
        EXPECT_TRUE(shipped.GetPreset(id, "", "", true)); // what "Restore default" takes
    }
}

TEST_F(Seeds, TheDeviceConfigurationAnswersEveryLookUpOfTheRunner) {
    TAppConfig config(AppConfigFileName());
    EXPECT_EQ(log.Count("Config file not found"), 0);
    ASSERT_NE(config.FindObject("device"), nullptr);
    for (const char* family : PlatformFamilyWords) {
        const TSeedTurntable turntable(family);
        const TBackgroundRemovalConfig lookup(&config.JSONConfig, &turntable);
        ASSERT_FALSE(lookup.DeviceNodePath().empty()) << family;
        for (const auto mode : {brmFast, brmStandard}) {
            for (const auto kind : {brtDefault, brtGlass, brtShadow}) {
                for (std::size_t product = 0; product < BackgroundRemovalProductWords.size(); ++product) {
                    SCOPED_TRACE(std::string(family) + " " + std::to_string(mode) + " " +
                                 std::to_string(kind) + " " + BackgroundRemovalProductWords[product]);
                    TBackgroundRemovalParams params;
                    params.Mode = mode;
                    params.Turntable = kind;
                    params.Product = static_cast<TBackgroundRemovalProduct>(product);
                    const TJSONData* node = lookup.ProductNode(params, true);
                    ASSERT_NE(node, nullptr);
                    EXPECT_TRUE(node->at("cliporaLights").contains("pic1"));
                    EXPECT_TRUE(node->at("cliporaCamera").contains("aper16"));
                    EXPECT_EQ(node->contains("shadowLights") && node->contains("shadowCamera"),
                              kind == brtShadow);
                }
            }
        }
    }
}

TEST_F(Seeds, TheToolsHostSettingsCarryTheMaskEditPresets) {
    TFiltranoConfig config;
    EXPECT_EQ(log.Count("Filtrano presets file copied from: " + (ProgramDir / "Filtrano.json").string()), 1);
    std::vector<std::string> names;
    LoadMaskEditPresetNames(names, config.JSONConfig);
    ASSERT_GE(names.size(), 3u);
    TBackgroundRemovalParams params;
    ASSERT_TRUE(LoadMaskEditPreset("Glasses", params, config.JSONConfig));
    EXPECT_EQ(params.Product, brpGlasses);
    EXPECT_EQ(params.Opacity, 50);
    EXPECT_TRUE(params.HDetector);
    EXPECT_NE(config.FindObject("hostSettings"), nullptr);
}

TEST_F(Seeds, TheLanguageFolderHasASortableDateAndListsTheLanguages) {
    const std::string date = DateOfDataText(ReadFileText((ProgramDir / "languages" / "data").string()));
    EXPECT_TRUE(std::regex_match(date, std::regex(R"(\d{4}-\d{2}-\d{2})"))) << date;
    const std::string list = ReadFileText((ProgramDir / "languages" / "languages.ini").string());
    EXPECT_NE(list.find("English=en"), std::string::npos);
    EXPECT_NE(list.find("=pl"), std::string::npos);
    for (const char* program : {"Kavenda", "Imprella"}) {
        SCOPED_TRACE(program);
        const TPOFile polish((ProgramDir / "languages" / (std::string(program) + ".pl.po")).string(), false);
        EXPECT_GT(polish.Items().size(), 300u);
        // The English texts the programs return to: every entry, none translated.
        const TPOFile english((ProgramDir / (std::string(program) + ".po")).string(), true);
        EXPECT_GT(english.Items().size(), 300u);
        for (const auto& item : english.Items()) {
            EXPECT_TRUE(item->Translation.empty()) << item->IdentifierLow;
        }
    }
}
