#include "core/check_new_version.h"
#include "core/file_utils.h"
#include "core/message_box.h"
#include "core/testing/log_capture.h"
#include "core/testing/temp_home.h"
#include "core/ui_model.h"
#include "core/xml_prop_storage.h"
#include "mainwindow/main_window_settings.h"
#include "publish/tessivar_account_key.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class TBoxes : public IDialogService {
public:
    int MessageBox(const std::string& text, const std::string&, int flags) override {
        Boxes.emplace_back(text, flags);
        return IDOK;
    }
    int ShowInfoWindow(const TInfoWindowRequest&) override { return IDOK; }
    void SetWaitCursor(bool) override {}
    std::vector<std::pair<std::string, int>> Boxes;
};

class MainWindowSettings : public ::testing::Test {
protected:
    void SetUp() override { SetDialogService(boxes); }
    void TearDown() override {
        SetDialogService(nullptr);
        SetUpdateServerAddress("");
    }

    void WriteSettings(const std::string& inner) {
        std::ofstream(file, std::ios::binary) << "<?xml version=\"1.0\"?><CONFIG><Settings>" << inner
                                              << "</Settings></CONFIG>";
    }
    // A fresh model and state read from the file.
    void Restore() {
        model = std::make_unique<TUIModel>();
        state = TMainWindowSettingsState{};
        settings = std::make_unique<TMainWindowSettings>(*model, state);
        settings->Shortcuts = {TShortcutBinding{"actTakePicture", [this] { return shortcut; },
                                                [this](const std::string& v) { shortcut = v; }}};
        ASSERT_TRUE(RestoreMainWindowSettings(*settings, file));
    }
    void Save() { SaveMainWindowSettings(*settings, file); }
    std::string Stored(const std::string& key) {
        TXMLPropStorage storage;
        storage.SetFileName(file);
        storage.SetRootNodePath(MainWindowSettingsRoot);
        storage.Restore();
        return storage.ReadString(key, "<none>");
    }

    TTempHome home;
    std::string file = (home.Path() / "Kavenda.xml").string();
    std::shared_ptr<TBoxes> boxes = std::make_shared<TBoxes>();
    std::unique_ptr<TUIModel> model;
    TMainWindowSettingsState state;
    std::unique_ptr<TMainWindowSettings> settings;
    std::string shortcut = "Ctrl+Return";
};

TEST_F(MainWindowSettings, AMissingFileGivesTheDefaults) {
    Restore();
    EXPECT_EQ(model->ApplicationPicturesPath(), "");
    EXPECT_EQ(model->ApplicationLanguage(), "en");
    EXPECT_EQ(model->StandbyTime, 1800);
    EXPECT_TRUE(model->UseStandby);
    EXPECT_EQ(model->LiveViewSpeed(), 500);
    EXPECT_EQ(model->CameraMultiFocusStepSize(), 2);
    EXPECT_EQ(model->CameraMultiFocusStepDelay(), 200);
    EXPECT_EQ(model->PictureBrowserThumbnailSize(), 6);
    EXPECT_EQ(model->JPGCompressionQualityValue(), 95);
    EXPECT_EQ(model->ImageProcessorThreadMaxCount(), 3);
    EXPECT_EQ(model->ImageProcessorCommandsMaxCount(), 10);
    EXPECT_EQ(model->BackgroundRemovalParams().Opacity, -1);
    EXPECT_EQ(model->BackgroundRemovalParams().Mode, brmStandard);
    EXPECT_TRUE(model->BackgroundRemovalParams().UseDefaultParams);
    EXPECT_EQ(model->TessivarURL, DefaultTessivarURL);
    EXPECT_EQ(model->CameraVendor, cvNone);
    EXPECT_EQ(model->AutoCrop.Contrast, 90);
    EXPECT_EQ(model->OstrivaneProperties.DetailFilter, 750);
    EXPECT_EQ(GetSettingValue(model->Switches, "OpenPicturePreview"), "0");
    EXPECT_EQ(GetSettingValue(model->Switches, "PictureSizeWarning"), "-1");
    EXPECT_EQ(state.Placement.Top, 100);
    EXPECT_EQ(state.Placement.Width, MainWindowMinWidth);
    EXPECT_EQ(shortcut, "Ctrl+Return") << "no stored shortcut keeps the designed one";
}

