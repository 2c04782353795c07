#include "core/app_paths.h"

#include "core/config_folder.h"

#include <sys/stat.h>

#include <QStandardPaths>
#include <QString>

namespace {

std::string WithDelimiter(std::string path) {
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    return path;
}

} // namespace

std::string GetAppDir() {
    return WithDelimiter(ProgramFolder());
}

std::string GetAppConfigDir() {
    return GetAppConfigDirectory();
}

std::string GetAppSettingsFileName() {
    return GetAppConfigDir() + "Kavenda.xml";
}

std::string GetPresetsFileName() {
    return GetAppConfigDir() + "Presets";
}

std::string GetToolsHostConfigFileName() {
    return GetAppConfigDir() + "Filtrano.json";
}

std::string GetMPPresetsFileName() {
    return GetAppConfigDir() + "MPPresets.json";
}

std::string GetAppLanguagesDir() {
    return GetAppConfigDir() + "languages";
}

std::string GetNikonModulesListPath() {
    return GetAppConfigDir() + "NikonModulesList.ini";
}

std::string GetDesktopDir() {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return WithDelimiter(desktop.isEmpty() ? HomeFolder() : desktop.toStdString());
}

bool CreateFolderPath(const std::string& path) {
    ForceDirectoryPath(path);
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
