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
    EXPECT_EQ(log.Count("is damaged, the default settings serve"), 1);
    ASSERT_EQ(dialogs->Texts.size(), 1u);
    EXPECT_NE(dialogs->Texts[0].find("of the installation is damaged"), std::string::npos) << dialogs->Texts[0];
    CheckAndCopyMPPresetsFile();
    EXPECT_EQ(dialogs->Texts.size(), 1u) << "told once";
    EXPECT_EQ(ReadFileText((app / "MPPresets.json").string()), "[damaged");
}

TEST_F(PresetsFileTest, SavingOverAFileThatCouldNotBeReadKeepsItAsABackup) {
    // No shipped file renews it: the user's text stays until the toolbar saves.
    WriteWorking("{ \"presets\": [ {\"id\": \"mine\"} ");
    TMaskAndPicturePresets presets(working.string());
    presets.LoadFromFile();
    TMaskAndPicturePresetValues values;
    values.ID = "new";
    presets.SetPresetValues(values, "Canon", "Lumio", MaskShot, mpdBoth);
    presets.SaveToFile(working.string());
    EXPECT_EQ(Working()["presets"][0]["id"], "new");
    ASSERT_EQ(Backups(), 1);
    for (const auto& entry : fs::directory_iterator(working.parent_path())) {
        if (entry.path().filename().string().rfind("MPPresets2", 0) == 0) {
            EXPECT_EQ(ReadFileText(entry.path().string()), "{ \"presets\": [ {\"id\": \"mine\"} ");
        }
    }
    presets.SaveToFile(working.string());
    EXPECT_EQ(Backups(), 1) << "once";
}

} // namespace

namespace {

class PresetsObjectTest : public ::testing::Test {
protected:
    std::string File(const std::string& name, const std::string& text) {
        const std::string path = (home.Path() / name).string();
        std::ofstream(path) << text;
        return path;
    }
    static TMaskAndPicturePresetValues Values(const std::string& id) {
        TMaskAndPicturePresetValues v;
        v.ID = id;
        v.Name = "Rings";
        v.Type = "system";
        v.Saturation = -5;
        v.Contrast = 10;
        v.Sharpen = 0;
        v.Brightness = 3;
        v.Camera = {"16", "1/60", "100"};
        v.Platform.Lights = "BB=30";
        return v;
    }
    TTempHome home;
};

TEST_F(PresetsObjectTest, ShotsKeepADefaultEntryAndOneEntryPerDeviceNameInAnyCase) {
    TMaskAndPicturePresets presets(File("MPPresets.json", TMaskAndPicturePresets::EmptyFileText));
    EXPECT_EQ(presets.Version(), "3") << "member names without quotes";
    EXPECT_TRUE(presets.InformationsValid());
    ASSERT_NE(presets.GetPresets(), nullptr);
    EXPECT_TRUE(presets.GetPresets()->empty());

    TMaskAndPicturePresetValues v = Values("");
    presets.SetPresetValues(v, "Canon", "Grando", PictureShot, mpdBoth);
    ASSERT_EQ(v.ID.size(), 38u) << "a new GUID";
    presets.SetPresetValues(v, "", "", MaskShot, mpdBoth);
    v.Camera = {"22", "1/30", "200"};
    presets.SetPresetValues(v, "canon", "", PictureShot, mpdCamera);

    const json stored = *presets.GetPreset(v.ID, "", "", true);
    EXPECT_EQ(stored["adjust_colors"], (json{{"saturation", "-5"}, {"contrast", "10"}, {"sharpen", "0"},
                                              {"brightness", "3"}}));
    EXPECT_EQ(stored["picture"]["camera"],
              json::parse(R"([{"default": {"iso": "", "aperture": "", "speed": ""}},
                              {"Canon": {"iso": "200", "aperture": "22", "speed": "1/30"}}])"));
    EXPECT_EQ(stored["picture"]["platform"],
              json::parse(R"([{"default": {"lights": ""}}, {"Grando": {"lights": "BB=30"}}])"));
    EXPECT_TRUE(presets.HasDeviceEntry(v.ID, "CANON", PictureShot, "camera"));
    EXPECT_FALSE(presets.HasDeviceEntry(v.ID, "Canon", MaskShot, "camera"));

    // A camera without an entry of its own reads the "default" entry; the reduced view keeps the order.
    const json view = *presets.GetPreset(v.ID, "Grando", "Nikon", false);
    std::vector<std::string> keys;
    for (auto it = view.begin(); it != view.end(); ++it) {
        keys.push_back(it.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "type", "description", "adjust_colors", "mask",
                                              "picture", "image"}));
    EXPECT_EQ(TMaskAndPicturePresets::GetPresetValue(view, PictureShot, "camera", "iso", "x"), "");
    EXPECT_EQ(TMaskAndPicturePresets::GetPresetValue(view, PictureShot, "platform", "lights", "x"), "BB=30");
    EXPECT_EQ(TMaskAndPicturePresets::GetPresetValue(view, MaskShot, "camera", "iso", "x"), "100");
    EXPECT_EQ(TMaskAndPicturePresets::GetPresetValue(view, MaskShot, "camera", "gain", "x"), "x");
    EXPECT_FALSE(presets.GetPreset("", "", "", true));
}

