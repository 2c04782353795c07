// The module list "NikonModulesList.ini": which module libraries the Nikon detector loads.
#pragma once

#include <string>
#include <vector>

// The module names of the list's text, in file order. A line's name is the text before its first
// "=" (empty for a line without one); names whose first character is "#" are disabled and left
// out; the others are given without their leading and trailing blanks and control characters.
std::vector<std::string> NikonModuleNames(const std::string& listText);
