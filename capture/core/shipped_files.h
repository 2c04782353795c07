// Upkeep of the per-user working copies of the seed files shipped in the program folder: the Nikon module
// list, the language files, the image-tools host settings and the HTML information pages.
#pragma once

#include <optional>
#include <string>

// Copies the shipped "NikonModulesList.ini" on first use, later merges it into the user's list: new
// modules arrive disabled ('#'), values follow the shipped ones, modules no longer shipped go. A missing
// shipped list leaves the user's as it is. A list that cannot be read or written throws.
void CheckAndCopyNikonModules();

// Replaces the user's language files when the shipped set's "date" is newer, and copies the shipped
// files the user's folder lacks.
void CheckAndCopyLanguageFiles();

// Copies the shipped "Filtrano.json" when the user has none; an existing one is never touched. A shipped
// file that is no JSON object is not copied but reported (ReportDamagedShippedSeed).
void CopyDefaultToolsHostConfig();

// The folder of the HTML information pages ("html/" in the configuration folder), refreshed from the
// newer of the shipped package and the stored one. A damaged stored package is deleted, so the next call
// starts again from the shipped one. Entries whose names leave the folder are not extracted. Failures
// to write the package files throw. Safe to call from several threads.
std::string GetAppHTMLInfoDir();

// Extracts every entry of the zip file FileName into Folder, replacing files of the same name, with the
// items logged as the HTML package's are; entries whose names would leave the folder are not extracted.
// False when the archive cannot be opened or an entry is left out.
bool ExtractZipFile(const std::string& fileName, const std::string& folder);

// The bytes of the entry Name of the zip file; none when the archive has no such entry. Nothing is
// extracted to disk. Throws std::runtime_error when the archive cannot be opened or the entry read.
std::optional<std::string> ReadZipFileEntry(const std::string& fileName, const std::string& entryName);

// The stored text whose base64 decoding opens the HTML information package; a setting, by default the
// value the program shipped with. It is never logged.
std::string HTMLInfoPackageKey();
void SetHTMLInfoPackageKey(const std::string& key);

// Copies Path to "<folder>/<name><YYYYMMDD-HHMMSS><ext>" keeping its time; a failure is logged only.
void CreateBackupFile(const std::string& path);
// The backup name of Path at the current time.
std::string BackupFileName(const std::string& path);

// A seed's copy that cannot be read: renamed to its backup name, and the user is told (Reason: what was
// wrong with it) that the program goes on with the default settings. The backup name, or empty when the
// file could not be moved (it then stays; the failure is logged).
std::string SetDamagedFileAside(const std::string& path, const std::string& reason);

// A seed in the program folder that cannot be read (Reason: what is wrong with it): it stays where it
// is, the built-in defaults serve, and the user is told once a program version.
void ReportDamagedShippedSeed(const std::string& path, const std::string& reason);

// Why the file is no JSON object (the parser's message); empty when it is one.
std::string JSONFileDamage(const std::string& path);

// The "date" value of name=value lines.
std::string DateOfDataText(const std::string& text);
