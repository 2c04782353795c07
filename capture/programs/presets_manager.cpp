#include "programs/presets_manager.h"

#include "core/app_paths.h"
#include "core/date_time_format.h"
#include "core/file_utils.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/resource_strings.h"
#include "core/shipped_files.h"
#include "core/text_helpers.h"
#include "core/tool_run.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>

namespace {

constexpr TResourceString rsDefault{"presetsmanager.rsdefault", "default"};
constexpr TResourceString rsMyPresets{"presetsmanager.rsmypresets", "My Presets"};
constexpr TResourceString rsNone{"presetsmanager.rsnone", "None"};
constexpr TResourceString rsAllPresets{"presetsmanager.rsallpresets", "All Presets"};

std::string Bracketed(const TResourceString& text) {
    return "[" + text.Text() + "]";
}

bool SameText(const std::string& a, const std::string& b) {
    return LowerCase(a) == LowerCase(b);
}

bool ContainsText(const std::vector<std::string>& list, const std::string& text) {
    return std::any_of(list.begin(), list.end(), [&](const std::string& entry) { return SameText(entry, text); });
}

void RemoveText(std::vector<std::string>& list, const std::string& text) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](const std::string& e) { return SameText(e, text); }),
               list.end());
}

// The distinct texts of a field over every record, in record order.
std::vector<std::string> DistinctValues(const TMemTable& table, const char* fieldName) {
    std::vector<std::string> values;
    const int field = table.FindField(fieldName);
    if (field < 0) {
        return values;
    }
    for (int r = 0; r < table.RecordCount(); ++r) {
        const std::string value = table.RecordFieldText(r, field);
        if (std::find(values.begin(), values.end(), value) == values.end()) {
            values.push_back(value);
        }
    }
    return values;
}

std::string DefaultTimeStamp() {
    return FormatDateTime("yyyymmddhhnn", std::chrono::system_clock::now());
}

} // namespace

void DefineSavedPresetsFields(TMemTable& table) {
    table.AddField(PresetField::Name, mftString, 100);
    table.AddField(PresetField::Description, mftString, 255);
    table.AddField(PresetField::HotKey, mftInteger);
    table.AddField(PresetField::Presets, mftString, 1000);
    table.AddField(PresetField::Color, mftString, 10);
    table.AddField(PresetField::IsDefault, mftString, 10);
    table.AddField(PresetField::ID, mftString, 40);
    table.AddField(PresetField::Group, mftString, 40);
}

void DefineCurrentPresetFields(TMemTable& table) {
    table.AddField("CameraShutterSpeed", mftString, 50);
    table.AddField("CameraApertureSize", mftString, 50);
    table.AddField("CameraISOSpeed", mftString, 50);
    table.AddField("CameraImageSize", mftString, 100);
    table.AddField("CameraImageQuality", mftString, 100);
    table.AddField("CameraWhiteBalanceProgram", mftString, 100);
    table.AddField("CameraWhiteBalance", mftString, 20);
}

TPresetsManager::TPresetsManager() : TimeStamp(DefaultTimeStamp) {
    PreparePresetsFile();
}

TPresetsManager::~TPresetsManager() {
    if (!storagesReady_) {
        return; // the store was never loaded: saving would write an empty table over the user's file
    }
    try {
        SavePresetsFile();
    } catch (const std::exception& e) {
        LogNoThrow(this, std::string("Saving the presets failed: ") + e.what());
    }
}

std::string TPresetsManager::PresetsFilePath() const {
    return GetPresetsFileName();
}

std::string TPresetsManager::ShippedPresetsFilePath() {
    return GetAppDir() + "Presets";
}

void TPresetsManager::PreparePresetsFile() {
    const std::string userFile = PresetsFilePath();
    const std::string shippedFile = ShippedPresetsFilePath();
    if (!IsFile(shippedFile)) {
        Log(this, "No shipped presets file: " + shippedFile);
        return; // the user's presets stay as they are
    }
    TMemTable shipped;
    try {
        shipped.LoadFromFile(shippedFile);
    } catch (const std::exception& e) {
        // Neither copied nor merged: the user's presets stay as they are.
        ReportDamagedShippedSeed(shippedFile, e.what());
        return;
    }
    if (!IsFile(userFile)) {
        Log(this, "Presets file coppied from app path!");
        CopyFileKeepTime(shippedFile, userFile);
        return;
    }
    MergeShippedPresets(userFile, shippedFile, shipped);
}

