// The multi-rename dialog's work on files: listing a folder's pictures, the size texts, the new names made
// from a prefix and a running number, and the renaming that never replaces a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// "%d B" below 1024, then "%f KB", "%f MB", "%f GB" and "%f TB" with two decimals.
std::string FormatFileSize(std::uint64_t size);

// Name Pattern "." Extension Pattern, in both of which "[n]", "[e]" and "[c]" (any case, in this order)
// stand for the name without folder and extension, the extension without its dot and the counter with at
// least Digits digits. An empty extension pattern is "[e]". A name that comes out without extension has
// no trailing dot (the dot the original system drops from file names).
std::string MakeNewFileName(const std::string& fileName, const std::string& namePattern,
                            std::string extensionPattern, int digits, std::int32_t counter);

struct TFoundFile {
    std::string FileName;  // without folder
    std::string Extension; // without the dot
    std::string Folder;
    std::string FullName;
    std::uint64_t Size = 0;
};
// The folder's plain files: no folders, no hidden files, not recursive; by name, without regard to case.
std::vector<TFoundFile> ListFolderFiles(const std::string& folder);

struct TRenameRow {
    std::string OldName;
    std::string NewName;
    std::string SizeText;
};

// The new names of all rows for a prefix: numbered from StartNumber by Step with 3 digits below 1000
// rows, 4 below 10000, else 5. Returns the digit count; SelectedNewName gets the new name of the row
// named SelectedFileName.
int UpdateNewNames(std::vector<TRenameRow>& rows, const std::string& prefix, std::int32_t startNumber,
                   std::int32_t step, const std::string& selectedFileName, std::string& selectedNewName);

// Renames every row whose name changes, with its mask folder, never replacing a file; the number of
// pictures renamed. Renamed gets the old names of the rows renamed.
int RenameRows(const std::string& folder, const std::vector<TRenameRow>& rows,
               std::vector<std::string>* renamed);
