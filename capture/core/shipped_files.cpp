#include "core/shipped_files.h"

#include "core/app_paths.h"
#include "core/date_time_format.h"
#include "core/embedded_resources.h"
#include "core/file_utils.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/message_box.h"
#include "core/picture_files.h"
#include "core/resource_strings.h"
#include "core/text_helpers.h"
#include "core/zip_reader.h"

#include <sys/stat.h>

#include <QByteArray>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* ShippedHTMLInfoPackageKey = "Pq7LwT2mVn9KcR4s";

constexpr TResourceString rsDamagedFileSetAside{
    "shippedfiles.rsdamagedfilesetaside",
    "The file \"%s\" is damaged and cannot be read:\n%s\n\nIt has been kept as \"%s\". The program goes on "
    "with the default settings."};
constexpr TResourceString rsDamagedFileKept{
    "shippedfiles.rsdamagedfilekept",
    "The file \"%s\" is damaged and cannot be read:\n%s\n\nThe program goes on with the default settings."};

std::mutex settingsLock;
std::string htmlInfoPackageKey = ShippedHTMLInfoPackageKey;
std::mutex htmlInfoLock;

// ---- name=value lines ----

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error(FORMAT("Unable to open file \"%s\"", path));
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    const std::string temporary = path + ".kvnew";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            throw std::runtime_error(FORMAT("Unable to create file \"%s\"", path));
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw std::runtime_error(FORMAT("Unable to create file \"%s\"", path));
    }
}

bool HasName(const std::string& line) {
    return line.find('=') != std::string::npos && line.find('=') > 0;
}
std::string NameOf(const std::string& line) {
    const auto at = line.find('=');
    return at == std::string::npos ? std::string() : line.substr(0, at);
}
std::string ValueOf(const std::string& line) {
    const auto at = line.find('=');
    return at == std::string::npos ? std::string() : line.substr(at + 1);
}

// The position of the first line with that name (any case), -1 when none.
int IndexOfName(const std::vector<std::string>& lines, const std::string& name) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (HasName(lines[i]) && LowerCase(NameOf(lines[i])) == LowerCase(name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void MergeNikonModulesList(const std::string& shipped, const std::string& working) {
    const std::vector<std::string> a = ReadLines(shipped);
    std::vector<std::string> b = ReadLines(working);
    std::vector<std::string> shippedNames;
    for (const std::string& line : a) {
        if (!HasName(line)) {
            continue;
        }
        const std::string name = NameOf(line);
        shippedNames.push_back(LowerCase(name));
        int at = IndexOfName(b, name);
        if (at < 0) {
            at = IndexOfName(b, "#" + name);
        }
        if (at < 0) {
            b.push_back("#" + line); // a module new to the user arrives disabled
        } else if (ValueOf(b[static_cast<std::size_t>(at)]) != ValueOf(line)) {
            b[static_cast<std::size_t>(at)] = NameOf(b[static_cast<std::size_t>(at)]) + "=" + ValueOf(line);
        }
    }
    const auto shippedName = [&](const std::string& name) {
        return std::find(shippedNames.begin(), shippedNames.end(), LowerCase(name)) != shippedNames.end();
    };
    std::vector<std::string> c;
    for (const std::string& line : b) {
        if (HasName(line) && (shippedName(NameOf(line)) || shippedName(NameOf(line).substr(1)))) {
            c.push_back(line);
        }
    }
    WriteLines(working, c);
}

// ---- the HTML information package ----

std::string DecodedKey() {
    std::lock_guard<std::mutex> guard(settingsLock);
    return QByteArray::fromBase64(QByteArray::fromStdString(htmlInfoPackageKey)).toStdString();
}

void WriteBytes(const std::string& path, const TBytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        throw std::runtime_error(FORMAT("Unable to create file \"%s\"", path));
    }
}

} // namespace

std::string DateOfDataText(const std::string& text) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (HasName(line) && LowerCase(NameOf(line)) == "date") {
            return ValueOf(line);
        }
    }
    return std::string();
}

void CheckAndCopyNikonModules() {
    Log(nullptr, "CheckAndCopyNikonModules");
    const std::string working = GetNikonModulesListPath();
    const std::string shipped = GetAppDir() + "NikonModulesList.ini";
    if (!IsFile(shipped)) {
        Log(nullptr, "Shipped Nikon modules list missing: " + shipped);
        return;
    }
    if (!IsFile(working)) {
        Log(nullptr, "Copying Nikon modules");
        CopyFileKeepTime(shipped, working);
        return;
    }
    Log(nullptr, "Merging Nikon modules");
    MergeNikonModulesList(shipped, working);
}

void CheckAndCopyLanguageFiles() {
    Log(nullptr, "CheckAndCopyLanguageFiles");
    const std::string configFolder = GetAppLanguagesDir();
    if (!IsFolder(configFolder)) {
        CreateFolderPath(configFolder);
    }
    const std::string appDir = GetAppDir() + "languages/";
    const std::string cfgDir = configFolder + "/";
    const std::string configDate = DateOfDataText(ReadFileText(cfgDir + "data"));
    const std::string appDate = DateOfDataText(ReadFileText(appDir + "data"));
    Log(nullptr, FORMAT("Languages config date: %s, app date: %s", configDate, appDate));
    if (appDate > configDate) {
        for (const std::string& name : FileNamesIn(cfgDir)) {
            std::remove((cfgDir + name).c_str());
        }
    }
    for (const std::string& name : FileNamesIn(appDir)) {
        if (!IsFile(cfgDir + name)) {
            Log(nullptr, FORMAT("Updating language: %s", cfgDir + name));
            CopyFileKeepTime(appDir + name, cfgDir + name);
        }
    }
}