void TPresetsManager::MergeShippedPresets(const std::string& userFile, const std::string& shippedFile,
                                          TMemTable& shipped) {
    TMemTable user;
    try {
        user.LoadFromFile(userFile);
    } catch (const std::exception& e) {
        // A damaged store would stop every start: it is set aside and the shipped one takes over.
        Log(this, std::string("The presets file cannot be read, it is replaced by the shipped one: ") + e.what());
        SetDamagedFileAside(userFile, e.what());
        CopyFileKeepTime(shippedFile, userFile);
        return;
    }
    const int userFields = user.FieldCount();
    const int shippedFields = shipped.FieldCount();
    if (userFields == shippedFields) {
        const int idField = shipped.FindField(PresetField::ID);
        const int userIdField = user.FindField(PresetField::ID);
        if (idField < 0 || userIdField < 0) {
            return;
        }
        bool added = false;
        for (int r = 0; r < shipped.RecordCount(); ++r) {
            const std::string id = shipped.RecordFieldText(r, idField);
            bool found = false;
            for (int u = 0; u < user.RecordCount() && !found; ++u) {
                found = user.RecordFieldText(u, userIdField) == id;
            }
            if (found) {
                continue;
            }
            Log(this, "MERGING: New Preset added: " + id);
            user.Append();
            for (int f = 0; f < userFields; ++f) {
                user.SetFieldText(f, shipped.RecordFieldText(r, f));
            }
            user.Post();
            added = true;
        }
        if (added) {
            CreateBackupFile(userFile);
            user.SaveToFile(userFile);
        }
    } else if (userFields < 8 && shippedFields == 8) {
        Log(this, FORMAT("Merging from %d to 8 columns", userFields));
        shipped.Last();
        const char* copied[] = {PresetField::Name, PresetField::Description, PresetField::HotKey,
                                PresetField::Presets};
        for (int u = 0; u < user.RecordCount(); ++u) {
            shipped.Append();
            for (int i = 0; i < 4; ++i) {
                int field = user.FindField(copied[i]);
                if (field < 0 && i < userFields) {
                    field = i; // an old layout with other field names: by position
                }
                if (field >= 0) {
                    shipped.SetFieldText(copied[i], user.RecordFieldText(u, field));
                }
            }
            const auto copyOr = [&](const char* name, const std::string& fallback) {
                const int field = user.FindField(name);
                shipped.SetFieldText(name, field >= 0 ? user.RecordFieldText(u, field) : fallback);
            };
            copyOr(PresetField::Color, "");
            copyOr(PresetField::IsDefault, "False");
            copyOr(PresetField::ID, NewGUIDString());
            copyOr(PresetField::Group, PresetGroup::MyPresets);
            shipped.Post();
        }
        if (user.RecordCount() > 0) {
            CreateBackupFile(userFile);
        }
        shipped.SaveToFile(userFile);
    }
}

void TPresetsManager::SetPresetsStorage(TMemTable* table) {
    presets_ = table;
    if (!presets_) {
        return;
    }
    presets_->OnNewRecord = [this](TMemTable& t) {
        t.SetFieldText(PresetField::Name, "Preset#" + std::to_string(t.RecordCount() + 1));
        if (current_) {
            t.SetFieldText(PresetField::Presets, GetPresetSettingsText(*current_));
        }
    };
}

