#include "programs/mask_and_picture_presets.h"

#include "core/app_paths.h"
#include "core/file_utils.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/message_box.h"
#include "core/resource_strings.h"
#include "core/shipped_files.h"

#include "core/text_helpers.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace {

constexpr TResourceString rsPresetsFileBroken{"maskandpicturepresets.rspresetsfilebroken",
    "Presets file is broken. File will be overwritten"};
constexpr TResourceString rsPresetsFileBadVersion{"maskandpicturepresets.rspresetsfilebadversion",
    "Presets file has invalid Version information. File will be overwritten"};

void WriteReplacing(const std::string& fileName, const std::string& text) {
    if (ReplaceFileContent(fileName, text)) {
        throw std::runtime_error(FORMAT("Unable to create file \"%s\"", fileName));
    }
}

bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsNameStart(char ch) {
    return std::isalpha(static_cast<unsigned char>(ch)) || ch == '_' || ch == '$';
}

bool IsNameChar(char ch) {
    return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '$';
}

const char* ShotName(std::int32_t shot) {
    return shot == MaskShot ? "mask" : "picture";
}

// The member of Object named like Name ignoring case; null when none.
TMPPresetJson* MemberIgnoringCase(TMPPresetJson& object, const std::string& name) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (SameText(it.key(), name)) {
            return &it.value();
        }
    }
    return nullptr;
}

// The name of a device entry (an object with one member).
std::string EntryName(const TMPPresetJson& entry) {
    return entry.is_object() && !entry.empty() ? entry.begin().key() : std::string();
}

// The value object of the entry for Device: the first named like it ignoring case, else "default".
const TMPPresetJson* ChooseEntry(const TMPPresetJson& entries, const std::string& device) {
    if (!entries.is_array()) {
        return nullptr;
    }
    for (const TMPPresetJson& entry : entries) {
        if (SameText(EntryName(entry), device)) {
            return &entry.begin().value();
        }
    }
    for (const TMPPresetJson& entry : entries) {
        if (EntryName(entry) == "default") {
            return &entry.begin().value();
        }
    }
    return nullptr;
}

// The value object of the entry named like Name (the last such one, ignoring case), appended when
// missing.
TMPPresetJson& EnsureEntry(TMPPresetJson& entries, const std::string& name) {
    TMPPresetJson* found = nullptr;
    for (TMPPresetJson& entry : entries) {
        if (SameText(EntryName(entry), name)) {
            found = &entry.begin().value();
        }
    }
    if (found) {
        return *found;
    }
    entries.push_back(TMPPresetJson{{name, TMPPresetJson::object()}});
    return entries.back().begin().value();
}

// The first "presets" member that is an array; null when there is none.
const TMPPresetJson* PresetsArray(const TMPPresetJson& root) {
    if (!root.is_object()) {
        return nullptr;
    }
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.key() == "presets" && it.value().is_array()) {
            return &it.value();
        }
    }
    return nullptr;
}

} // namespace

TMPPresetJson ParsePresetsText(const std::string& text) {
    // Puts quotes around bare member names: a name outside a string followed by ':'.
    std::string quoted;
    quoted.reserve(text.size() + 32);
    for (std::size_t i = 0; i < text.size();) {
        const char ch = text[i];
        if (ch == '"') {
            const std::size_t start = i++;
            while (i < text.size() && text[i] != '"') {
                i += text[i] == '\\' ? 2 : 1;
            }
            i = std::min(i + 1, text.size());
            quoted.append(text, start, i - start);
        } else if (IsNameStart(ch)) {
            const std::size_t start = i;
            while (i < text.size() && IsNameChar(text[i])) {
                ++i;
            }
            std::size_t next = i;
            while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next]))) {
                ++next;
            }
            const std::string name = text.substr(start, i - start);
            if (next < text.size() && text[next] == ':') {
                quoted += "\"" + name + "\"";
            } else {
                quoted += name;
            }
        } else {
            quoted += ch;
            ++i;
        }
    }
    return TMPPresetJson::parse(quoted);
}

