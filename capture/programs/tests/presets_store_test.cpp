#include "core/file_utils.h"
#include "core/testing/log_capture.h"
#include "core/testing/recording_dialogs.h"
#include "programs/tests/presets_test_support.h"

#include <fstream>

using namespace presets_test;

namespace {

TEST(MemTable, AFileKeepsTypesAndEmptyValuesAndLongTextsAreCutAtACharacter) {
    TTempHome home;
    const std::string file = (home.Path() / "t").string();
    TMemTable table;
    table.AddField("Text", mftString, 4);
    table.AddField("Number", mftInteger);
    table.AddField("Flag", mftBoolean);
    table.Open();
    table.Append();
    table.SetFieldText("Text", "h\xC3\xA9llo"); // 6 bytes: cut to "hél", not inside the "é"
    table.SetFieldText("Number", "-42");
    table.SetFieldText("flag", "true");
    table.Post();
    table.Append();
    table.Post();
    EXPECT_THROW(table.SetFieldText("Number", "1"), std::runtime_error) << "not in edit mode";
    table.Edit();
    EXPECT_THROW(table.SetFieldText("Number", "x"), std::runtime_error);
    table.Cancel();
    table.SaveToFile(file);

    TMemTable loaded;
    loaded.LoadFromFile(file);
    ASSERT_EQ(loaded.FieldCount(), 3);
    EXPECT_EQ(loaded.Fields()[0].Size, 4);
    ASSERT_EQ(loaded.RecordCount(), 2);
    EXPECT_EQ(loaded.RecordFieldText(0, 0), "h\xC3\xA9l");
    EXPECT_EQ(loaded.RecordFieldText(0, 1), "-42");
    EXPECT_EQ(loaded.RecordFieldText(0, 2), "True");
    for (int f = 0; f < 3; ++f) {
        EXPECT_EQ(loaded.RecordFieldText(1, f), "");
    }
}

TEST(MemTable, ADamagedFileIsRefusedAndTheTableKeepsItsRecords) {
    TTempHome home;
    const std::string file = (home.Path() / "t").string();
    TMemTable table;
    table.AddField("Text", mftString, 10);
    table.Open();
    table.Append();
    table.SetFieldText("Text", "kept");
    table.Post();
    const std::string bytes = table.SaveToBytes();
    for (const std::string& damaged : {bytes.substr(0, bytes.size() - 3), std::string("junk"), bytes + "x"}) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;
        EXPECT_THROW(table.LoadFromFile(file), std::runtime_error);
        ASSERT_EQ(table.RecordCount(), 1);
        EXPECT_EQ(table.FieldText("Text"), "kept");
    }
}

TEST(MemTable, ARefusedInsertLeavesTheOneRecord) {
    TMemTable table;
    table.AddField("Text", mftString, 10);
    table.BeforeInsert = [](TMemTable& t) {
        if (t.RecordCount() > 0) {
            throw TMemTableAbort();
        }
    };
    table.Open();
    EXPECT_TRUE(table.Append());
    table.Post();
    EXPECT_FALSE(table.Append());
    EXPECT_EQ(table.RecordCount(), 1);
    EXPECT_EQ(table.State(), mtsBrowse);
}

TEST_F(PresetsFixture, AFirstStartCopiesTheShippedPresetsAndTheNextAddsNothing) {
    WritePresetsFile(shipped, {{"Shoes", "", "", "", "False", "{A}", "default"}});
    {
        auto manager = Start();
        EXPECT_EQ(Column(*saved, PresetField::ID), (std::vector<std::string>{"{A}"}));
    }
    ASSERT_TRUE(fs::exists(user));
    {
        TLogCapture log;
        auto manager = Start();
        EXPECT_EQ(log.Count("MERGING"), 0);
    }
    EXPECT_EQ(CountBackups(home.ConfigFolder(), "Presets"), 0);
}

