#include "programs/mask_and_picture_presets.h"

#include "core/app_paths.h"
#include "core/file_utils.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/message_box.h"
#include "core/shipped_files.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace {

void WriteReplacing(const std::string& fileName, const std::string& text) {
    const std::string temporary = fileName + ".kvnew";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            throw std::runtime_error(FORMAT("Unable to create file \"%s\"", fileName));
        }
    }
    if (std::rename(temporary.c_str(), fileName.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw std::runtime_error(FORMAT("Unable to create file \"%s\"", fileName));
    }
}

} // namespace

void TMaskAndPicturePresets::LoadFromFile() {
    loaded_ = true;
    presets_.reset();
    version_.clear();
    if (!IsFile(fileName_)) {
        return;
    }
    const std::string text = ReadFileText(fileName_);
    const auto root = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!root.is_object()) {
        return;
    }
    if (const auto presets = root.find("presets"); presets != root.end() && presets->is_array()) {
        presets_ = *presets;
    }
    if (const auto informations = root.find("informations");
        informations != root.end() && informations->is_object()) {
        if (const auto version = informations->find("version");
            version != informations->end() && version->is_string()) {
            version_ = version->get<std::string>();
        }
    }
}

void TMaskAndPicturePresets::EnsureLoaded() {
    if (!loaded_) {
        LoadFromFile();
    }
}

const nlohmann::ordered_json* TMaskAndPicturePresets::GetPresets() {
    EnsureLoaded();
    return presets_ ? &*presets_ : nullptr;
}

nlohmann::ordered_json* TMaskAndPicturePresets::MutablePresets() {
    EnsureLoaded();
    return presets_ ? &*presets_ : nullptr;
}

const std::string& TMaskAndPicturePresets::Version() {
    EnsureLoaded();
    return version_;
}

void TMaskAndPicturePresets::SaveToFile(const std::string& fileName) const {
    if (!presets_) {
        return;
    }
    nlohmann::ordered_json root;
    root["informations"] = {{"version", CurrentVersion}};
    root["presets"] = *presets_;
    WriteReplacing(fileName, root.dump(2));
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
            AppMessageBox(empty ? "Presets file is broken. File will be overwritten"
                                : "Presets file has invalid Version information. File will be overwritten",
                          "", MB_ICONERROR, true);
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
