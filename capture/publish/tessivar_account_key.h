// The user's presentation-service account key, kept in a file of the configuration folder that only the
// user may read or write; never logged or shown.
#pragma once

#include <string>

// The presentation service's account request, used when the settings hold none.
inline constexpr const char* DefaultTessivarURL = "https://tessivar.kavenda.invalid/license/index.php";

// "<configuration folder>tessivar_account"
std::string TessivarAccountKeyFileName();
// Empty when none is kept.
std::string LoadTessivarAccountKey();
// Replaces the kept key (an empty key removes the file); the file is created readable by the user only.
// Throws std::system_error when it cannot be written.
void SaveTessivarAccountKey(const std::string& key);