TEST_F(MainWindowSettings, WhatIsSavedIsReadBackAndUnknownKeysStay) {
    WriteSettings("<CheckNewVersionURL Value=\"https://u.example/\"/><CliporaPresets Value=\"x;y\"/>");
    Restore();
    model->SetApplicationPicturesPath("/home/u/Pictures");
    model->SetPictureExplorerPath("/home/u/Pictures/Serie_001_1V8H");
    model->SetApplicationLanguage("pl");
    model->StandbyTime = 600;
    model->UseStandby = false;
    model->SetLiveViewSpeed(250);
    model->SetCameraMultiFocus(3, 150);
    model->PictureBrowserHistory = {"/a b", "/c,d", "/e"};
    model->SetPlatformLightsState("BB=40,L1=80");
    TBackgroundRemovalParams p = model->BackgroundRemovalParams();
    p.Product = brpGlasses;
    p.ExtraParams = "-x 1";
    model->SetBackgroundRemovalParams(p);
    model->AutoCrop.Border = 8;
    model->OstrivaneProperties.NoiseLevel = 70;
    model->CameraVendor = cvNikon;
    SetSettingValue(model->Switches, "ShowPresetWindow", "0");
    state.Placement = TWindowPlacement{false, 30, 40, 1500, 900};
    state.TopPresetGroup = "[My Presets]";
    state.TopPresetGroupList = "a\nb\n";
    shortcut = "Ctrl+T";
    Save();

    shortcut = "";
    Restore();
    EXPECT_EQ(model->ApplicationPicturesPath(), "/home/u/Pictures");
    EXPECT_EQ(model->PictureExplorerPath(), "/home/u/Pictures/Serie_001_1V8H");
    EXPECT_EQ(model->ApplicationLanguage(), "pl");
    EXPECT_EQ(model->StandbyTime, 600);
    EXPECT_FALSE(model->UseStandby);
    EXPECT_EQ(model->LiveViewSpeed(), 250);
    EXPECT_EQ(model->CameraMultiFocusStepSize(), 3);
    EXPECT_EQ(model->CameraMultiFocusStepDelay(), 150);
    EXPECT_EQ(model->PictureBrowserHistory, (std::vector<std::string>{"/a b", "/c,d", "/e"}));
    EXPECT_EQ(model->PlatformLightsState(), "BB=40,L1=80");
    EXPECT_EQ(state.InitialLightsState, "BB=40,L1=80");
    EXPECT_EQ(model->BackgroundRemovalParams().Product, brpGlasses);
    EXPECT_EQ(model->BackgroundRemovalParams().ExtraParams, "-x 1");
    EXPECT_EQ(model->AutoCrop.Border, 8);
    EXPECT_EQ(model->OstrivaneProperties.NoiseLevel, 70);
    EXPECT_EQ(model->CameraVendor, cvNikon);
    EXPECT_EQ(GetSettingValue(model->Switches, "ShowPresetWindow"), "0");
    EXPECT_EQ(state.Placement.Left, 40);
    EXPECT_EQ(state.Placement.Height, 900);
    EXPECT_EQ(state.TopPresetGroup, "[My Presets]");
    EXPECT_EQ(state.TopPresetGroupList, "a\nb\n");
    EXPECT_EQ(shortcut, "Ctrl+T");
    EXPECT_EQ(Stored("AppVersion"), "5.1  [64bit]");
    EXPECT_EQ(Stored("UseStandby"), "False");
    EXPECT_EQ(Stored("CheckNewVersionURL"), "https://u.example/");
    EXPECT_EQ(Stored("CliporaPresets"), "x;y");
}

TEST_F(MainWindowSettings, BooleansAndFlagsAreReadLeniently) {
    struct TCase {
        const char* Stored;
        bool UseStandby;
        const char* Flag;
    };
    for (const TCase& c : {TCase{"0", false, "0"}, TCase{"False", false, "0"}, TCase{"false", false, "0"},
                           TCase{"-1", true, "-1"}, TCase{"True", true, "-1"}, TCase{"7", true, "-1"},
                           TCase{"yes", true, "-1"}, TCase{"", true, "-1"}}) {
        WriteSettings(std::string("<UseStandby Value=\"") + c.Stored + "\"/><PictureSizeWarning Value=\"" +
                      c.Stored + "\"/>");
        Restore();
        EXPECT_EQ(model->UseStandby, c.UseStandby) << c.Stored;
        EXPECT_EQ(GetSettingValue(model->Switches, "PictureSizeWarning"), c.Flag) << c.Stored;
    }
    WriteSettings("<StandbyTime Value=\"ten\"/><LiveViewSpeed Value=\"20\"/>");
    Restore();
    EXPECT_EQ(model->StandbyTime, 1800);
    EXPECT_EQ(model->LiveViewSpeed(), 100) << "the model keeps its limit";
}

