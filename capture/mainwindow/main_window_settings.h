// The main window's values in the settings file; so far only the camera vendor is read from it.
#pragma once

#include "core/records.h"

#include <string>

// The root node under which the capture program keeps its values in "Kavenda.xml".
inline constexpr const char* MainWindowSettingsRoot = "Settings";
inline constexpr const char* CameraVendorKey = "CameraVendor";

// The camera vendor stored in the settings file (0 none, 1 Canon, 2 Nikon). A missing file or key, a
// value that is no vendor's number and a damaged file give cvNone; a damaged file is logged and left
// as it is.
TCameraVendor ReadCameraVendorSetting(const std::string& settingsFileName);