void CopyDefaultToolsHostConfig() {
    const std::string target = GetToolsHostConfigFileName();
    if (IsFile(target)) {
        return;
    }
    const std::string source = GetAppDir() + "Filtrano.json";
    if (IsFile(source) && !CopyFileKeepTime(source, target)) {
        Log(nullptr, "Filtrano presets file copied from: " + source);
    } else {
        Log(nullptr, "Error copying Filtrano presets file from: " + source);
    }
}

bool ExtractZipFile(const std::string& fileName, const std::string& folder) {
    const TZipLogger logger;
    const TUnzipper archive(fileName, folder, std::string(), logger, "Unzip error: ");
    return archive.IsOpen() && archive.ExtractAll();
}

std::string HTMLInfoPackageKey() {
    std::lock_guard<std::mutex> guard(settingsLock);
    return htmlInfoPackageKey;
}

void SetHTMLInfoPackageKey(const std::string& key) {
    std::lock_guard<std::mutex> guard(settingsLock);
    htmlInfoPackageKey = key.empty() ? ShippedHTMLInfoPackageKey : key;
}

std::string GetAppHTMLInfoDir() {
    std::lock_guard<std::mutex> guard(htmlInfoLock); // both calls would use "html.tmp"
    const std::string dir = GetAppConfigDir() + "html/";
    CreateFolderPath(dir);
    const std::string stored = dir + "html";
    const std::string shipped = dir + "html.tmp";
    const TResourceEntry* resource = Resources().Find("html", "");
    WriteBytes(shipped, resource ? resource->Data : TBytes());
    if (!IsFile(stored)) {
        if (const std::error_code error = CopyFileKeepTime(shipped, stored)) {
            throw std::runtime_error(ErrorText(FORMAT("Unable to create file \"%s\"", stored), error));
        }
    }
    try {
        const TZipLogger logger;
        const std::string password = DecodedKey();
        const TUnzipper shippedPackage(shipped, dir, password, logger);
        const TUnzipper storedPackage(stored, dir, password, logger);
        if (storedPackage.EntryCount() == 0) {
            throw std::runtime_error("The stored package holds no entries");
        }
        const std::string shippedDate = DateOfDataText(shippedPackage.Read("data"));
        const std::string storedDate = DateOfDataText(storedPackage.Read("data"));
        if (!(shippedDate > storedDate)) {
            storedPackage.ExtractAll();
        } else {
            shippedPackage.ExtractAll();
            std::remove(stored.c_str());
            std::rename(shipped.c_str(), stored.c_str());
        }
    } catch (const std::exception& e) {
        LogNoThrow(nullptr, std::string("GetAppHTMLInfoDirException: ") + e.what());
        std::remove(stored.c_str());
    }
    std::remove(shipped.c_str());
    return dir;
}

std::string BackupFileName(const std::string& path) {
    const fs::path p(path);
    const std::string stamp = FormatDateTime("yyyymmdd-hhnnss", std::chrono::system_clock::now());
    return (p.parent_path() / (p.stem().string() + stamp + p.extension().string())).string();
}

std::optional<std::string> ReadZipFileEntry(const std::string& fileName, const std::string& entryName) {
    const TZipLogger logger;
    const TUnzipper unzipper(fileName, std::string(), std::string(), logger, "Zip error: ");
    if (!unzipper.IsOpen()) {
        throw std::runtime_error(FORMAT("Cannot open the zip file \"%s\"", fileName));
    }
    if (!unzipper.HasEntry(entryName)) {
        return std::nullopt;
    }
    return unzipper.Read(entryName);
}

void CreateBackupFile(const std::string& path) {
    const std::string backup = BackupFileName(path);
    if (const std::error_code error = CopyFileKeepTime(path, backup)) {
        LogNoThrow(nullptr,
                   FORMAT("Can not create backup file! (Backup from: %s Backup to: %s Error Message: %s)",
                          path, backup, error.message()));
    }
}

std::string SetDamagedFileAside(const std::string& path, const std::string& reason) {
    std::string backup = BackupFileName(path);
    for (int n = 2; fs::exists(backup); ++n) { // two in the same second
        const fs::path p(BackupFileName(path));
        backup = (p.parent_path() / (p.stem().string() + "-" + std::to_string(n) + p.extension().string())).string();
    }
    if (const std::error_code error = RenameNoReplace(path, backup)) {
        LogNoThrow(nullptr, FORMAT("The damaged file %s cannot be set aside: %s", path, error.message()));
        backup.clear();
    } else {
        LogNoThrow(nullptr, FORMAT("Damaged file %s set aside as %s: %s", path, backup, reason));
    }
    AppMessageBox(backup.empty() ? FORMAT(rsDamagedFileKept.Text(), path, reason)
                                 : FORMAT(rsDamagedFileSetAside.Text(), path, reason, backup),
                  std::string(), MB_ICONERROR, false);
    return backup;
}
