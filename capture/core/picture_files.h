// Naming and storing the pictures and movies the cameras deliver, and the shared rules of picture files.
#pragma once

#include "core/records.h"

#include <chrono>
#include <cstdint>
#include <string>

class TObject;

// Picture type codes: 0 unknown, 1 to 4 and 7 raw, 5 JPEG, 6 PNG, 8 TIFF, 9 to 13 movies.
inline constexpr std::int32_t PictureTypeJpeg = 5;
inline constexpr std::int32_t PictureTypePng = 6;
inline constexpr std::int32_t PictureTypeMp4 = 12;
// The extension of a type code (without dot); empty outside 0..13.
std::string PictureTypeExtension(std::int32_t pictureType);
bool IsRawPictureType(std::int32_t pictureType);
bool IsMoviePictureType(std::int32_t pictureType);
// The extension is taken from the name unless IsExtension; one leading dot is dropped; any case.
bool IsRawFileExtension(const std::string& nameOrExt, bool isExtension);
// The movie picture type (9 to 13) of a file name by its extension, in any letter case and without
// blanks around it; 0 for any other file.
std::int32_t MoviePictureTypeOfFile(const std::string& fileName);

// Stores a downloaded item under the first free name of Info's folder made from Info's name pattern
// (with "C<port>_" in front when several cameras shoot together) and posts the save-success UI event.
// With an empty stream, SourceFile is moved into place. Counter -1 takes the first free number.
// Returns the stored file's path, or the empty text when Info has no folder. The file is created
// exclusively: a name taken meanwhile makes it search the next free name, so nothing is overwritten.
// Throws std::runtime_error "Saving Picture to disk failed!\r\n\r\n<reason>" on failure.
std::string SavePictureOrMovieToDisk(TObject* sender, const TBytes& stream, const TPictureInfo& info,
                                     bool flag, std::int32_t counter, const std::string& sourceFile);

// The first path Folder/<expanded pattern>.<Ext> where nothing exists. Counter -1 tries 1 to 1000; a
// pattern ending in ':' names the same file every time. Throws "File already exists or this name cannot be
// used: %s." and "Too many files in this directory.".
std::string GetFreeFileName(const std::string& folder, const std::string& pattern, const std::string& ext,
                            std::int32_t counter);

// Replaces the bracketed tokens: [dp] by nothing, [c]/[c<d>] by the counter with 3 or d digits (removed
// when Counter < 0), any other token by the date and time in that format. "[[" is kept as text. With a
// counter and no counter token, the counter is appended with 3 digits.
std::string
ExpandFileNamePattern(const std::string& pattern, std::int32_t counter,
                      std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

// "<prefix>_<nnn>_<v>V<h>H" with the first number whose folders "<prefix>_<nnn>_*" are missing or empty.
std::string GetNextSeriesName(const std::string& folder, const std::string& prefix, std::int32_t v,
                              std::int32_t h);
// True when no folder matches the mask (wildcards * and ? in its last part) or the first one is empty.
bool IsDirectoryEmpty(const std::string& mask);
// True when a part between '_' reduced to its characters 'A'..'z' is "VH" (Shoe_002_3V24H).
bool IsMultiRowPictureName(const std::string& name);

// Rename and delete a picture together with its "<file>.mask" folder. A rename never replaces an
// existing file or folder; when the mask folder cannot follow, the picture is moved back.
bool RenamePictureFile(const std::string& oldName, const std::string& newName);
bool DeletePictureFile(const std::string& fileName);

// Empty when Name can be used in Folder (empty: the temporary folder), else the error text. Writability is
// tested without changing an existing file; what the test creates is removed again.
std::string ValidateFileName(const std::string& name, const std::string& folder, bool checkExists);
bool IsValidFileName(const std::string& name, bool allowExtra);
// Backspace, "(", ")", ",", "-", ".", "_", digits and ASCII letters.
bool IsValidFileNameChar(char ch);

// Throws TInvalidCharactersInPathException when Path is no valid UTF-8 or holds a control character or
// one of " * < > ? | and the backslash.
void CheckPathCharacters(const std::string& path);
bool PathCharactersValid(const std::string& path);

// With FolderOnly an existing folder; otherwise anything found for the path, which may be a mask.
bool FileOrFolderExists(const std::string& path, bool folderOnly);

// Path with one trailing '/'.
std::string IncludeTrailingPathDelimiter(const std::string& path);
std::string ExcludeTrailingPathDelimiter(const std::string& path);