void TMaskAndPicturePresets::LoadFromFile() {
    loaded_ = true;
    if (!IsFile(fileName_)) {
        return;
    }
    presets_.reset();
    version_.clear();
    informationsValid_ = false;
    TMPPresetJson root;
    try {
        root = ParsePresetsText(ReadFileText(fileName_));
    } catch (const nlohmann::json::exception& e) {
        Log(nullptr, FORMAT("The presets file \"%s\" is no JSON: %s", fileName_, e.what()));
        unreadable_ = true;
        return;
    }
    unreadable_ = false;
    if (const TMPPresetJson* presets = PresetsArray(root)) {
        presets_ = *presets;
    }
    if (root.is_object()) {
        if (const auto informations = root.find("informations");
            informations != root.end() && informations->is_object()) {
            informationsValid_ = true;
            if (const auto version = informations->find("version");
                version != informations->end() && version->is_string()) {
                version_ = version->get<std::string>();
            }
        }
    }
}

void TMaskAndPicturePresets::EnsureLoaded() {
    if (!loaded_) {
        LoadFromFile();
    }
}

const TMPPresetJson* TMaskAndPicturePresets::GetPresets() {
    EnsureLoaded();
    return presets_ ? &*presets_ : nullptr;
}

TMPPresetJson* TMaskAndPicturePresets::MutablePresets() {
    EnsureLoaded();
    return presets_ ? &*presets_ : nullptr;
}

TMPPresetJson& TMaskAndPicturePresets::EnsurePresets() {
    EnsureLoaded();
    if (!presets_) {
        presets_ = TMPPresetJson::array();
    }
    return *presets_;
}

const std::string& TMaskAndPicturePresets::Version() {
    EnsureLoaded();
    return version_;
}

bool TMaskAndPicturePresets::InformationsValid() {
    EnsureLoaded();
    return informationsValid_;
}

void TMaskAndPicturePresets::SaveToFile(const std::string& fileName) {
    EnsureLoaded();
    if (!presets_) {
        return;
    }
    TMPPresetJson root;
    root["informations"] = {{"version", CurrentVersion}};
    root["presets"] = *presets_;
    if (unreadable_ && fileName == fileName_ && IsFile(fileName_)) {
        // The presets of a file that could not be read are not here: its text is kept aside first.
        CreateBackupFile(fileName_);
        unreadable_ = false;
    }
    WriteReplacing(fileName, root.dump());
}

void TMaskAndPicturePresets::ImportFromFile(const std::string& fileName, bool save) {
    if (!IsFile(fileName)) {
        return;
    }
    TMPPresetJson& presets = EnsurePresets();
    const TMPPresetJson root = ParsePresetsText(ReadFileText(fileName));
    const TMPPresetJson* imported = PresetsArray(root);
    if (!imported) {
        return;
    }
    for (const TMPPresetJson& preset : *imported) {
        const std::string id = preset.is_object() ? preset.value("id", std::string()) : std::string();
        if (!FindPreset(id)) {
            presets.push_back(preset);
        }
    }
    if (save) {
        SaveToFile(fileName_);
    }
}

TMPPresetJson* TMaskAndPicturePresets::FindPreset(const std::string& id) {
    TMPPresetJson* presets = MutablePresets();
    if (!presets) {
        return nullptr;
    }
    for (TMPPresetJson& preset : *presets) {
        if (preset.is_object()) {
            const auto found = preset.find("id");
            if (found != preset.end() && found->is_string() && found->get<std::string>() == id) {
                return &preset;
            }
        }
    }
    return nullptr;
}

std::vector<std::pair<std::string, std::string>> TMaskAndPicturePresets::FillPresetList(const std::string& member) {
    std::vector<std::pair<std::string, std::string>> list;
    if (const TMPPresetJson* presets = GetPresets()) {
        for (const TMPPresetJson& preset : *presets) {
            if (preset.is_object()) {
                list.emplace_back(GetPresetValue(preset, MaskShot, "", member, ""),
                                  GetPresetValue(preset, MaskShot, "", "id", ""));
            }
        }
    }
    return list;
}