void TPresetsManager::InitStorages(TMemTable& current, TMemTable& presets) {
    SetCurrentStorage(&current);
    SetPresetsStorage(&presets);
    current.Open();
    if (current.IsEmpty()) {
        current.Append();
        current.Post();
    }
    // The current preset is one record: a second one is refused silently.
    current.BeforeInsert = [](TMemTable& table) {
        if (!table.IsEmpty()) {
            throw TMemTableAbort();
        }
    };
    current.Edit();
    if (IsFile(PresetsFilePath())) {
        try {
            presets.LoadFromFile(PresetsFilePath());
        } catch (const std::exception& e) {
            // Without a readable shipped store to take over: set aside, the presets start empty.
            SetDamagedFileAside(PresetsFilePath(), e.what());
        }
    }
    presets.Open();
    storagesReady_ = true;
    FindDefaultPreset();
    if (!presets.IsEmpty()) {
        presets.First();
    }
}

void TPresetsManager::SavePresetsFile() {
    if (presets_ && presets_->FieldCount() > 0) {
        presets_->SaveToFile(PresetsFilePath());
    }
}

template <class Body> void TPresetsManager::Walk(Body&& body) {
    if (!presets_ || !presets_->Active()) {
        return;
    }
    presets_->Post();
    const int recNo = presets_->RecNo();
    presets_->DisableControls();
    try {
        body(*presets_);
    } catch (...) {
        presets_->SetRecNo(recNo);
        presets_->EnableControls();
        throw;
    }
    presets_->SetRecNo(recNo);
    presets_->EnableControls();
}

void TPresetsManager::FindDefaultPreset() {
    defaultPresetID_.clear();
    if (!presets_) {
        return;
    }
    const int isDefault = presets_->FindField(PresetField::IsDefault);
    const int id = presets_->FindField(PresetField::ID);
    for (int r = 0; r < presets_->RecordCount() && isDefault >= 0 && id >= 0; ++r) {
        if (presets_->RecordFieldText(r, isDefault) == "True") {
            defaultPresetID_ = presets_->RecordFieldText(r, id); // the last one wins
        }
    }
}

std::string TPresetsManager::DefaultPresetName() {
    std::string name;
    if (defaultPresetID_.empty() || !presets_) {
        return name;
    }
    const int id = presets_->FindField(PresetField::ID);
    const int nameField = presets_->FindField(PresetField::Name);
    for (int r = 0; r < presets_->RecordCount() && id >= 0; ++r) {
        if (presets_->RecordFieldText(r, id) == defaultPresetID_) {
            return presets_->RecordFieldText(r, nameField);
        }
    }
    return name;
}

std::string TPresetsManager::CurrentPresetID() const {
    return presets_ && presets_->Active() && presets_->HasField(PresetField::ID)
               ? presets_->FieldText(PresetField::ID)
               : std::string();
}

bool TPresetsManager::FindPresetByID(const std::string& id) {
    if (!presets_ || !presets_->Active() || !presets_->HasField(PresetField::ID)) {
        return false;
    }
    const int field = presets_->FindField(PresetField::ID);
    for (int r = 0; r < presets_->RecordCount(); ++r) {
        if (presets_->RecordFieldText(r, field) == id) {
            presets_->SetRecNo(r + 1);
            return true;
        }
    }
    return false;
}

bool TPresetsManager::FindPresetByNameAndGroup(const std::string& name, const std::string& group) {
    if (!presets_ || !presets_->Active()) {
        return false;
    }
    const int nameField = presets_->FindField(PresetField::Name);
    const int groupField = presets_->FindField(PresetField::Group);
    for (int r = 0; r < presets_->RecordCount() && nameField >= 0 && groupField >= 0; ++r) {
        if (presets_->RecordFieldText(r, nameField) == name && presets_->RecordFieldText(r, groupField) == group) {
            presets_->SetRecNo(r + 1);
            return true;
        }
    }
    return false;
}

void TPresetsManager::DeletePreset() {
    if (!presets_ || presets_->IsEmpty()) {
        return;
    }
    if (presets_->FieldText(PresetField::IsDefault) == "True") {
        defaultPresetID_.clear();
    }
    presets_->Delete();
    SavePresetsFile();
    UpdateGroupList();
}

