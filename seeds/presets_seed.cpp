// Writes the shipped presets store "Presets" from its readable source: presets_seed <source.json> <Presets>.
#include "programs/mem_table.h"
#include "programs/presets_manager.h"

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::cerr << "usage: presets_seed <source.json> <Presets>" << std::endl;
        return 2;
    }
    try {
        std::ifstream in(argv[1]);
        const nlohmann::ordered_json source = nlohmann::ordered_json::parse(in);
        TMemTable presets;
        DefineSavedPresetsFields(presets);
        presets.Open();
        TMemTable current;
        DefineCurrentPresetFields(current);
        current.AddField("PlatformLights", mftString, 100);
        current.Open();
        current.Append();
        for (const auto& preset : source.at("presets")) {
            for (int f = 0; f < current.FieldCount(); ++f) {
                current.SetFieldText(f, "");
            }
            for (const auto& [name, value] : preset.at("settings").items()) {
                current.SetFieldText(name, value.get<std::string>());
            }
            presets.Append();
            presets.SetFieldText(PresetField::Name, preset.at("name").get<std::string>());
            presets.SetFieldText(PresetField::Description, preset.at("description").get<std::string>());
            presets.SetFieldText(PresetField::HotKey, "0");
            presets.SetFieldText(PresetField::Presets, TPresetsManager::GetPresetSettingsText(current));
            presets.SetFieldText(PresetField::Color, preset.at("color").get<std::string>());
            presets.SetFieldText(PresetField::IsDefault,
                                 preset.at("isDefault").get<bool>() ? "True" : "False");
            presets.SetFieldText(PresetField::ID, preset.at("id").get<std::string>());
            presets.SetFieldText(PresetField::Group, preset.at("group").get<std::string>());
            presets.Post();
        }
        presets.SaveToFile(argv[2]);
    } catch (const std::exception& error) {
        std::cerr << "presets_seed: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}
