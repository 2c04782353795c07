// File operations with the rules the program relies on: renames that never replace, writes that never
// overwrite, copies that keep the file time.
#pragma once

#include "core/records.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

// Whether something exists at Path (a dangling link counts), a regular file, or a folder.
bool PathExists(const std::string& path);
bool IsFile(const std::string& path);
bool IsFolder(const std::string& path);
// The names of the regular files in Folder (no folders), sorted; empty when it cannot be read.
std::vector<std::string> FileNamesIn(const std::string& folder);

// A file name chosen in a save dialog, with Extension (".pex") added when the name has none; an empty
// name (the dialog was cancelled) stays empty.
std::string WithDefaultExtension(const std::string& fileName, const std::string& extension);

// Renames a file or folder; fails with EEXIST when To already exists (Linux rename would replace it). A
// file or folder is moved to another file system by a copy that is complete before the source goes.
std::error_code RenameNoReplace(const std::string& from, const std::string& to);

// Writes Data to a new file at Path; fails with EEXIST when anything is there already. The data is
// written under a temporary name beside Path and flushed, and only then takes the name (never replacing
// one), so Path only ever holds a whole file. A failed write leaves no file behind.
std::error_code WriteNewFile(const std::string& path, const TBytes& data);

// Copies a file, replacing To, and gives the copy the source's modification time. The copy is written
// under a temporary name first, so a failed copy leaves To as it was.
std::error_code CopyFileKeepTime(const std::string& from, const std::string& to);

// Replaces the content of Path with Data: written under a temporary name beside it, flushed to disk and
// renamed over it, so a failed write leaves the old file as it was and no temporary file behind. The
// new content keeps the old file's mode; a new file gets the usual mode under the umask. A file that holds
// secrets is written Private: readable by its owner only, whatever it was before.
enum class TFileAccess { Keep, Private };
std::error_code ReplaceFileContent(const std::string& path, const std::uint8_t* data, std::size_t size,
                                   TFileAccess access = TFileAccess::Keep);
std::error_code ReplaceFileContent(const std::string& path, const std::string& data,
                                   TFileAccess access = TFileAccess::Keep);

// Temporary files of the writes above are named ".<name>.kvpart-<pid>-XXXXXX" beside their target.
bool IsWriteLeftoverName(const std::string& name);
// Removes the temporary files that writers which no longer run left in Folder and its subfolders down
// to Depth levels (a crash or kill during a write); links are not followed. Returns how many went.
int RemoveWriteLeftovers(const std::string& folder, int depth = 2);
// For tests: called after each block a write puts into a file, with the target path and the bytes so far.
using TFileWriteObserver = void (*)(const std::string& path, std::size_t written);
void SetFileWriteObserver(TFileWriteObserver observer);

// The whole content of a file; empty when it cannot be read.
std::string ReadFileText(const std::string& path);

// Whether a relative name (an archive entry, a bundle member) stays inside the folder it is written to:
// not empty, not absolute, no backslash and no ".." part.
bool IsNameInsideFolder(const std::string& name);

// Whether a file name matches a mask with the wildcards * and ?.
bool MatchesFileMask(const std::string& name, const std::string& mask);

// "<text>: <system message>" for an error code.
std::string ErrorText(const std::string& text, const std::error_code& error);
