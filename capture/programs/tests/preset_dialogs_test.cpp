#include "core/app_paths.h"
#include "core/file_utils.h"
#include "programs/preset_details.h"
#include "programs/preset_export.h"
#include "programs/preset_groups.h"
#include "programs/tests/presets_test_support.h"
#include "programs/tests/scripted_dialogs.h"

#include <zip.h>

#include <nlohmann/json.hpp>

#include <fstream>

using namespace presets_test;
using json = nlohmann::ordered_json;

namespace {

class PresetDialogsTest : public PresetsFixture {
protected:
    void SetUp() override {
        PresetsFixture::SetUp();
        SetDialogService(dialogs);
    }
    void TearDown() override {
        SetDialogService(nullptr);
        PresetsFixture::TearDown();
    }
    std::shared_ptr<TScriptedDialogs> dialogs = std::make_shared<TScriptedDialogs>();
};

TEST_F(PresetDialogsTest, TheGroupsWindowShowsTheUsersGroupsAndItsResultMovesTheirPresets) {
    WritePresetsFile(shipped, {{"S", "", "", "", "False", "{S}", "Grando"}});
    auto manager = Start();
    AppendRow(*saved, {"A", "", "", "", "False", "{A}", "Shoes"});
    AppendRow(*saved, {"B", "", "", "", "False", "{B}", "Shoes"});
    AppendRow(*saved, {"C", "", "", "", "False", "{C}", "Rings"});
    AppendRow(*saved, {"D", "", "", "", "False", "{D}", "my presets"});
    manager->UpdateGroupList();

    ManagePresetGroups(*manager, [&](TPresetGroupsEditor& editor) {
        TMemTable& rows = editor.Table();
        ASSERT_EQ(Column(rows, TPresetGroupsEditor::NameField), (std::vector<std::string>{"Rings", "Shoes"}))
            << "no fixed and no shipped groups";
        EXPECT_EQ(Column(rows, TPresetGroupsEditor::PresetsNumberField), (std::vector<std::string>{"1", "2"}));
        // A name cleared and kept (No) returns; Shoes becomes Boots; Rings goes; a new group is added.
        dialogs->Answers = {IDNO};
        EXPECT_TRUE(editor.SetRowName(2, ""));
        EXPECT_EQ(rows.RecordFieldText(1, rows.FindField(TPresetGroupsEditor::NameField)), "Shoes");
        EXPECT_FALSE(editor.Modified());
        editor.SetRowName(2, "Boots");
        dialogs->Answers = {IDYES};
        editor.DeleteRow(1);
        editor.AddRow();
        editor.SetRowName(2, "Hats");
        dialogs->Answers = {IDNO};
        EXPECT_FALSE(editor.CanClose());
        editor.Save();
        EXPECT_TRUE(editor.CanClose());
        EXPECT_EQ(editor.RenameLines(), (std::vector<std::string>{"Shoes=Boots", "Rings="}));
    });
    EXPECT_EQ(manager->GetPresetIDsInGroup("Boots"), (std::vector<std::string>{"{A}", "{B}"}));
    EXPECT_EQ(manager->GetPresetIDsInGroup(""), (std::vector<std::string>{"{C}"}));
    EXPECT_EQ(manager->GroupList(), (std::vector<std::string>{"", "Boots", "Grando", "Hats", "my presets"}));
}

TEST_F(PresetDialogsTest, ACancelledGroupsWindowChangesNoPreset) {
    auto manager = Start();
    AppendRow(*saved, {"A", "", "", "", "False", "{A}", "Shoes"});
    ManagePresetGroups(*manager, [](TPresetGroupsEditor& editor) { editor.SetRowName(1, "Boots"); });
    EXPECT_EQ(manager->GetPresetIDsInGroup("Shoes"), (std::vector<std::string>{"{A}"}));
    EXPECT_EQ(manager->GroupList(), (std::vector<std::string>{"Shoes"}));
}

TEST_F(PresetDialogsTest, ExportedPresetsComeBackAsCopiesAndNameClashesGetAStamp) {
    auto manager = Start();
    manager->TimeStamp = [] { return std::string("202601020304"); };
    AppendRow(*saved, {"Red", "warm", "CameraISOSpeed=100", "255", "False", "{R}", "my presets"});
    AppendRow(*saved, {"Blue", "", "", "", "False", "{B}", "Shoes"});
    AppendRow(*saved, {"Grey", "", "", "", "False", "{G}", "Shoes"});
    const std::string file = (home.Path() / "out.pex").string();

    TPresetsImportExport window(*manager);
    window.ExportPresets();
    EXPECT_EQ(dialogs->Texts.back(), "No presets selected for export.");
    window.SetAllChecked(true);
    window.ExportTable().SetRecNo(3);
    window.ExportTable().Edit();
    window.ExportTable().SetFieldText(TPresetsImportExport::CheckField, "False");
    window.ExportTable().Post();
    TPresetsFileDialog asked;
    window.SaveDialog = [&](const TPresetsFileDialog& dialog) {
        asked = dialog;
        return file;
    };
    window.ExportPresets();
    EXPECT_EQ(asked.FileName, "PresetExport_202601020304");
    EXPECT_EQ(asked.InitialFolder, GetDesktopDir());
    EXPECT_EQ(dialogs->Texts.back(), "2 preset(s) successfully exported.");
    const json exported = json::parse(TPresetsPEXFile(file).ReadPresetsJson());
    ASSERT_EQ(exported["presets"].size(), 2u);
    std::vector<std::string> keys;
    for (auto it = exported["presets"][0].begin(); it != exported["presets"][0].end(); ++it) {
        keys.push_back(it.key());
    }
    EXPECT_EQ(keys.back(), "action");
    EXPECT_EQ(keys.front(), PresetField::Name);
    EXPECT_EQ(exported["presets"][0]["memdsPresetsStorageHotKey"], "");

    // The same installation: two copies with new ids and the same names.
    TPresetsImportExport importer(*manager);
    importer.ImportMode = true;
    importer.OpenPresetsImportFile(file);
    ASSERT_TRUE(importer.ImportEnabled());
    importer.ImportPresets();
    EXPECT_EQ(dialogs->Texts.back(), "2 preset(s) successfully imported.");
    EXPECT_EQ(Column(*saved, PresetField::Name), (std::vector<std::string>{"Red", "Blue", "Grey", "Red", "Blue"}));
    EXPECT_NE(saved->RecordFieldText(3, saved->FindField(PresetField::ID)), "{R}");
    EXPECT_EQ(saved->RecordFieldText(3, saved->FindField(PresetField::Presets)), "CameraISOSpeed=100");

    // Another id under a saved name and group gets the stamp; "delete" rows remove their match or are
    // added when nothing matches; missing keys stay empty.
    const std::string other = (home.Path() / "other.pex").string();
    WritePresetsPEXFile(other, R"({"presets": [
        {"memdsPresetsStorageName": "Grey", "memdsPresetsStorageGroup": "Shoes", "memdsPresetsStorageID": "{X}"},
        {"memdsPresetsStorageName": "Gone", "memdsPresetsStorageID": "{R}", "action": "DELETE"},
        {"memdsPresetsStorageName": "Nowhere", "memdsPresetsStorageID": "{N}", "action": "delete"}]})");
    importer.OpenPresetsImportFile(other);
    importer.ImportPresets();
    const std::vector<std::string> names = Column(*saved, PresetField::Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Blue", "Grey", "Red", "Blue", "Grey_202601020304", "Nowhere"}));
    EXPECT_EQ(saved->RecordFieldText(4, saved->FindField(PresetField::Description)), "");

    TMemTable onDisk;
    onDisk.LoadFromFile(user.string());
    EXPECT_EQ(onDisk.RecordCount(), 6) << "the import saves the presets file";
}

