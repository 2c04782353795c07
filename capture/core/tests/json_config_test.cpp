#include "core/app_config.h"
#include "core/config_folder.h"
#include "core/json_config.h"
#include "core/testing/backup_files.h"
#include "core/testing/log_capture.h"
#include "core/testing/recording_dialogs.h"
#include "core/testing/temp_home.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

TEST(JsonConfig, BuildConfigPath) {
    EXPECT_EQ(TMyJsonConfig::BuildConfigPath({"device", "default"}, false), "/device/default");
    EXPECT_EQ(TMyJsonConfig::BuildConfigPath({"device", ""}, false), "/device/");
    EXPECT_EQ(TMyJsonConfig::BuildConfigPath({"device", "", "grando"}, false), "/device/grando");
    // One pass: three slashes in a row become two.
    EXPECT_EQ(TMyJsonConfig::BuildConfigPath({"device", "/", "mode"}, false), "/device//mode");

    TLogCapture log;
    TMyJsonConfig::BuildConfigPath({"device", "4"}, true);
    EXPECT_EQ(log.Count("Checking config for path: /device/4"), 1);
}

class ConfigFiles : public ::testing::Test {
protected:
    ConfigFiles() {
        SetProgramFolder((home.Path() / "program").string());
        fs::create_directories(home.Path() / "program");
    }
    ~ConfigFiles() override {
        FinalizeAppConfigs();
        SetProgramFolder(std::string());
    }

    fs::path ProgramFile(const std::string& name) const { return home.Path() / "program" / name; }

    TTempHome home;
    TLogCapture log;
};

TEST_F(ConfigFiles, PresetsAreReadWithTheirDefaults) {
    WriteText(home.ConfigFolder() / "Filtrano.json", R"({"maskEditSettings": {"presets": [
        {"name": "Shoes", "productId": 2, "opacity": 80, "density": 120},
        {"name": "Glass", "productId": 3, "opacity": 10, "density": 20, "smooth": 7, "hDetector": false},
        {"name": "Shoes", "productId": 4},
        {"name": "Stored by the host", "hDetector": 0}
    ]}, "other": 1})");
    TFiltranoConfig config;
    std::vector<std::string> names = {"stale"};
    LoadMaskEditPresetNames(names, config.JSONConfig);
    EXPECT_EQ(names, (std::vector<std::string>{"Shoes", "Glass", "Shoes", "Stored by the host"}));

    TBackgroundRemovalParams params;
    params.ExtraParams = "-x 1";
    ASSERT_TRUE(LoadMaskEditPreset("Shoes", params, config.JSONConfig));
    EXPECT_EQ(params.Product, brpExtraEdges); // the first of two presets with the name
    EXPECT_EQ(params.Opacity, 80);
    EXPECT_EQ(params.Density, 120);
    EXPECT_EQ(params.Smooth, 2);
    EXPECT_TRUE(params.HDetector);
    EXPECT_EQ(params.ExtraParams, "-x 1");

    ASSERT_TRUE(LoadMaskEditPreset("Glass", params, config.JSONConfig));
    EXPECT_EQ(params.Smooth, 7);
    EXPECT_FALSE(params.HDetector);
    EXPECT_FALSE(LoadMaskEditPreset("glass", params, config.JSONConfig));
    EXPECT_EQ(params.Product, brpGlasses);
    params.HDetector = true;
    ASSERT_TRUE(LoadMaskEditPreset("Stored by the host", params, config.JSONConfig));
    EXPECT_FALSE(params.HDetector); // the plug-ins write the flag as a number

    const TJSONData* presets = config.JSONConfig.FindElement("/maskEditSettings/presets");
    ASSERT_TRUE(presets);
    EXPECT_TRUE(presets->is_array());
    EXPECT_EQ(config.JSONConfig.FindElement("maskEditSettings", false), nullptr);
    EXPECT_EQ(config.JSONConfig.FindElement("other/deeper"), nullptr);
}

TEST_F(ConfigFiles, AMissingConfigurationIsEmptyAndFindsOnlyObjects) {
    TAppConfig missing(AppConfigFileName());
    EXPECT_EQ(
        log.Count("Config file not found: " + ProgramFile("config.json").string() + ". Creating empty one."),
        1);
    EXPECT_EQ(missing.FindObject("device"), nullptr);
    EXPECT_FALSE(fs::exists(ProgramFile("config.json")));

    WriteText(ProgramFile("config.json"), R"({"device": {"grando": {"mode": 1}}, "list": [1], "plain": 3})");
    TAppConfig config(AppConfigFileName());
    EXPECT_EQ(log.Count("Parsing Config file from: " + ProgramFile("config.json").string()), 1);
    ASSERT_TRUE(config.FindObject("device"));
    EXPECT_EQ((*config.FindObject("device"))["grando"]["mode"], 1);
    EXPECT_EQ(config.FindObject("list"), nullptr);
    EXPECT_EQ(config.FindObject("plain"), nullptr);

    WriteText(ProgramFile("config.json"), R"({"device": {"rx": {}}})");
    config.Reload();
    EXPECT_TRUE(config.FindObject("device")->contains("rx"));
}

