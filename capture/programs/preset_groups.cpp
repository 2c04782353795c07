#include "programs/preset_groups.h"

#include "core/message_box.h"
#include "core/resource_strings.h"
#include "core/text_helpers.h"
#include "programs/presets_manager.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr TResourceString rsEmptyGroupName{"presetgroups.rsemptygroupname",
    "You have left empty field with new Preset Group Name. Do you want to delete that Group?"};
constexpr TResourceString rsDeleteGroupQuestion{"presetgroups.rsdeletegroupquestion",
    "Do you really want to delete that Preset Group?"};
constexpr TResourceString rsCloseWithoutSavingQuestion{"presetgroups.rsclosewithoutsavingquestion",
    "Do you really want to close without saving?"};

bool Contains(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

} // namespace

TPresetGroupsEditor::TPresetGroupsEditor() {
    table_.AddField(OriginalNameField, mftString, 40);
    table_.AddField(NameField, mftString, 40);
    table_.AddField(PresetsNumberField, mftInteger);
    table_.OnNewRecord = [](TMemTable& t) { t.SetFieldInteger(PresetsNumberField, 0); };
    table_.Open();
}

void TPresetGroupsEditor::SetGroups(const std::vector<std::string>& lines) {
    table_.EmptyTable();
    startingNames_.clear();
    renameLines_.clear();
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0) {
            continue;
        }
        const std::string name = line.substr(0, equals);
        if (!TPresetsManager::IsBracketedDisplayName(TPresetsManager::GroupNameToDisplayName(name))) {
            kept.push_back(line);
        }
    }
    std::sort(kept.begin(), kept.end());
    for (const std::string& line : kept) {
        const std::size_t equals = line.find('=');
        const std::string name = line.substr(0, equals);
        const std::string count = line.substr(equals + 1);
        std::int32_t number = 0;
        if (std::from_chars(count.data(), count.data() + count.size(), number).ptr != count.data() + count.size()) {
            number = 0;
        }
        table_.Append();
        table_.SetFieldText(OriginalNameField, name);
        table_.SetFieldText(NameField, name);
        table_.SetFieldInteger(PresetsNumberField, number);
        table_.Post();
        startingNames_.push_back(name);
    }
    newGroupNames_ = startingNames_;
    modified_ = false;
    if (!table_.IsEmpty()) {
        table_.First();
    }
}

void TPresetGroupsEditor::AddRow() {
    table_.Append();
    table_.Post();
    modified_ = true;
}

bool TPresetGroupsEditor::SetRowName(int recNo, const std::string& name) {
    table_.SetRecNo(recNo);
    table_.Edit();
    table_.SetFieldText(NameField, name);
    if (TrimText(table_.FieldText(NameField)).empty()) {
        const int answer = AppMessageBox(
            rsEmptyGroupName.Text(), "",
            MB_YESNO | MB_ICONQUESTION, true);
        if (answer == IDYES) {
            table_.Cancel();
            table_.Delete();
            modified_ = true;
            return false;
        }
        table_.Cancel();
        return true;
    }
    if (table_.FieldText(NameField) != table_.FieldText(OriginalNameField)) {
        modified_ = true;
    }
    table_.Post();
    return true;
}

void TPresetGroupsEditor::DeleteRow(int recNo) {
    if (table_.IsEmpty()) {
        return;
    }
    table_.SetRecNo(recNo);
    if (AppMessageBox(rsDeleteGroupQuestion.Text(), "", MB_YESNO | MB_ICONQUESTION, true) ==
        IDYES) {
        table_.Delete();
        modified_ = true;
    }
}

void TPresetGroupsEditor::Save() {
    table_.Post();
    if (!modified_) {
        return;
    }
    newGroupNames_.clear();
    renameLines_.clear();
    const int original = table_.FindField(OriginalNameField);
    const int name = table_.FindField(NameField);
    std::vector<std::string> kept;
    for (int r = 0; r < table_.RecordCount(); ++r) {
        newGroupNames_.push_back(table_.RecordFieldText(r, name));
        const std::string start = table_.RecordFieldText(r, original);
        if (!start.empty()) {
            renameLines_.push_back(start + "=" + table_.RecordFieldText(r, name));
            kept.push_back(start);
        }
    }
    for (const std::string& start : startingNames_) {
        if (!Contains(kept, start)) {
            renameLines_.push_back(start + "="); // the row was deleted
        }
    }
    modified_ = false;
}

bool TPresetGroupsEditor::CanClose() {
    return !modified_ ||
           AppMessageBox(rsCloseWithoutSavingQuestion.Text(), "", MB_YESNO | MB_ICONQUESTION, true) != IDNO;
}

void ManagePresetGroups(TPresetsManager& manager, const std::function<void(TPresetGroupsEditor&)>& runWindow) {
    TPresetGroupsEditor editor;
    editor.SetGroups(manager.BuildManagerGroupList());
    if (runWindow) {
        runWindow(editor);
    }
    // The presets move first, so the list made afterwards no longer holds the old names.
    for (const std::string& line : editor.RenameLines()) {
        const std::size_t equals = line.find('=');
        const std::string oldName = line.substr(0, equals);
        if (oldName.empty()) {
            break;
        }
        manager.RenameGroup(oldName, equals == std::string::npos ? std::string() : line.substr(equals + 1));
    }
    std::vector<std::string> list;
    for (const std::string& group : manager.GroupList()) {
        if (!Contains(editor.StartingNames(), group)) {
            list.push_back(group); // groups the window did not show
        }
    }
    for (const std::string& group : editor.NewGroupNames()) {
        if (!TrimText(group).empty()) {
            list.push_back(group);
        }
    }
    std::string text;
    for (const std::string& group : list) {
        text += group + "\n";
    }
    manager.SetGroupListText(text);
    manager.UpdateGroupList();
}