TEST_F(PresetDialogsTest, ImportFilesWithoutPresetsAreRefusedWithTheirReason) {
    auto manager = Start();
    TPresetsImportExport window(*manager);
    window.ImportMode = true;

    const std::string empty = (home.Path() / "empty.pex").string();
    {
        int code = 0;
        zip_t* archive = zip_open(empty.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        const char text[] = "not presets";
        zip_file_add(archive, "../presets.json", zip_source_buffer(archive, text, sizeof text - 1, 0), 0);
        zip_close(archive);
    }
    const std::string noKey = (home.Path() / "nokey.pex").string();
    WritePresetsPEXFile(noKey, R"({"other": []})");
    const std::string notZip = (home.Path() / "plain.pex").string();
    std::ofstream(notZip) << "plain text";

    window.OpenPresetsImportFile(empty);
    window.OpenPresetsImportFile(noKey);
    window.OpenPresetsImportFile(notZip);
    ASSERT_EQ(dialogs->Texts.size(), 3u);
    EXPECT_EQ(dialogs->Texts[0], "Empty \"presets.json\" in " + empty) << "no entry of exactly that name";
    EXPECT_EQ(dialogs->Texts[1], "No \"presets\" object in presets import JSON");
    EXPECT_EQ(dialogs->Captions[1], "Presets Import");
    EXPECT_FALSE(window.ImportEnabled());
    EXPECT_FALSE(fs::exists(home.Path() / "presets.json")) << "nothing is extracted";

    // A value the table refuses: no row read so far is left to be imported.
    const std::string badValue = (home.Path() / "bad.pex").string();
    WritePresetsPEXFile(badValue, R"({"presets": [{"memdsPresetsStorageName": "Good"},
        {"memdsPresetsStorageName": "Half", "memdsPresetsStorageHotKey": "x"}]})");
    window.OpenPresetsImportFile(badValue);
    ASSERT_EQ(dialogs->Texts.size(), 4u);
    EXPECT_FALSE(window.ImportEnabled());
    window.ImportPresets();
    EXPECT_EQ(saved->RecordCount(), 0);
}

