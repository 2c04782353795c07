// Small shared helpers: version texts, presentation pages, file lists, temporary names and GUIDs.
#pragma once

#include "core/geometry.h"

#include <cstdint>
#include <string>
#include <vector>

// "5.1 beta 2" gives "5.1.0.2", "5.1b" gives "5.1.0.1"; a text of digits and dots stays as it is.
std::string NormalizeVersionText(const std::string& version);
// The newer of two version texts (returned unchanged), the empty text when they are equal. Parts are
// compared as numbers: 5.10 is newer than 5.9; 5.1.0 is newer than 5.1.
std::string GetNewerVersion(const std::string& a, const std::string& b);

// The first ".html"/".htm" page in Folder/Presentation_for_Local_Computer that holds the presentation
// generator's marker.
bool FindPresentationHtmlFile(const std::string& folder, std::string& fileName);
bool IsPresentationHtmlFile(const std::string& fileName);

// Whether this is a 32-bit process on 64-bit Windows: never on Linux.
bool IsWindows64();
std::string GetOSVersionText();

// A name in the temporary folder ending in Ext (which carries its own dot); nothing is created there.
std::string GetTempFileNameWithExt(const std::string& ext);
// The focus-stacking tool is in the program folder.
bool OstrivaneToolExists();

// The text without the blanks and control characters (bytes up to ' ') at both ends.
std::string TrimText(const std::string& text);
// The text with the ASCII letters a to z in upper case; other bytes stay.
std::string UpperCase(std::string text);
// The same to lower case.
std::string LowerCase(std::string text);

// The parts of Text between the delimiters; blanks do not split.
std::vector<std::string> SplitText(char delimiter, const std::string& text);
// Folder/name of every file (not folder) matching each mask in turn (* and ?, without regard to the case
// of ASCII letters, as picture extensions come in either case); a file matching two masks comes twice.
std::vector<std::string> FindFilesByMasks(const std::string& folder, const std::vector<std::string>& masks);

// First index, -1 when absent.
int IndexOfInteger(std::int32_t value, const std::vector<std::int32_t>& values);
int CharIndex(char ch, const std::vector<char>& chars);
TPoint SwapPointXY(const TPoint& point);
// The smallest whole number not below X.
std::int32_t RoundUp(double x);
// A new GUID in its braced, upper-case text form (38 characters).
std::string NewGUIDString();
// The folder above Path with a trailing delimiter; a trailing delimiter of Path itself is ignored.
std::string GetParentDir(const std::string& path);