void TPresetsManager::ClearDefaultFlag(const std::string& id) {
    Walk([&](TMemTable& table) {
        const int field = table.FindField(PresetField::ID);
        for (int r = 0; r < table.RecordCount(); ++r) {
            if (table.RecordFieldText(r, field) == id) {
                table.SetRecNo(r + 1);
                table.Edit();
                table.SetFieldText(PresetField::IsDefault, "False");
                table.Post();
            }
        }
    });
}

std::vector<std::string> TPresetsManager::GetPresetIDsInGroup(const std::string& group) {
    std::vector<std::string> ids;
    if (!presets_) {
        return ids;
    }
    const int id = presets_->FindField(PresetField::ID);
    const int groupField = presets_->FindField(PresetField::Group);
    for (int r = 0; r < presets_->RecordCount() && id >= 0 && groupField >= 0; ++r) {
        if (presets_->RecordFieldText(r, groupField) == group) {
            ids.push_back(presets_->RecordFieldText(r, id));
        }
    }
    return ids;
}

void TPresetsManager::RenameGroup(const std::string& oldName, const std::string& newName) {
    if (oldName == newName) {
        return;
    }
    Walk([&](TMemTable& table) {
        const int field = table.FindField(PresetField::Group);
        for (int r = 0; r < table.RecordCount() && field >= 0; ++r) {
            if (table.RecordFieldText(r, field) == oldName) {
                table.SetRecNo(r + 1);
                table.Edit();
                table.SetFieldText(field, newName);
                table.Post();
            }
        }
    });
}

std::string TPresetsManager::GroupNameToDisplayName(const std::string& group) {
    const std::string trimmed = TrimText(group);
    if (trimmed == PresetGroup::Default) {
        return Bracketed(rsDefault);
    }
    if (trimmed == PresetGroup::MyPresets) {
        return Bracketed(rsMyPresets);
    }
    if (trimmed.empty()) {
        return Bracketed(rsNone);
    }
    if (trimmed == PresetGroup::AllPresets) {
        return Bracketed(rsAllPresets);
    }
    return group;
}

std::string TPresetsManager::DisplayNameToGroupName(const std::string& display) {
    if (display == Bracketed(rsDefault)) {
        return PresetGroup::Default;
    }
    if (display == Bracketed(rsMyPresets)) {
        return PresetGroup::MyPresets;
    }
    if (display == Bracketed(rsNone)) {
        return std::string();
    }
    if (display == Bracketed(rsAllPresets)) {
        return PresetGroup::AllPresets;
    }
    return display;
}

bool TPresetsManager::IsBracketedDisplayName(const std::string& display) {
    return display == Bracketed(rsDefault) || display == Bracketed(rsMyPresets) || display == Bracketed(rsNone) ||
           display == Bracketed(rsAllPresets);
}

std::string TPresetsManager::PlatformFamilyGroupName(TPlatformFamily family) {
    static const char* const names[] = {"Scenaro", "Grando", "Spinel", "k", "qorvel", "Lumio", "Arm"};
    const auto index = static_cast<std::size_t>(family);
    return index < std::size(names) ? names[index] : std::string();
}

std::string TPresetsManager::GroupListText() const {
    std::string text;
    for (const std::string& group : groupList_) {
        text += group + "\n";
    }
    return text;
}

void TPresetsManager::SetGroupListText(const std::string& text) {
    groupList_.clear();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        groupList_.push_back(line);
        start = end + 1;
    }
}

std::vector<std::string> TPresetsManager::ShippedGroups() const {
    const std::string shippedFile = ShippedPresetsFilePath();
    if (!IsFile(shippedFile)) {
        return {};
    }
    TMemTable shipped;
    try {
        shipped.LoadFromFile(shippedFile);
    } catch (const std::exception& e) {
        Log(this, std::string("The shipped presets file cannot be read: ") + e.what());
        return {};
    }
    return DistinctValues(shipped, PresetField::Group);
}

