// The Mask & Photo presets file "MPPresets.json" and the upkeep of the user's working copy.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using TMPPresetJson = nlohmann::ordered_json;

// One shot's camera values as the camera lists them.
struct TCameraSettingsForMaskAndPictureModeStr {
    std::string Aperture;
    std::string Speed;
    std::string ISO;
};

// One shot's turntable lights (CODE=level items).
struct TPlatformSettingsForMaskAndPictureMode {
    std::string Lights;
};

// One preset seen from one shot. An adjustment of NoValue means none.
struct TMaskAndPicturePresetValues {
    static constexpr std::int32_t NoValue = -65535;

    std::string ID;
    std::string Name;
    std::string Description;
    std::string Type; // "system" for the presets that come with the program
    std::int32_t Saturation = NoValue;
    std::int32_t Contrast = NoValue;
    std::int32_t Sharpen = NoValue;
    std::int32_t Brightness = NoValue;
    TPlatformSettingsForMaskAndPictureMode Platform;
    TCameraSettingsForMaskAndPictureModeStr Camera;
    std::string Image; // base64 of a PNG file
};

// What SetPresetValues writes.
enum TMaskAndPictureDevices : std::int32_t { mpdCamera = 1, mpdPlatform = 2, mpdBoth = 3 };

// The shots: 0 the mask shot, 1 the picture shot.
inline constexpr std::int32_t MaskShot = 0;
inline constexpr std::int32_t PictureShot = 1;

// {"informations":{"version":"3"},"presets":[...]}; written as one line, read with or without quotes
// around member names. Changes stay in memory until SaveToFile.
class TMaskAndPicturePresets {
public:
    static constexpr const char* CurrentVersion = "3";
    // The text of a new, empty file.
    static constexpr const char* EmptyFileText = "{informations : { version : \"3\" }, presets : [ ]}\n";

    explicit TMaskAndPicturePresets(std::string fileName) : fileName_(std::move(fileName)) {}

    const std::string& FileName() const { return fileName_; }

    // Parses the file when it exists. A missing file, or one that is no JSON object, leaves the object
    // without presets.
    void LoadFromFile();
    // The "presets" array, loading the file on first use; null when the file has none.
    const TMPPresetJson* GetPresets();
    TMPPresetJson* MutablePresets();
    // The "version" text of the "informations" object; empty when there is none.
    const std::string& Version();
    // Whether the file has an "informations" object.
    bool InformationsValid();
    // Writes the presets with the current version as one line to FileName, replacing it; nothing without
    // presets. Throws std::runtime_error when the file cannot be written (an existing file then stays).
    void SaveToFile(const std::string& fileName);
    void ExportToFile(const std::string& fileName) { SaveToFile(fileName); }
    // Appends the presets of another file whose "id" is not present yet; with Save writes the user's file.
    void ImportFromFile(const std::string& fileName, bool save);

    // (text of Member, "id") of every preset, in order.
    std::vector<std::pair<std::string, std::string>> FillPresetList(const std::string& member);
    // The preset with that id: as stored (Raw), or reduced to the shots' entries for the two device names
    // (an empty name leaves that section out). None for an empty or unknown id. Throws when the preset
    // lacks one of its members.
    std::optional<TMPPresetJson> GetPreset(const std::string& id, const std::string& turntableName,
                                           const std::string& cameraName, bool raw);
    // The member's text of the preset itself (empty Section) or of the shot's section value ("camera" or
    // "platform"); Default when it is missing.
    static std::string GetPresetValue(const TMPPresetJson& preset, std::int32_t shot, const std::string& section,
                                      const std::string& member, const std::string& defaultValue);
    // Writes one shot of one preset; a record without id gets a new GUID (written back into Values).
    void SetPresetValues(TMaskAndPicturePresetValues& values, const std::string& cameraName,
                         const std::string& turntableName, std::int32_t shot, TMaskAndPictureDevices devices);
    bool HasPreset(const std::string& id);
    bool HasDeviceEntry(const std::string& id, const std::string& deviceName, std::int32_t shot,
                        const std::string& section);
    // Appends a copy under NewID (a new GUID when empty) with an empty "type"; the new id, or empty when
    // there is no preset with that id.
    std::string ClonePreset(const std::string& id, const std::string& newID);
    void DeletePreset(const std::string& id);
    void ReplacePreset(const std::string& id, const TMPPresetJson& preset);

private:
    void EnsureLoaded();
    TMPPresetJson* FindPreset(const std::string& id);
    TMPPresetJson& EnsurePresets();

    std::string fileName_;
    bool loaded_ = false;
    bool unreadable_ = false; // the file was there but is no JSON
    std::optional<TMPPresetJson> presets_;
    std::string version_;
    bool informationsValid_ = false;
};

// Parses JSON text in which member names may stand without quotes; throws the parser's error.
TMPPresetJson ParsePresetsText(const std::string& text);

// Brings the user's "MPPresets.json" up to the shipped one when the program starts the Mask & Photo
// presets: a missing, empty or outdated working copy is replaced by the shipped presets followed by the
// user's own (non-"system") presets, after a time-stamped backup. A missing or damaged shipped file
// leaves the working copy as it is.
void CheckAndCopyMPPresetsFile();
void MergeOrCopyMPPresetsFile(const std::string& shipped, const std::string& working);
