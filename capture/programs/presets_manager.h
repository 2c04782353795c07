// TPresetsManager: the saved presets (the store "Presets" with its shipped copy and the merge of both),
// their groups and default preset, the current preset's settings text and applying a preset.
#pragma once

#include "core/object.h"
#include "core/records.h"
#include "programs/mem_table.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The saved presets' fields, in their stored order.
namespace PresetField {
inline constexpr const char* Name = "memdsPresetsStorageName";
inline constexpr const char* Description = "memdsPresetsStorageDescription";
inline constexpr const char* HotKey = "memdsPresetsStorageHotKey";
inline constexpr const char* Presets = "memdsPresetsStoragePresets";
inline constexpr const char* Color = "memdsPresetsStorageColor";
inline constexpr const char* IsDefault = "memdsPresetsStorageIsDefault";
inline constexpr const char* ID = "memdsPresetsStorageID";
inline constexpr const char* Group = "memdsPresetsStorageGroup";
} // namespace PresetField

// Stored group names with a meaning of their own.
namespace PresetGroup {
inline constexpr const char* Default = "default";
inline constexpr const char* MyPresets = "my presets";
inline constexpr const char* AllPresets = "all presets"; // a filter only: every preset
} // namespace PresetGroup

// Adds the eight saved-preset fields with their sizes.
void DefineSavedPresetsFields(TMemTable& table);
// Adds the current preset's camera fields ("CameraShutterSpeed" ... "CameraWhiteBalance").
void DefineCurrentPresetFields(TMemTable& table);

class TPresetsManager : public TObject {
public:
    using TNotify = std::function<void(TPresetsManager& sender)>;

    // Prepares the user's presets file from the shipped one (copied on first use, else merged).
    TPresetsManager();
    // Saves the presets file.
    ~TPresetsManager() override;
    TPresetsManager(const TPresetsManager&) = delete;
    TPresetsManager& operator=(const TPresetsManager&) = delete;

    // ---- tables ----
    TMemTable* PresetsStorage() const { return presets_; }
    // Also makes the manager the table's new-record handler.
    void SetPresetsStorage(TMemTable* table);
    TMemTable* CurrentStorage() const { return current_; }
    void SetCurrentStorage(TMemTable* table) { current_ = table; }
    // Opens the current table in edit mode (with its one record), loads the presets file into the presets
    // table when it exists, finds the default preset and moves to the first preset.
    void InitStorages(TMemTable& current, TMemTable& presets);

    // ---- files ----
    // The configuration folder's "Presets".
    std::string PresetsFilePath() const;
    // The program folder's "Presets".
    static std::string ShippedPresetsFilePath();
    void SavePresetsFile();

    // ---- presets ----
    std::string CameraName; // kept, not used
    std::string DefaultPresetName();
    const std::string& DefaultPresetID() const { return defaultPresetID_; }
    void SetDefaultPresetID(const std::string& id) { defaultPresetID_ = id; }
    std::string CurrentPresetID() const;
    // True and positioned on the preset when found; otherwise the table stays where it was.
    bool FindPresetByID(const std::string& id);
    bool FindPresetByNameAndGroup(const std::string& name, const std::string& group);
    // Deletes the current preset, saves the file and rebuilds the group list.
    void DeletePreset();
    void ClearDefaultFlag(const std::string& id);
    std::vector<std::string> GetPresetIDsInGroup(const std::string& group);
    void RenameGroup(const std::string& oldName, const std::string& newName);

    // ---- groups ----
    static std::string GroupNameToDisplayName(const std::string& group);
    static std::string DisplayNameToGroupName(const std::string& display);
    // "[default]", "[My Presets]", "[None]", "[All Presets]".
    static bool IsBracketedDisplayName(const std::string& display);
    // The group of a turntable family.
    static std::string PlatformFamilyGroupName(TPlatformFamily family);
    // The group list: stored names, sorted.
    const std::vector<std::string>& GroupList() const { return groupList_; }
    std::string GroupListText() const;
    void SetGroupListText(const std::string& text);
    // The group list from the current list, the presets' groups and the shipped presets' groups.
    void UpdateGroupList();
    // The groups manager's variant: the user's own groups (no fixed and no shipped ones), each both as a
    // name line and as a "name=count" line.
    std::vector<std::string> BuildManagerGroupList();
    // The group list made from the current list, the presets' groups, the shipped groups and Extra.
    std::vector<std::string> BuildGroupList(const std::vector<std::string>& extra);
    const std::string& CurrentGroup() const { return currentGroup_; }
    void SetCurrentGroup(const std::string& group);
    std::string GetCurrentGroupDisplayName() const;
    TNotify OnCurrentGroupChange;

    // ---- the current preset ----
    // "Field=Value" items of every field of the table's current record, as comma text.
    static std::string GetPresetSettingsText(const TMemTable& table);
    // Writes the saved presets table's current preset into the current preset table, item by item.
    void ApplyPreset();

    // ---- import and export ----
    // Empties Table and copies every saved preset into it (fields of the same name).
    void CopyPresetsToTable(TMemTable& table);
    // {"presets": [...]} of the records whose CheckField is "True", every other field as text; empty when
    // no record is ticked.
    std::string ExportPresetsJson(TMemTable& table, const std::string& checkField);
    // Empties Table and appends a record per element of "presets". Throws "No "presets" object in
    // presets import JSON".
    void ImportPresetsJson(const std::string& text, TMemTable& table);
    // Adds, renames or deletes by the import rows; saves the presets file.
    void MergeImportedPresets(TMemTable& table, const std::string& actionField, const std::string& deleteWord);
    // The time stamp of imported copies and export file names ("YYYYMMDDhhnn"); a seam for tests.
    std::function<std::string()> TimeStamp;

private:
    void PreparePresetsFile();
    // Shipped: the shipped store, already read.
    void MergeShippedPresets(const std::string& userFile, const std::string& shippedFile, TMemTable& shipped);
    void FindDefaultPreset();
    std::vector<std::string> ShippedGroups() const;
    // Runs Body with the links silent, then goes back to the record that was current.
    template <class Body> void Walk(Body&& body);
    void AddImportedRow(TMemTable& table, const std::string& name);

    TMemTable* presets_ = nullptr;
    TMemTable* current_ = nullptr;
    std::string defaultPresetID_;
    std::vector<std::string> groupList_;
    std::string currentGroup_;
    bool storagesReady_ = false; // InitStorages has loaded the store
};
