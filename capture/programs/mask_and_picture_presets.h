// The Mask & Photo presets file "MPPresets.json" and the upkeep of the user's working copy.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// {"informations":{"version":"3"},"presets":[...]}
class TMaskAndPicturePresets {
public:
    static constexpr const char* CurrentVersion = "3";

    explicit TMaskAndPicturePresets(std::string fileName) : fileName_(std::move(fileName)) {}

    // Parses the file when it exists. A missing file, or one that is no JSON object, leaves the object
    // without presets.
    void LoadFromFile();
    // The "presets" array, loading the file on first use; null when the file has none.
    const nlohmann::ordered_json* GetPresets();
    nlohmann::ordered_json* MutablePresets();
    // The "version" text of the "informations" object; empty when there is none.
    const std::string& Version();
    // Writes the presets with the current version to FileName, replacing it; nothing without presets.
    // Throws std::runtime_error when the file cannot be written (an existing file then stays as it was).
    void SaveToFile(const std::string& fileName) const;

private:
    void EnsureLoaded();

    std::string fileName_;
    bool loaded_ = false;
    std::optional<nlohmann::ordered_json> presets_;
    std::string version_;
};

// Brings the user's "MPPresets.json" up to the shipped one when the program starts the Mask & Photo
// presets: a missing, empty or outdated working copy is replaced by the shipped presets followed by the
// user's own (non-"system") presets, after a time-stamped backup. A missing or damaged shipped file
// leaves the working copy as it is.
void CheckAndCopyMPPresetsFile();
void MergeOrCopyMPPresetsFile(const std::string& shipped, const std::string& working);
