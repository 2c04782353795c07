// For the presets tests: a temporary home and program folder, and presets files written from rows.
#pragma once

#include "core/config_folder.h"
#include "core/testing/temp_home.h"
#include "programs/mem_table.h"
#include "programs/presets_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace presets_test {

namespace fs = std::filesystem;

// Name, description, settings, colour, is-default, ID, group.
struct TPresetRow {
    std::string Name;
    std::string Description;
    std::string Settings;
    std::string Color;
    std::string IsDefault = "False";
    std::string ID;
    std::string Group;
};

inline void AppendRow(TMemTable& table, const TPresetRow& row) {
    table.Append();
    table.SetFieldText(PresetField::Name, row.Name);
    table.SetFieldText(PresetField::Description, row.Description);
    table.SetFieldText(PresetField::Presets, row.Settings);
    table.SetFieldText(PresetField::Color, row.Color);
    table.SetFieldText(PresetField::IsDefault, row.IsDefault);
    table.SetFieldText(PresetField::ID, row.ID);
    table.SetFieldText(PresetField::Group, row.Group);
    table.Post();
}

inline void WritePresetsFile(const fs::path& file, const std::vector<TPresetRow>& rows) {
    TMemTable table;
    DefineSavedPresetsFields(table);
    table.Open();
    for (const TPresetRow& row : rows) {
        AppendRow(table, row);
    }
    table.SaveToFile(file.string());
}

inline std::vector<std::string> Column(const TMemTable& table, const char* field) {
    std::vector<std::string> values;
    for (int r = 0; r < table.RecordCount(); ++r) {
        values.push_back(table.RecordFieldText(r, table.FindField(field)));
    }
    return values;
}

inline int CountBackups(const fs::path& folder, const std::string& stem) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        n += name.size() > stem.size() && name.rfind(stem, 0) == 0;
    }
    return n;
}

class PresetsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        app = home.Path() / "app";
        fs::create_directories(app);
        fs::create_directories(home.ConfigFolder());
        SetProgramFolder(app.string());
        shipped = app / "Presets";
        user = home.ConfigFolder() / "Presets";
    }
    void TearDown() override { SetProgramFolder(""); }

    // The manager over fresh tables, as the main window sets it up.
    std::unique_ptr<TPresetsManager> Start() {
        auto manager = std::make_unique<TPresetsManager>();
        current = std::make_unique<TMemTable>();
        DefineCurrentPresetFields(*current);
        saved = std::make_unique<TMemTable>();
        DefineSavedPresetsFields(*saved);
        manager->InitStorages(*current, *saved);
        return manager;
    }

    TTempHome home;
    fs::path app;
    fs::path shipped;
    fs::path user;
    std::unique_ptr<TMemTable> current;
    std::unique_ptr<TMemTable> saved;
};

} // namespace presets_test