TEST_F(PresetsFixture, ShippedPresetsWithNewIdsAreMergedAfterABackup) {
    WritePresetsFile(user, {{"Mine", "", "", "", "False", "{A}", "my presets"}});
    // {a} differs only in letter case: a new preset.
    WritePresetsFile(shipped, {{"Same", "", "", "", "False", "{A}", "default"},
                               {"Other case", "", "", "", "False", "{a}", "default"}});
    auto manager = Start();
    EXPECT_EQ(Column(*saved, PresetField::Name), (std::vector<std::string>{"Mine", "Other case"}));
    EXPECT_EQ(CountBackups(home.ConfigFolder(), "Presets"), 1);
}

TEST_F(PresetsFixture, ASevenFieldFileBecomesTheShippedPresetsFollowedByTheUsersInMyPresets) {
    TMemTable old;
    old.AddField(PresetField::Name, mftString, 100);
    old.AddField(PresetField::Description, mftString, 255);
    old.AddField(PresetField::HotKey, mftInteger);
    old.AddField(PresetField::Presets, mftString, 1000);
    old.AddField(PresetField::Color, mftString, 10);
    old.AddField(PresetField::IsDefault, mftString, 10);
    old.AddField("Spare", mftString, 10);
    old.Open();
    old.Append();
    old.SetFieldText(PresetField::Name, "Old one");
    old.SetFieldText(PresetField::HotKey, "7");
    old.SetFieldText(PresetField::Presets, "CameraISOSpeed=100");
    old.SetFieldText(PresetField::Color, "255");
    old.Post();
    old.SaveToFile(user.string());
    WritePresetsFile(shipped, {{"Shipped", "", "", "", "False", "{S}", "default"}});

    auto manager = Start();
    EXPECT_EQ(saved->FieldCount(), 8);
    EXPECT_EQ(Column(*saved, PresetField::Name), (std::vector<std::string>{"Shipped", "Old one"}));
    saved->SetRecNo(2);
    EXPECT_EQ(saved->FieldText(PresetField::HotKey), "7");
    EXPECT_EQ(saved->FieldText(PresetField::Presets), "CameraISOSpeed=100");
    EXPECT_EQ(saved->FieldText(PresetField::Color), "255");
    EXPECT_EQ(saved->FieldText(PresetField::Group), "my presets");
    EXPECT_EQ(saved->FieldText(PresetField::ID).size(), 38u) << "a new GUID";
    EXPECT_EQ(CountBackups(home.ConfigFolder(), "Presets"), 1);
}

TEST_F(PresetsFixture, ADamagedStoreIsSetAsideWithAMessageAndReplacedByTheShippedOne) {
    WritePresetsFile(shipped, {{"Shipped", "", "", "", "False", "{S}", "default"}});
    for (const std::string damaged : {std::string("damaged"), std::string()}) {
        std::ofstream(user, std::ios::binary | std::ios::trunc) << damaged;
        TDialogsRecorder dialogs;
        auto manager = Start();
        EXPECT_EQ(Column(*saved, PresetField::ID), (std::vector<std::string>{"{S}"}));
        ASSERT_EQ(dialogs->Boxes.size(), 1u);
        EXPECT_NE(dialogs->Boxes[0].Text.find("\"" + user.string() + "\" is damaged"), std::string::npos);
        EXPECT_EQ(CountBackups(home.ConfigFolder(), "Presets"), 1);
        for (const auto& entry : fs::directory_iterator(home.ConfigFolder())) {
            if (entry.path() != user && entry.path().filename().string().rfind("Presets", 0) == 0) {
                EXPECT_EQ(ReadFileText(entry.path().string()), damaged);
                fs::remove(entry.path());
            }
        }
    }
}

TEST_F(PresetsFixture, ADamagedShippedStoreLeavesTheUsersPresets) {
    WritePresetsFile(user, {{"Mine", "", "", "", "False", "{A}", "my presets"}});
    std::ofstream(shipped, std::ios::binary) << "damaged";
    auto manager = Start();
    EXPECT_EQ(Column(*saved, PresetField::ID), (std::vector<std::string>{"{A}"}));
    manager->UpdateGroupList();
    EXPECT_EQ(manager->GroupList(), (std::vector<std::string>{"my presets"}));
}

