#include "core/app_config.h"

#include "core/app_paths.h"
#include "core/file_utils.h"
#include "core/logger.h"
#include "core/shipped_files.h"

namespace {

std::unique_ptr<TAppConfig> appConfig;
std::unique_ptr<TFiltranoConfig> filtranoConfig;

} // namespace

TAppConfig::TAppConfig(std::string fileName) : fileName_(std::move(fileName)) {
    if (fileName_.empty()) {
        return;
    }
    if (IsFile(fileName_)) {
        Log(this, "Parsing Config file from: " + fileName_);
        JSONConfig.SetFilename(fileName_);
    } else {
        Log(this, "Config file not found: " + fileName_ + ". Creating empty one.");
    }
}

void TAppConfig::Reload() {
    JSONConfig.Reload();
}

const TJSONData* TAppConfig::FindObject(const std::string& name) const {
    const TJSONData& root = JSONConfig.GetRoot();
    const auto it = root.find(name);
    return it != root.end() && it->is_object() ? &*it : nullptr;
}

std::string AppConfigFileName() {
    return GetAppDir() + "config.json";
}

TFiltranoConfig::TFiltranoConfig() : TAppConfig(PrepareConfigFileName()) {}

TFiltranoConfig::TFiltranoConfig(std::string fileName) : TAppConfig(std::move(fileName)) {}

std::string TFiltranoConfig::PrepareConfigFileName() {
    CopyDefaultToolsHostConfig();
    return GetToolsHostConfigFileName();
}

TAppConfig* AppConfig() {
    return appConfig.get();
}

TFiltranoConfig* FiltranoConfig() {
    return filtranoConfig.get();
}

namespace {

// The shipped device configuration is read where it lies; a damaged one is reported and the
// configuration starts empty (the device configuration's look-ups then use the built-in tables).
std::unique_ptr<TAppConfig> OpenShippedConfig(const std::string& fileName) {
    try {
        return std::make_unique<TAppConfig>(fileName);
    } catch (const TJSONConfigException& error) {
        ReportDamagedShippedSeed(fileName, error.what());
    }
    return std::make_unique<TAppConfig>(std::string());
}

} // namespace

void InitAppConfigs() {
    auto app = OpenShippedConfig(AppConfigFileName());
    std::unique_ptr<TFiltranoConfig> filtrano;
    try {
        filtrano = std::make_unique<TFiltranoConfig>();
    } catch (const TJSONConfigException& error) {
        // The user's copy is damaged: set aside, the shipped one takes its place (when it can be read).
        Log(nullptr, error.what());
        SetDamagedFileAside(GetToolsHostConfigFileName(), error.what());
        try {
            filtrano = std::make_unique<TFiltranoConfig>();
        } catch (const TJSONConfigException& shipped) {
            Log(nullptr, std::string("The image-tools settings cannot be read: ") + shipped.what());
            filtrano = std::make_unique<TFiltranoConfig>(std::string());
        }
    }
    appConfig = std::move(app);
    filtranoConfig = std::move(filtrano);
}

void FinalizeAppConfigs() {
    appConfig.reset();
    filtranoConfig.reset();
}