std::optional<TMPPresetJson> TMaskAndPicturePresets::GetPreset(const std::string& id,
                                                               const std::string& turntableName,
                                                               const std::string& cameraName, bool raw) {
    if (id.empty()) {
        return std::nullopt;
    }
    const TMPPresetJson* preset = FindPreset(id);
    if (!preset) {
        return std::nullopt;
    }
    if (raw) {
        return *preset;
    }
    TMPPresetJson view = TMPPresetJson::object();
    view["id"] = id;
    for (const char* member : {"name", "type", "description", "adjust_colors"}) {
        view[member] = preset->at(member);
    }
    for (const std::int32_t shot : {MaskShot, PictureShot}) {
        const TMPPresetJson& source = preset->at(ShotName(shot));
        TMPPresetJson reduced = TMPPresetJson::object();
        if (!turntableName.empty()) {
            if (const TMPPresetJson* value = ChooseEntry(source.at("platform"), turntableName)) {
                reduced["platform"] = *value;
            }
        }
        if (!cameraName.empty()) {
            if (const TMPPresetJson* value = ChooseEntry(source.at("camera"), cameraName)) {
                reduced["camera"] = *value;
            }
        }
        view[ShotName(shot)] = std::move(reduced);
    }
    view["image"] = preset->at("image");
    return view;
}

std::string TMaskAndPicturePresets::GetPresetValue(const TMPPresetJson& preset, std::int32_t shot,
                                                   const std::string& section, const std::string& member,
                                                   const std::string& defaultValue) {
    const TMPPresetJson* object = &preset;
    if (!section.empty()) {
        const auto shotObject = preset.find(ShotName(shot));
        if (shotObject == preset.end() || !shotObject->is_object()) {
            return defaultValue;
        }
        const auto sectionObject = shotObject->find(section);
        if (sectionObject == shotObject->end()) {
            return defaultValue;
        }
        object = &*sectionObject;
    }
    if (!object->is_object()) {
        return defaultValue;
    }
    const auto value = object->find(member);
    if (value == object->end()) {
        return defaultValue;
    }
    return value->is_string() ? value->get<std::string>() : value->dump();
}

void TMaskAndPicturePresets::SetPresetValues(TMaskAndPicturePresetValues& values, const std::string& cameraName,
                                             const std::string& turntableName, std::int32_t shot,
                                             TMaskAndPictureDevices devices) {
    const std::string camera = cameraName.empty() ? "default" : cameraName;
    const std::string turntable = turntableName.empty() ? "default" : turntableName;
    TMPPresetJson* preset = FindPreset(values.ID);
    if (!preset) {
        TMPPresetJson& presets = EnsurePresets();
        presets.push_back(TMPPresetJson::object());
        preset = &presets.back();
    }
    if (values.ID.empty()) {
        values.ID = NewGUIDString();
    }
    TMPPresetJson& p = *preset;
    p["id"] = values.ID;
    p["name"] = values.Name;
    p["type"] = values.Type;
    p["image"] = values.Image;
    p["description"] = values.Description;
    if (!p.contains("adjust_colors") || !p["adjust_colors"].is_object()) {
        p["adjust_colors"] = TMPPresetJson::object();
    }
    TMPPresetJson& adjust = p["adjust_colors"];
    adjust["saturation"] = std::to_string(values.Saturation);
    adjust["contrast"] = std::to_string(values.Contrast);
    adjust["sharpen"] = std::to_string(values.Sharpen);
    adjust["brightness"] = std::to_string(values.Brightness);

    TMPPresetJson* shotObject = MemberIgnoringCase(p, ShotName(shot));
    if (!shotObject || !shotObject->is_object()) {
        p[ShotName(shot)] = TMPPresetJson::object();
        shotObject = &p[ShotName(shot)];
    }
    for (const char* section : {"camera", "platform"}) {
        if (!shotObject->contains(section) || !(*shotObject)[section].is_array()) {
            (*shotObject)[section] = TMPPresetJson::array();
        }
    }
    TMPPresetJson& cameras = (*shotObject)["camera"];
    TMPPresetJson& platforms = (*shotObject)["platform"];
    if ((devices & mpdCamera) && !SameText(camera, "default")) {
        TMPPresetJson& entry = EnsureEntry(cameras, "default");
        entry["iso"] = "";
        entry["aperture"] = "";
        entry["speed"] = "";
    }
    if ((devices & mpdPlatform) && !SameText(turntable, "default")) {
        EnsureEntry(platforms, "default")["lights"] = "";
    }
    if (devices & mpdCamera) {
        TMPPresetJson& entry = EnsureEntry(cameras, camera);
        entry["iso"] = values.Camera.ISO;
        entry["aperture"] = values.Camera.Aperture;
        entry["speed"] = values.Camera.Speed;
    }
    if (devices & mpdPlatform) {
        EnsureEntry(platforms, turntable)["lights"] = values.Platform.Lights;
    }
}

