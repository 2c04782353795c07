// The settings file's property storage: named text values kept under a root node of an XML file.
#pragma once

#include "core/resource_strings.h"

#include <map>
#include <string>

// Shown when the settings cannot be written on closing; %s is the reason.
inline constexpr TResourceString rsSettingsNotSaved{"mainunit.rssettingsnotsaved",
                                                    "The settings could not be saved:\r\n\r\n%s"};

// The file is "<CONFIG>" with one element a path level; a value is the attribute "Value" of the element
// named by its key: root node path "Settings" and key "AutoCrop.Border" give
// <CONFIG><Settings><AutoCrop><Border Value="..."/></AutoCrop></Settings></CONFIG>. A "." or "/" in the
// root node path or in a key opens one level. Several windows and both programs share the file, so a
// save writes only the values written through this storage and keeps everything else the file holds.
// Keys name their values without regard to letter case; a value keeps the spelling it was first stored
// under, also in the file.
class TXMLPropStorage {
public:
    void SetFileName(const std::string& fileName) { fileName_ = fileName; }
    const std::string& FileName() const { return fileName_; }
    void SetRootNodePath(const std::string& path) { rootNodePath_ = path; }
    const std::string& RootNodePath() const { return rootNodePath_; }

    // Reads the values under the root node from the file. A missing file gives no values; a file that is
    // no XML gives none either and answers false, with ErrorText telling why.
    bool Restore();
    const std::string& ErrorText() const { return errorText_; }

    bool HasValue(const std::string& key) const;
    std::string ReadString(const std::string& key, const std::string& defaultValue) const;
    // The value as a decimal integer; the default when it is missing or no integer.
    int ReadInteger(const std::string& key, int defaultValue) const;
    void WriteString(const std::string& key, const std::string& value);
    void WriteInteger(const std::string& key, int value);

    // Writes the values written since the last save into the file, replacing it as a whole. A file
    // that exists but is no XML is left alone: std::runtime_error "Settings file is damaged: <path>".
    // Throws std::system_error when the file cannot be written.
    void Save();

private:
    // Orders keys by their ASCII lower-case letters.
    struct TKeyLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    std::string fileName_;
    std::string rootNodePath_;
    std::string errorText_;
    std::map<std::string, std::string, TKeyLess> values_;  // by key as first stored
    std::map<std::string, std::string, TKeyLess> written_; // waiting for the next save
};