class TSavingDialog : public IPresetDetailsDialog {
public:
    int Execute(TPresetsManager& manager, const std::string& title, bool editing) override {
        Titles.push_back(title);
        Editing.push_back(editing);
        if (Edit) {
            Edit(*manager.PresetsStorage());
        }
        return Answer;
    }
    std::function<void(TMemTable&)> Edit;
    int Answer = IDOK;
    std::vector<std::string> Titles;
    std::vector<bool> Editing;
};

TEST_F(PresetDialogsTest, TheDetailsDialogCreatesInTheGroupAndKeepsOneDefault) {
    auto manager = Start();
    TSavingDialog dialog;
    dialog.Edit = [](TMemTable& t) { t.SetFieldText(PresetField::IsDefault, "True"); };
    ShowPresetDetailsForm(*manager, PresetDetailsCreate, "my presets", dialog);
    ShowPresetDetailsForm(*manager, PresetDetailsCreate, "my presets", dialog);
    EXPECT_EQ(dialog.Titles[0], "Preset Details - New Preset");
    EXPECT_FALSE(dialog.Editing[0]);
    EXPECT_EQ(Column(*saved, PresetField::Name), (std::vector<std::string>{"Preset#1", "Preset#2"}));
    EXPECT_EQ(Column(*saved, PresetField::Group), (std::vector<std::string>{"my presets", "my presets"}));
    EXPECT_EQ(Column(*saved, PresetField::IsDefault), (std::vector<std::string>{"False", "True"}));
    EXPECT_EQ(manager->DefaultPresetID(), saved->RecordFieldText(1, saved->FindField(PresetField::ID)));

    // Unticking the default leaves none; an empty id gets one when opened; Cancel keeps the record.
    saved->SetRecNo(2);
    dialog.Edit = [](TMemTable& t) { t.SetFieldText(PresetField::IsDefault, "False"); };
    ShowPresetDetailsForm(*manager, PresetDetailsEdit, "", dialog);
    EXPECT_EQ(dialog.Titles[2], "Preset Details - Edit Preset");
    EXPECT_TRUE(dialog.Editing[2]);
    EXPECT_EQ(manager->DefaultPresetID(), "");
    saved->Edit();
    saved->SetFieldText(PresetField::ID, " ");
    saved->Post();
    dialog.Edit = nullptr;
    ShowPresetDetailsForm(*manager, PresetDetailsEdit, "", dialog);
    EXPECT_EQ(saved->FieldText(PresetField::ID).size(), 38u);
    dialog.Edit = [](TMemTable& t) { t.SetFieldText(PresetField::Name, "Changed"); };
    dialog.Answer = IDCANCEL;
    ShowPresetDetailsForm(*manager, PresetDetailsEdit, "", dialog);
    EXPECT_EQ(saved->FieldText(PresetField::Name), "Preset#2");
    EXPECT_EQ(saved->State(), mtsBrowse);
}

