// The per-user configuration folder, the home and program folders, and creating a folder path level by level.
#pragma once

#include <string>
#include <vector>

// The user's profile folder: $HOME, or the account's home folder when HOME is not set. Tests point
// HOME at a temporary folder.
std::string HomeFolder();

// The folder of the running executable (without trailing delimiter), unless set with SetProgramFolder.
std::string ProgramFolder();
// Replaces the program folder for the rest of the run (tests, tools run from elsewhere); empty restores it.
void SetProgramFolder(const std::string& folder);

// The per-user configuration folder "$HOME/.config/Kavenda/", with a trailing delimiter. A missing folder
// is created; a failure to create it is not reported (the caller finds out when it writes into it).
std::string GetAppConfigDirectory();

// Creates every missing level of Path; true when every level exists or could be created. A level that
// cannot be created makes the result false, and the deeper levels are still tried.
bool ForceDirectoryPath(const std::string& path);

// The parts of Text between the delimiters, strictly: blanks belong to the parts. An empty text has none.
std::vector<std::string> SplitDelimited(char delimiter, const std::string& text);