TEST_F(PresetsObjectTest, SavedFilesAreOneLineAndReadLikeIndentedOnes) {
    const std::string indented = R"({
      "informations": {"version": "3"},
      "presets": [{"id": "{1}", "name": "A", "type": "system", "image": "", "description": "d\r\ne",
                   "adjust_colors": {"saturation": "0", "contrast": "0", "sharpen": "0", "brightness": "0"},
                   "mask": {"camera": [], "platform": []}, "picture": {"camera": [], "platform": []}}]
    })";
    TMaskAndPicturePresets presets(File("in.json", indented));
    const std::string out = (home.Path() / "out.json").string();
    presets.SaveToFile(out);
    const std::string written = ReadFileText(out);
    EXPECT_EQ(written.find('\n'), std::string::npos);
    EXPECT_EQ(json::parse(written), json::parse(indented));

    // A clone differs in its id and its empty type only; a delete removes the original.
    const std::string clone = presets.ClonePreset("{1}", "");
    json original = *presets.GetPreset("{1}", "", "", true);
    json copy = *presets.GetPreset(clone, "", "", true);
    EXPECT_EQ(copy["type"], "");
    original.erase("id");
    original.erase("type");
    copy.erase("id");
    copy.erase("type");
    EXPECT_EQ(copy, original);
    EXPECT_EQ(presets.ClonePreset("{none}", ""), "");
    presets.DeletePreset("{1}");
    EXPECT_EQ(presets.FillPresetList("name"), (std::vector<std::pair<std::string, std::string>>{{"A", clone}}));
}

TEST_F(PresetsObjectTest, ImportAppendsOnlyNewIdsAndWritesTheUsersFileWhenAsked) {
    const std::string user = File("MPPresets.json", R"({"informations":{"version":"3"},"presets":[{"id":"{1}"}]})");
    const std::string same = File("same.json", R"({presets: [{"id": "{1}", "name": "other"}]})");
    const std::string more = File("more.json", R"({"presets": [{"id": "{2}"}, {"id": "{1}"}, {"id": "{3}"}]})");
    TMaskAndPicturePresets presets(user);
    const std::string before = ReadFileText(user);
    presets.ImportFromFile(same, true);
    EXPECT_EQ(json::parse(ReadFileText(user)), json::parse(before));
    EXPECT_EQ(ReadFileText(user).find('\n'), std::string::npos) << "written again";

    presets.ImportFromFile(more, false);
    std::vector<std::string> ids;
    for (const auto& preset : *presets.GetPresets()) {
        ids.push_back(preset["id"]);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"{1}", "{2}", "{3}"}));
    EXPECT_EQ(json::parse(ReadFileText(user))["presets"].size(), 1u) << "not saved without the flag";
}

} // namespace