TEST_F(PresetsFixture, WithoutAShippedFileTheUsersPresetsStay) {
    WritePresetsFile(user, {{"Mine", "", "", "", "False", "{A}", "my presets"}});
    auto manager = Start();
    EXPECT_EQ(Column(*saved, PresetField::ID), (std::vector<std::string>{"{A}"}));
    manager->UpdateGroupList();
    EXPECT_EQ(manager->GroupList(), (std::vector<std::string>{"my presets"}));
}

TEST_F(PresetsFixture, WithoutAShippedFileAnUnreadableStoreIsSetAsideAndThePresetsStartEmpty) {
    std::ofstream(user, std::ios::binary) << "damaged";
    TDialogsRecorder dialogs;
    auto manager = Start();
    EXPECT_EQ(saved->RecordCount(), 0);
    EXPECT_EQ(dialogs->Boxes.size(), 1u);
    EXPECT_EQ(CountBackups(home.ConfigFolder(), "Presets"), 1) << "the damaged store is kept";
}

TEST_F(PresetsFixture, TheLastDefaultWinsAndDeletingItLeavesNone) {
    WritePresetsFile(shipped, {{"One", "", "", "", "True", "{1}", "default"},
                               {"Two", "", "", "", "True", "{2}", "default"},
                               {"Three", "", "", "", "False", "{3}", "default"}});
    auto manager = Start();
    EXPECT_EQ(manager->DefaultPresetID(), "{2}");
    EXPECT_EQ(manager->DefaultPresetName(), "Two");
    EXPECT_EQ(saved->RecNo(), 1) << "the name lookup leaves the table where it was";

    EXPECT_FALSE(manager->FindPresetByID("{9}"));
    ASSERT_TRUE(manager->FindPresetByID("{2}"));
    manager->DeletePreset();
    EXPECT_EQ(manager->DefaultPresetID(), "");
    EXPECT_EQ(manager->DefaultPresetName(), "");
    TMemTable onDisk;
    onDisk.LoadFromFile(user.string());
    EXPECT_EQ(Column(onDisk, PresetField::ID), (std::vector<std::string>{"{1}", "{3}"}));
}

TEST_F(PresetsFixture, GroupsAreListedByStoredNameAndTheCurrentGroupOnlyTakesKnownNames) {
    WritePresetsFile(shipped, {{"A", "", "", "", "False", "{1}", "default"},
                               {"B", "", "", "", "False", "{2}", "Grando"}});
    WritePresetsFile(user, {{"A", "", "", "", "False", "{1}", "default"},
                            {"B", "", "", "", "False", "{2}", "Grando"},
                            {"C", "", "", "", "False", "{3}", "Shoes"},
                            {"D", "", "", "", "False", "{4}", " "}});
    auto manager = Start();
    manager->SetGroupListText("Kept\nmy presets\n");
    manager->UpdateGroupList();
    EXPECT_EQ(manager->GroupList(),
              (std::vector<std::string>{"", "Grando", "Kept", "Shoes", "default", "my presets"}));
    EXPECT_EQ(TPresetsManager::GroupNameToDisplayName(" "), "[None]");
    EXPECT_EQ(TPresetsManager::GroupNameToDisplayName(" default "), "[default]");
    EXPECT_EQ(TPresetsManager::DisplayNameToGroupName("[My Presets]"), "my presets");
    EXPECT_EQ(TPresetsManager::DisplayNameToGroupName("[my presets]"), "[my presets]");

    int changes = 0;
    manager->OnCurrentGroupChange = [&](TPresetsManager&) { ++changes; };
    manager->SetCurrentGroup("Shoes");
    manager->SetCurrentGroup("Boots");
    EXPECT_EQ(manager->CurrentGroup(), "Shoes");
    manager->SetCurrentGroup("all presets");
    EXPECT_EQ(manager->GetCurrentGroupDisplayName(), "[All Presets]");
    EXPECT_EQ(changes, 2);

    manager->RenameGroup("Shoes", "Boots");
    EXPECT_EQ(manager->GetPresetIDsInGroup("Boots"), (std::vector<std::string>{"{3}"}));
    EXPECT_EQ(manager->BuildManagerGroupList(),
              (std::vector<std::string>{"Boots", "Boots=1", "Kept", "Kept=0", "Shoes", "Shoes=0"}));
}

} // namespace