std::vector<std::string> TPresetsManager::BuildGroupList(const std::vector<std::string>& extra) {
    std::vector<std::string> list = groupList_;
    list.insert(list.end(), extra.begin(), extra.end());
    std::vector<std::string> groups;
    if (presets_) {
        groups = DistinctValues(*presets_, PresetField::Group);
    }
    const std::vector<std::string> shipped = ShippedGroups();
    groups.insert(groups.end(), shipped.begin(), shipped.end());
    for (const std::string& group : groups) {
        const std::string shown = GroupNameToDisplayName(group);
        if (!ContainsText(list, shown)) {
            list.push_back(shown);
        }
    }
    std::vector<std::string> result;
    for (const std::string& entry : list) {
        const std::string stored = DisplayNameToGroupName(entry);
        if (!ContainsText(result, stored)) {
            result.push_back(stored);
        }
    }
    std::sort(result.begin(), result.end());
    return result;
}

void TPresetsManager::UpdateGroupList() {
    groupList_ = BuildGroupList({});
}

std::vector<std::string> TPresetsManager::BuildManagerGroupList() {
    std::vector<std::string> list = groupList_;
    if (presets_) {
        for (const std::string& group : DistinctValues(*presets_, PresetField::Group)) {
            const std::string shown = GroupNameToDisplayName(group);
            if (!ContainsText(list, shown)) {
                list.push_back(shown);
            }
        }
    }
    for (const std::string& group : ShippedGroups()) {
        RemoveText(list, group);
        RemoveText(list, GroupNameToDisplayName(group));
    }
    // The fixed groups, whether listed by their stored or their shown names.
    std::vector<std::string> own;
    for (const std::string& entry : list) {
        const std::string shown = GroupNameToDisplayName(DisplayNameToGroupName(entry));
        if (!IsBracketedDisplayName(shown) && !ContainsText(own, entry)) {
            own.push_back(entry);
        }
    }
    std::vector<std::string> result = own;
    for (const std::string& group : own) {
        result.push_back(group + "=" + std::to_string(GetPresetIDsInGroup(group).size()));
    }
    std::sort(result.begin(), result.end());
    return result;
}

void TPresetsManager::SetCurrentGroup(const std::string& group) {
    UpdateGroupList();
    std::string text;
    for (const std::string& entry : groupList_) {
        text += entry + "\r\n";
    }
    if (group == PresetGroup::AllPresets || group.empty() || group == PresetGroup::Default ||
        text.find(group) != std::string::npos) {
        currentGroup_ = group;
        if (OnCurrentGroupChange) {
            OnCurrentGroupChange(*this);
        }
    }
}

std::string TPresetsManager::GetCurrentGroupDisplayName() const {
    return GroupNameToDisplayName(currentGroup_);
}

std::string TPresetsManager::GetPresetSettingsText(const TMemTable& table) {
    std::vector<std::string> items;
    for (int f = 0; f < table.FieldCount(); ++f) {
        items.push_back(table.Fields()[static_cast<std::size_t>(f)].Name + "=" + table.FieldText(f));
    }
    return CommaText(items);
}

void TPresetsManager::ApplyPreset() {
    if (!presets_ || !current_ || presets_->IsEmpty()) {
        return;
    }
    const std::vector<std::string> items = SplitCommaText(presets_->FieldText(PresetField::Presets));
    current_->Open();
    if (current_->State() == mtsBrowse) {
        if (current_->IsEmpty()) {
            current_->Append();
        } else {
            current_->First();
            current_->Edit();
        }
    }
    std::vector<std::string> applied;
    for (const std::string& item : items) {
        const std::size_t equals = item.find('=');
        const std::string name = item.substr(0, equals);
        const std::string value = equals == std::string::npos ? std::string() : item.substr(equals + 1);
        if (!current_->HasField(name) || ContainsText(applied, name)) {
            continue;
        }
        applied.push_back(name);
        try {
            current_->SetFieldText(name, value);
        } catch (const std::runtime_error& e) {
            Log(this, std::string("Preset item skipped: ") + e.what());
        }
    }
    current_->Post();
    current_->Edit();
}