bool TMaskAndPicturePresets::HasPreset(const std::string& id) {
    return FindPreset(id) != nullptr;
}

bool TMaskAndPicturePresets::HasDeviceEntry(const std::string& id, const std::string& deviceName,
                                            std::int32_t shot, const std::string& section) {
    const TMPPresetJson* preset = FindPreset(id);
    if (!preset || !preset->contains(ShotName(shot))) {
        return false;
    }
    const TMPPresetJson& shotObject = (*preset)[ShotName(shot)];
    if (!shotObject.is_object() || !shotObject.contains(section) || !shotObject[section].is_array()) {
        return false;
    }
    for (const TMPPresetJson& entry : shotObject[section]) {
        if (SameText(EntryName(entry), deviceName)) {
            return true;
        }
    }
    return false;
}

std::string TMaskAndPicturePresets::ClonePreset(const std::string& id, const std::string& newID) {
    const TMPPresetJson* preset = FindPreset(id);
    if (!preset) {
        return std::string();
    }
    TMPPresetJson copy = *preset;
    const std::string cloneID = newID.empty() ? NewGUIDString() : newID;
    copy["id"] = cloneID;
    copy["type"] = "";
    EnsurePresets().push_back(std::move(copy));
    return cloneID;
}

void TMaskAndPicturePresets::DeletePreset(const std::string& id) {
    TMPPresetJson* presets = MutablePresets();
    if (!presets) {
        return;
    }
    for (auto it = presets->begin(); it != presets->end(); ++it) {
        if (it->is_object() && it->value("id", std::string()) == id) {
            presets->erase(it);
            return;
        }
    }
}

void TMaskAndPicturePresets::ReplacePreset(const std::string& id, const TMPPresetJson& preset) {
    if (TMPPresetJson* found = FindPreset(id)) {
        *found = preset;
    }
}

void MergeOrCopyMPPresetsFile(const std::string& shipped, const std::string& working) {
    const bool exists = IsFile(working);
    try {
        TMaskAndPicturePresets user(working);
        TMaskAndPicturePresets seed(shipped);
        user.LoadFromFile();
        seed.LoadFromFile();
        if (!seed.GetPresets()) {
            Log(nullptr, "MergeOrCopyMPPresetsFile: the shipped presets file is damaged: " + shipped);
            return; // the user's file stays as it is
        }
        const bool versionBad =
            user.Version().empty() || user.Version() < TMaskAndPicturePresets::CurrentVersion;
        const bool empty = !user.GetPresets() || user.GetPresets()->empty();
        if (!versionBad && exists && !empty) {
            return; // the user's file is current
        }
        if (exists) {
            AppMessageBox((empty ? rsPresetsFileBroken : rsPresetsFileBadVersion).Text(), "", MB_ICONERROR, true);
            CreateBackupFile(working);
            if (const nlohmann::ordered_json* own = user.GetPresets()) {
                for (const auto& preset : *own) {
                    const bool system = preset.is_object() && preset.value("type", std::string()) == "system";
                    if (!system) {
                        seed.MutablePresets()->push_back(preset);
                    }
                }
            }
        }
        seed.SaveToFile(working);
    } catch (const std::exception& e) {
        LogNoThrow(nullptr, std::string("MergeOrCopyMPPresetsFile error: ") + e.what());
        if (IsFile(working)) {
            CreateBackupFile(working);
        }
        if (IsFile(shipped)) {
            CopyFileKeepTime(shipped, working);
        }
    }
}

void CheckAndCopyMPPresetsFile() {
    Log(nullptr, "CheckAndCopyMPPresetsFile");
    const std::string shipped = GetAppDir() + "MPPresets.json";
    const std::string working = GetAppConfigDir() + "MPPresets.json";
    if (!IsFile(shipped)) {
        Log(nullptr, "CheckAndCopyMPPresetsFile: no shipped presets file " + shipped);
        if (!IsFile(working)) {
            WriteReplacing(working, "{\"informations\":{\"version\":\"3\"},\"presets\":[]}");
        }
        return;
    }
    MergeOrCopyMPPresetsFile(shipped, working);
}
