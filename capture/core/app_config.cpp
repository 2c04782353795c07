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

void InitAppConfigs() {
    try {
        auto app = std::make_unique<TAppConfig>(AppConfigFileName());
        auto filtrano = std::make_unique<TFiltranoConfig>();
        appConfig = std::move(app);
        filtranoConfig = std::move(filtrano);
    } catch (const TJSONConfigException& error) {
        Log(nullptr, error.what());
        throw;
    }
}

void FinalizeAppConfigs() {
    appConfig.reset();
    filtranoConfig.reset();
}