TEST_F(PresetDialogsTest, TheDefaultPresetIsOfferedWhileTheSettingAsksForIt) {
    auto manager = Start();
    AppendRow(*saved, {"Studio", "", "CameraISOSpeed=200", "", "True", "{D}", "default"});
    manager->SetDefaultPresetID("{D}");
    TSettingsList settings;
    int optimal = 0;
    EXPECT_FALSE(OfferDefaultPreset(*manager, settings, [&] { ++optimal; })) << "no setting: no window";
    SetSettingValue(settings, "ShowPresetWindow", "-1");
    EXPECT_TRUE(OfferDefaultPreset(*manager, settings, [&] { ++optimal; }));
    ASSERT_EQ(dialogs->Windows.size(), 1u);
    EXPECT_EQ(dialogs->Windows[0].Text, "Do you want to apply default preset (Studio)?");
    EXPECT_EQ(dialogs->Windows[0].Caption, "Default preset executor");
    EXPECT_EQ(dialogs->Windows[0].SettingName, "ShowPresetWindow");
    EXPECT_EQ(current->FieldText("CameraISOSpeed"), "200");
    EXPECT_EQ(optimal, 0);

    manager->SetDefaultPresetID("");
    OfferDefaultPreset(*manager, settings, [&] { ++optimal; });
    EXPECT_EQ(dialogs->Windows[1].Text, "Do you want to apply optimal settings?");
    EXPECT_EQ(optimal, 1);

    SetSettingValue(settings, "ShowPresetWindow", "maybe");
    EXPECT_THROW(OfferDefaultPreset(*manager, settings, nullptr), std::runtime_error);
}

// Two cameras connecting at once: the second connection comes while the first question is open.
TEST_F(PresetDialogsTest, ACameraConnectingWhileTheQuestionIsOpenIsNotAskedAgain) {
    auto manager = Start();
    TSettingsList settings;
    SetSettingValue(settings, "ShowPresetWindow", "-1");
    int optimal = 0;
    bool inner = true;
    dialogs->WhileShown = [&] { inner = OfferDefaultPreset(*manager, settings, [&] { ++optimal; }); };
    EXPECT_TRUE(OfferDefaultPreset(*manager, settings, [&] { ++optimal; }));
    EXPECT_FALSE(inner);
    EXPECT_EQ(dialogs->Windows.size(), 1u);
    EXPECT_EQ(optimal, 1);
    EXPECT_TRUE(OfferDefaultPreset(*manager, settings, [&] { ++optimal; })) << "a later connection asks again";
    EXPECT_EQ(dialogs->Windows.size(), 2u);
}

} // namespace