TEST_F(ConfigFiles, ADamagedFileIsReportedAndTheStartGoesOn) {
    WriteText(ProgramFile("Filtrano.json"), R"({"maskEditSettings": {"presets": [{"name": "Seed"}]}})");
    const fs::path copy = home.ConfigFolder() / "Filtrano.json";
    for (const std::string text : {"{\"device\": ", "[1, 2]", "3", ""}) {
        SCOPED_TRACE(text);
        for (const fs::path& damaged : {ProgramFile("config.json"), copy}) {
            SCOPED_TRACE(damaged.string());
            fs::remove(ProgramFile("config.json"));
            WriteText(copy, R"({"maskEditSettings": {"presets": [{"name": "Mine"}]}})");
            WriteText(damaged, text);
            TDialogsRecorder dialogs;
            ASSERT_NO_THROW(InitAppConfigs());
            ASSERT_TRUE(AppConfig());
            ASSERT_TRUE(FiltranoConfig());
            ASSERT_EQ(dialogs->Boxes.size(), 1u);
            EXPECT_EQ(dialogs->Boxes[0].Flags, MB_ICONERROR);
            const std::vector<fs::path> backups = BackupsOf(damaged);
            if (damaged == copy) {
                EXPECT_NE(dialogs->Boxes[0].Text.find("\"" + damaged.string() + "\" is damaged"), std::string::npos);
                ASSERT_EQ(backups.size(), 1u);
                EXPECT_NE(dialogs->Boxes[0].Text.find(backups[0].string()), std::string::npos);
                std::ifstream in(backups[0]);
                EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
                fs::remove(backups[0]);
            } else {
                // The installation's own file stays as it lies; the user is told once a version.
                EXPECT_NE(dialogs->Boxes[0].Text.find("\"" + damaged.string() + "\" of the installation is damaged"),
                          std::string::npos);
                EXPECT_TRUE(backups.empty());
                std::ifstream in(damaged);
                EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
                FinalizeAppConfigs();
                InitAppConfigs();
                EXPECT_EQ(dialogs->Boxes.size(), 1u) << "told once";
                fs::remove(home.ConfigFolder() / "DamagedSeeds.ini");
            }

            std::vector<std::string> names;
            LoadMaskEditPresetNames(names, FiltranoConfig()->JSONConfig);
            // A damaged copy of the host settings is seeded again from the program folder.
            EXPECT_EQ(names, std::vector<std::string>{damaged == copy ? "Seed" : "Mine"});
            EXPECT_EQ(AppConfig()->FindObject("device"), nullptr);
            FinalizeAppConfigs();
        }
    }
}

TEST_F(ConfigFiles, TheHostSettingsAreSeededFromTheProgramFolder) {
    WriteText(ProgramFile("Filtrano.json"), R"({"maskEditSettings": {"presets": [{"name": "Seed"}]}})");
    InitAppConfigs();
    ASSERT_TRUE(FiltranoConfig());
    EXPECT_EQ(log.Count("Filtrano presets file copied from: " + ProgramFile("Filtrano.json").string()), 1);
    const fs::path copy = home.ConfigFolder() / "Filtrano.json";
    EXPECT_TRUE(fs::exists(copy));

    // The host's own changes are kept; a deleted copy is seeded again at the next start.
    WriteText(copy, R"({"maskEditSettings": {"presets": [{"name": "Mine"}]}})");
    FinalizeAppConfigs();
    InitAppConfigs();
    std::vector<std::string> names;
    LoadMaskEditPresetNames(names, FiltranoConfig()->JSONConfig);
    EXPECT_EQ(names, std::vector<std::string>{"Mine"});

    FinalizeAppConfigs();
    fs::remove(copy);
    InitAppConfigs();
    LoadMaskEditPresetNames(names, FiltranoConfig()->JSONConfig);
    EXPECT_EQ(names, std::vector<std::string>{"Seed"});
}

TEST(JsonConfig, ProductsInTheirOrder) {
    TPropertyList products;
    FillBackgroundRemovalProducts(products);
    ASSERT_EQ(products.size(), 5u);
    EXPECT_EQ(products[2].Text, "Extra Edges");
    EXPECT_EQ(products[4].Value, 4);
}

} // namespace
