// The preset groups manager: the window's table of the user's own groups with its editing rules, and
// applying the window's result (new names move their presets, deleted groups leave them without a group).
#pragma once

#include "programs/mem_table.h"

#include <functional>
#include <string>
#include <vector>

class TPresetsManager;

class TPresetGroupsEditor {
public:
    static constexpr const char* OriginalNameField = "memdsPresetGroupOriginalName";
    static constexpr const char* NameField = "memdsPresetGroupName";
    static constexpr const char* PresetsNumberField = "memdsPresetGroupPresetsNumber";

    TPresetGroupsEditor();

    TMemTable& Table() { return table_; }
    // Fills the table from "name=count" lines, leaving out the fixed groups; sorted.
    void SetGroups(const std::vector<std::string>& lines);

    // ---- the window's actions (questions through the message boxes) ----
    void AddRow();
    // Gives the row (1-based) a new name. An empty name asks whether the group goes: Yes deletes the row,
    // No keeps its name. False when the row was deleted.
    bool SetRowName(int recNo, const std::string& name);
    // Asks, then deletes the row.
    void DeleteRow(int recNo);
    // "Save": keeps the result when anything changed.
    void Save();
    // Whether the window may close; asks when there are unsaved changes.
    bool CanClose();

    bool Modified() const { return modified_; }
    const std::vector<std::string>& StartingNames() const { return startingNames_; }
    // The result: "old=new" lines (deleted groups as "old="), and the groups' names in table order.
    const std::vector<std::string>& RenameLines() const { return renameLines_; }
    const std::vector<std::string>& NewGroupNames() const { return newGroupNames_; }

private:
    TMemTable table_;
    std::vector<std::string> startingNames_;
    std::vector<std::string> renameLines_;
    std::vector<std::string> newGroupNames_;
    bool modified_ = false;
};

// Runs the window (RunWindow shows it modally) over the manager's own groups and applies the result: the
// presets of renamed and deleted groups move, and the group list is made again. The presets file is not
// saved.
void ManagePresetGroups(TPresetsManager& manager, const std::function<void(TPresetGroupsEditor&)>& runWindow);
