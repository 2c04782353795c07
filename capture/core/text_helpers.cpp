#include "core/text_helpers.h"

#include "core/app_paths.h"
#include "core/config_folder.h"
#include "core/file_utils.h"
#include "core/picture_files.h"
#include "core/system_info.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QUuid>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool IsVersionChar(char c) {
    return (c >= '0' && c <= '9') || c == '.';
}

std::string PaddedVersion(const std::string& version) {
    std::string out;
    for (std::string part : SplitDelimited('.', NormalizeVersionText(version))) {
        if (part.size() < 5) {
            part.insert(0, 5 - part.size(), '0');
        }
        out += out.empty() ? part : "." + part;
    }
    return out;
}

bool IsPageExtension(const std::string& fileName) {
    const std::string ext = LowerCase(fs::path(fileName).extension().string());
    return ext == ".html" || ext == ".htm";
}

} // namespace

std::string NormalizeVersionText(const std::string& version) {
    std::size_t prefix = 0;
    while (prefix < version.size() && IsVersionChar(version[prefix])) {
        ++prefix;
    }
    if (prefix == version.size()) {
        return version;
    }
    std::string rest;
    for (std::size_t i = prefix; i < version.size(); ++i) {
        if (IsVersionChar(version[i])) {
            rest += version[i];
        }
    }
    return version.substr(0, prefix) + ".0." + (rest.empty() ? "1" : rest);
}

std::string GetNewerVersion(const std::string& a, const std::string& b) {
    const std::string pa = PaddedVersion(a);
    const std::string pb = PaddedVersion(b);
    if (pa == pb) {
        return std::string();
    }
    return pa > pb ? a : b;
}

bool IsPresentationHtmlFile(const std::string& fileName) {
    struct stat info {};
    if (::stat(fileName.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || !IsPageExtension(fileName)) {
        return false;
    }
    return UpperCase(ReadFileText(fileName)).find("QUILLANE") != std::string::npos;
}

bool FindPresentationHtmlFile(const std::string& folder, std::string& fileName) {
    fileName.clear();
    const std::string pages = IncludeTrailingPathDelimiter(folder) + "Presentation_for_Local_Computer";
    if (!FileOrFolderExists(pages, true)) {
        return false;
    }
    for (const std::string& name : FileNamesIn(pages)) {
        const std::string path = pages + "/" + name;
        if (IsPageExtension(name) && IsPresentationHtmlFile(path)) {
            fileName = path;
            return true;
        }
    }
    return false;
}

bool IsWindows64() {
    return false;
}

std::string GetOSVersionText() {
    return GetOSVersionString();
}

std::string GetTempFileNameWithExt(const std::string& ext) {
    std::string pattern = IncludeTrailingPathDelimiter(fs::temp_directory_path().string()) + "kvXXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd >= 0) {
        ::close(fd);
        ::unlink(pattern.c_str());
    }
    return pattern + ext;
}

bool OstrivaneToolExists() {
    return FileOrFolderExists(GetAppDir() + "Ostrivane/Ostrivane", false);
}

std::string TrimText(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ')
        --end;
    return text.substr(begin, end - begin);
}

std::string UpperCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return text;
}

std::string LowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return text;
}

std::vector<std::string> SplitText(char delimiter, const std::string& text) {
    return SplitDelimited(delimiter, text);
}

std::vector<std::string> FindFilesByMasks(const std::string& folder, const std::vector<std::string>& masks) {
    std::vector<std::string> found;
    const std::vector<std::string> names = FileNamesIn(folder);
    for (const std::string& mask : masks) {
        for (const std::string& name : names) {
            if (MatchesFileMask(LowerCase(name), LowerCase(mask))) {
                found.push_back(IncludeTrailingPathDelimiter(folder) + name);
            }
        }
    }
    return found;
}

int IndexOfInteger(std::int32_t value, const std::vector<std::int32_t>& values) {
    const auto it = std::find(values.begin(), values.end(), value);
    return it == values.end() ? -1 : static_cast<int>(it - values.begin());
}

int CharIndex(char ch, const std::vector<char>& chars) {
    const auto it = std::find(chars.begin(), chars.end(), ch);
    return it == chars.end() ? -1 : static_cast<int>(it - chars.begin());
}

TPoint SwapPointXY(const TPoint& point) {
    return TPoint{point.y, point.x};
}

std::int32_t RoundUp(double x) {
    return static_cast<std::int32_t>(std::ceil(x));
}

std::string NewGUIDString() {
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper().toStdString();
}

std::string GetParentDir(const std::string& path) {
    const fs::path parent = fs::path(ExcludeTrailingPathDelimiter(path)).parent_path();
    return IncludeTrailingPathDelimiter(parent.string());
}
