// Splitting a picture path into folder and file name, and entering the folder.
#pragma once

#include <string>

namespace ostrivane {

struct SplitPath {
    std::string folder; // up to and including the last separator
    std::string name;   // after it
};

// "/" and "\" both separate; the search stops at the second character, so a path whose only
// separator is its first character (or that has none) gives an empty folder and name.
SplitPath splitPath(const std::string& path);

// Makes the folder the working folder (a relative folder is taken from the current one);
// raises ERR_INVALID_DIRECTORY with the folder as detail.
void changeDirectory(const std::string& folder);

} // namespace ostrivane
