// Small user-interface helpers of the logic side: light slider and percentage conversions, key filters,
// showing a file in the file manager, and the data that drags files out of the program.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QMimeData;

// A slider position counts tens of percent; a light with more than 10 levels has one position less.
std::uint8_t LightSliderToPercentage(int position, std::uint8_t levels);
int LightPercentageToSlider(int percent, std::uint8_t levels);

// The level of one light: one overall level, or -1 when its five sections differ.
struct TLightLevels {
    std::int32_t Level = 0;
    std::array<std::int32_t, 5> Sections{};
};

// "60" gives 60 for the light and its five sections (clamped to 0..100); "10;20;x" gives the sections
// 10, 20, -1 (no integer), 0, 0 (missing) and the level -1; values past the fifth are ignored. A single value that is no
// integer throws std::runtime_error "Invalid light percentage value: <text>".
TLightLevels StrToLightPercentages(const std::string& text);
// "100;40;0"
std::string LightPercentagesToStr(const std::vector<std::int32_t>& levels);

// Backspace or a digit; with AllowDecimal also ',' and '.'.
bool IsNumberKey(char key, bool allowDecimal);

// Opens the folder in the desktop's file manager; with SelectFile, the folder that holds the file.
void ShowInExplorer(const std::string& path, bool selectFile);

// The file list that drags the files (names relative to Folder) out of the program; null when empty.
std::unique_ptr<QMimeData> GetFileListDataObject(const std::string& folder,
                                                 const std::vector<std::string>& files);