void TPresetsManager::CopyPresetsToTable(TMemTable& table) {
    table.Open();
    table.EmptyTable();
    if (!presets_) {
        return;
    }
    presets_->Post();
    for (int r = 0; r < presets_->RecordCount(); ++r) {
        if (!table.Append()) {
            continue;
        }
        bool copied = false;
        for (int f = 0; f < presets_->FieldCount(); ++f) {
            const int target = table.FindField(presets_->Fields()[static_cast<std::size_t>(f)].Name);
            if (target >= 0) {
                table.SetFieldText(target, presets_->RecordFieldText(r, f));
                copied = true;
            }
        }
        if (copied) {
            table.Post();
        } else {
            table.Cancel();
        }
    }
    if (!table.IsEmpty()) {
        table.First();
    }
}

std::string TPresetsManager::ExportPresetsJson(TMemTable& table, const std::string& checkField) {
    table.Post();
    const int check = table.FindField(checkField);
    nlohmann::ordered_json presets = nlohmann::ordered_json::array();
    for (int r = 0; r < table.RecordCount() && check >= 0; ++r) {
        if (table.RecordFieldText(r, check) != "True") {
            continue;
        }
        nlohmann::ordered_json element = nlohmann::ordered_json::object();
        for (int f = 0; f < table.FieldCount(); ++f) {
            if (f != check) {
                element[table.Fields()[static_cast<std::size_t>(f)].Name] = table.RecordFieldText(r, f);
            }
        }
        presets.push_back(std::move(element));
    }
    if (presets.empty()) {
        return std::string();
    }
    return nlohmann::ordered_json{{"presets", presets}}.dump();
}

void TPresetsManager::ImportPresetsJson(const std::string& text, TMemTable& table) {
    table.Open();
    table.EmptyTable();
    const nlohmann::ordered_json root = nlohmann::ordered_json::parse(text);
    const auto presets = root.is_object() ? root.find("presets") : root.end();
    if (!root.is_object() || presets == root.end() || !presets->is_array()) {
        throw std::runtime_error("No \"presets\" object in presets import JSON");
    }
    for (const nlohmann::ordered_json& element : *presets) {
        if (!element.is_object() || !table.Append()) {
            continue;
        }
        for (int f = 0; f < table.FieldCount(); ++f) {
            const std::string& name = table.Fields()[static_cast<std::size_t>(f)].Name;
            const auto value = element.find(name);
            if (value == element.end()) {
                continue;
            }
            table.SetFieldText(f, value->is_string() ? value->get<std::string>() : value->dump());
        }
        table.Post();
    }
    if (!table.IsEmpty()) {
        table.First();
    }
}

void TPresetsManager::AddImportedRow(TMemTable& table, const std::string& name) {
    presets_->Append();
    for (int f = 0; f < table.FieldCount(); ++f) {
        const int target = presets_->FindField(table.Fields()[static_cast<std::size_t>(f)].Name);
        if (target >= 0) {
            presets_->SetFieldText(target, table.FieldText(f));
        }
    }
    presets_->SetFieldText(PresetField::ID, NewGUIDString());
    presets_->SetFieldText(PresetField::Name, name);
    presets_->Post();
}

void TPresetsManager::MergeImportedPresets(TMemTable& table, const std::string& actionField,
                                           const std::string& deleteWord) {
    if (!presets_) {
        return;
    }
    table.Post();
    for (int r = 0; r < table.RecordCount(); ++r) {
        table.SetRecNo(r + 1);
        const std::string id = table.FieldText(PresetField::ID);
        const std::string name = table.FieldText(PresetField::Name);
        const std::string group = table.FieldText(PresetField::Group);
        const std::string action = table.HasField(actionField) ? table.FieldText(actionField) : std::string();
        const bool deleting = SameText(action, deleteWord);
        if (FindPresetByID(id)) {
            if (deleting) {
                DeletePreset();
            } else {
                AddImportedRow(table, name);
            }
        } else if (FindPresetByNameAndGroup(name, group)) {
            if (deleting) {
                DeletePreset();
            } else {
                AddImportedRow(table, name + "_" + TimeStamp());
            }
        } else {
            AddImportedRow(table, name);
        }
    }
    SavePresetsFile();
}
