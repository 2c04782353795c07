#include "core/config_folder.h"
#include "core/file_utils.h"
#include "core/message_box.h"
#include "core/testing/log_capture.h"
#include "core/testing/temp_home.h"
#include "programs/mask_and_picture_presets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

class TRecordingDialogs : public IDialogService {
public:
    int MessageBox(const std::string& text, const std::string&, int flags) override {
        Texts.push_back(text);
        EXPECT_EQ(flags, MB_ICONERROR);
        return IDOK;
    }
    int ShowInfoWindow(const TInfoWindowRequest&) override { return IDOK; }
    void SetWaitCursor(bool) override {}
    std::vector<std::string> Texts;
};

class PresetsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = home.Path() / "app";
        fs::create_directories(app);
        SetProgramFolder(app.string());
        working = home.ConfigFolder() / "MPPresets.json";
        fs::create_directories(working.parent_path());
        SetDialogService(dialogs);
    }
    void TearDown() override {
        SetDialogService(nullptr);
        SetProgramFolder("");
    }
    void WriteShipped(const json& presets) {
        std::ofstream(app / "MPPresets.json")
            << json{{"informations", {{"version", "3"}}}, {"presets", presets}}.dump();
    }
    void WriteWorking(const std::string& text) { std::ofstream(working) << text; }
    json Working() const { return json::parse(ReadFileText(working.string())); }
    int Backups() const {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(working.parent_path())) {
            const std::string name = entry.path().filename().string();
            n += name.rfind("MPPresets2", 0) == 0;
        }
        return n;
    }

    TTempHome home;
    fs::path app;
    fs::path working;
    std::shared_ptr<TRecordingDialogs> dialogs = std::make_shared<TRecordingDialogs>();
};

TEST_F(PresetsFileTest, AnOldVersionGetsTheShippedPresetsAndKeepsTheUsersOwn) {
    WriteShipped(json::array({{{"id", "s1"}, {"type", "system"}}}));
    WriteWorking(R"({"informations":{"version":"2"},"presets":[
        {"id":"old","type":"system"},{"id":"mine","type":"user","lights":"BB=40"}]})");
    CheckAndCopyMPPresetsFile();

    const json result = Working();
    EXPECT_EQ(result["informations"]["version"], "3");
    ASSERT_EQ(result["presets"].size(), 2u);
    EXPECT_EQ(result["presets"][0]["id"], "s1");
    EXPECT_EQ(result["presets"][1]["id"], "mine");
    EXPECT_EQ(result["presets"][1]["lights"], "BB=40");
    EXPECT_EQ(dialogs->Texts, (std::vector<std::string>{
                                  "Presets file has invalid Version information. File will be overwritten"}));
    EXPECT_EQ(Backups(), 1);
}

TEST_F(PresetsFileTest, ACurrentFileIsLeftAlone) {
    WriteShipped(json::array({{{"id", "s1"}, {"type", "system"}}, {{"id", "s2"}, {"type", "system"}}}));
    const std::string current = R"({"informations":{"version":"3"},"presets":[{"id":"mine","type":"user"}]})";
    WriteWorking(current);
    CheckAndCopyMPPresetsFile();
    EXPECT_EQ(ReadFileText(working.string()), current);
    EXPECT_TRUE(dialogs->Texts.empty());
    EXPECT_EQ(Backups(), 0);
}

TEST_F(PresetsFileTest, BrokenOrMissingWorkingCopiesAreRebuilt) {
    WriteShipped(json::array({{{"id", "s1"}, {"type", "system"}}}));
    CheckAndCopyMPPresetsFile(); // none yet: copied without a question
    EXPECT_EQ(Working()["presets"].size(), 1u);
    EXPECT_TRUE(dialogs->Texts.empty());

    WriteWorking("{ not json");
    CheckAndCopyMPPresetsFile();
    EXPECT_EQ(Working()["presets"][0]["id"], "s1");
    EXPECT_EQ(dialogs->Texts, (std::vector<std::string>{"Presets file is broken. File will be overwritten"}));
    EXPECT_EQ(Backups(), 1);
}

TEST_F(PresetsFileTest, AMissingOrDamagedShippedFileLeavesTheUsersCopy) {
    CheckAndCopyMPPresetsFile(); // neither exists: an empty current file
    const json fresh = Working();
    EXPECT_EQ(fresh["informations"]["version"], "3");
    EXPECT_TRUE(fresh["presets"].empty());

    const std::string mine = R"({"informations":{"version":"2"},"presets":[{"id":"mine"}]})";
    WriteWorking(mine);
    CheckAndCopyMPPresetsFile();
    EXPECT_EQ(ReadFileText(working.string()), mine);

    std::ofstream(app / "MPPresets.json") << "[damaged";
    TLogCapture log;
    CheckAndCopyMPPresetsFile();
    EXPECT_EQ(ReadFileText(working.string()), mine);
    EXPECT_EQ(log.Count("the shipped presets file is damaged"), 1);
    EXPECT_TRUE(dialogs->Texts.empty());
}

} // namespace
