// The paths of the capture program's own files: the program folder, the configuration folder and the
// working copies kept there.
#pragma once

#include <string>

// The program folder with a trailing delimiter.
std::string GetAppDir();
// The configuration folder "~/.config/Kavenda/" (with a trailing delimiter, created when missing).
std::string GetAppConfigDir();
std::string GetAppSettingsFileName();     // "Kavenda.xml"
std::string GetPresetsFileName();         // "Presets"
std::string GetToolsHostConfigFileName(); // "Filtrano.json"
std::string GetMPPresetsFileName();       // "MPPresets.json"
std::string GetAppLanguagesDir();         // "languages"
std::string GetNikonModulesListPath();    // "NikonModulesList.ini"
// The user's desktop folder with a trailing delimiter.
std::string GetDesktopDir();

// Creates a folder with every missing parent; true when it exists afterwards.
bool CreateFolderPath(const std::string& path);