TEST_F(MainWindowSettings, FilesOfVersionsBefore308LoseTheirVideoRecordingEndDelay) {
    for (const auto& [version, kept] : std::vector<std::pair<std::string, bool>>{
             {"", false}, {"3.0.7", false}, {"2.9", false}, {"3.0.8", true}, {"5.1  [64bit]", true}}) {
        WriteSettings((version.empty() ? std::string() : "<AppVersion Value=\"" + version + "\"/>") +
                      "<VideoRecordingEndDelay Value=\"1500\"/>");
        Restore();
        EXPECT_EQ(model->VideoRecordingEndDelay, kept ? 1500 : 0) << '"' << version << '"';
    }
}

TEST_F(MainWindowSettings, KeysAreMatchedWithoutRegardToLetterCase) {
    WriteSettings("<usestandby Value=\"False\"/><CAMERAVENDOR Value=\"1\"/><autocrop><border Value=\"3\"/></autocrop>");
    Restore();
    EXPECT_FALSE(model->UseStandby);
    EXPECT_EQ(model->CameraVendor, cvCanon);
    EXPECT_EQ(model->AutoCrop.Border, 3);
    Save();
    const std::string text = ReadFileText(file);
    EXPECT_NE(text.find("<usestandby Value=\"False\""), std::string::npos);
    EXPECT_EQ(text.find("UseStandby"), std::string::npos) << "no second node of another spelling";
}

TEST_F(MainWindowSettings, AMaximisedWindowKeepsItsLastNormalBoundsInTheFile) {
    Restore();
    state.Placement = TWindowPlacement{false, 20, 30, 1300, 800};
    Save();
    state.Placement = TWindowPlacement{true, 0, 0, 1920, 1080};
    Save();
    EXPECT_EQ(Stored("KavendaMaximized"), "True");
    EXPECT_EQ(Stored("Kavenda.Top"), "20");
    EXPECT_EQ(Stored("Kavenda.Width"), "1300");
    Restore();
    EXPECT_TRUE(state.Placement.Maximized);
    EXPECT_EQ(state.Placement.Height, 800);
}

TEST_F(MainWindowSettings, PresentationSettingsKeepTheirOwnFormats) {
    Restore();
    state.Presentation.CheckBox1360 = true;
    state.Presentation.DirectoryName = "My own name";
    Save();
    EXPECT_EQ(Stored("Quillane.CheckBox1360"), "-1");
    EXPECT_EQ(Stored("Quillane.CheckBoxOrig"), "0");
    EXPECT_EQ(Stored("Quillane.DirectoryName"), "QUILLANE_Presentation");
}

TEST_F(MainWindowSettings, ADamagedFileIsReportedMovedAsideAndTheDefaultsStay) {
    const std::string damaged = "<CONFIG><Settings><CameraVendor Value=\"1\"/>";
    std::ofstream(file, std::ios::binary) << damaged;
    TLogCapture log;
    model = std::make_unique<TUIModel>();
    settings = std::make_unique<TMainWindowSettings>(*model, state);
    EXPECT_FALSE(RestoreMainWindowSettings(*settings, file));
    EXPECT_EQ(model->CameraVendor, cvNone);
    ASSERT_EQ(boxes->Boxes.size(), 1u);
    EXPECT_EQ(boxes->Boxes[0].first.rfind("Your application settings file is corrupted:\r\n\r\n", 0), 0u);
    EXPECT_NE(boxes->Boxes[0].first.find("New settings file will be created with default values."),
              std::string::npos);
    EXPECT_EQ(boxes->Boxes[0].second, MB_ICONEXCLAMATION);
    EXPECT_FALSE(fs::exists(file));
    std::vector<fs::path> aside;
    for (const fs::directory_entry& entry : fs::directory_iterator(home.Path())) {
        if (entry.path().filename().string().rfind("Kavenda_", 0) == 0) {
            aside.push_back(entry.path());
        }
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0].filename().string().size(), std::string("Kavenda_YYYYMMDD_HHMMSS.xml").size());
    EXPECT_EQ(ReadFileText(aside[0].string()), damaged);

    // The next save writes a fresh file.
    Save();
    EXPECT_EQ(Stored("CameraVendor"), "0");
}

} // namespace
