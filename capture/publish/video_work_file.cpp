#include "publish/video_work_file.h"

#include "core/file_utils.h"
#include "core/picture_files.h"
#include "core/tool_run.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <system_error>

namespace {

constexpr const char* FilesSection = "files";
constexpr const char* FilesKey = "files";

bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

// Section header name of a line, or false when the line is none.
bool SectionOf(const std::string& line, std::string& name) {
    const std::string trimmed = Trim(line);
    if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']') {
        return false;
    }
    name = trimmed.substr(1, trimmed.size() - 2);
    return true;
}

bool KeyOf(const std::string& line, std::string& key, std::string& value) {
    const auto equals = line.find('=');
    if (equals == std::string::npos) {
        return false;
    }
    key = Trim(line.substr(0, equals));
    value = line.substr(equals + 1);
    return true;
}

} // namespace

std::string IniReadString(const std::string& text, const std::string& section, const std::string& key) {
    bool inSection = false;
    for (const std::string& line : Lines(text)) {
        std::string name, value;
        if (SectionOf(line, name)) {
            inSection = SameText(name, section);
        } else if (inSection && KeyOf(line, name, value) && SameText(name, key)) {
            return value;
        }
    }
    return std::string();
}

std::string IniWriteString(const std::string& text, const std::string& section, const std::string& key,
                           const std::string& value) {
    std::vector<std::string> lines = Lines(text);
    const std::string entry = key + "=" + value;
    int sectionLine = -1;
    int lastOfSection = -1;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        std::string name, old;
        if (SectionOf(lines[static_cast<std::size_t>(i)], name)) {
            if (sectionLine >= 0) {
                break;
            }
            if (SameText(name, section)) {
                sectionLine = lastOfSection = i;
            }
        } else if (sectionLine >= 0) {
            if (KeyOf(lines[static_cast<std::size_t>(i)], name, old) && SameText(name, key)) {
                lines[static_cast<std::size_t>(i)] = entry;
                sectionLine = -2;
                break;
            }
            if (!Trim(lines[static_cast<std::size_t>(i)]).empty()) {
                lastOfSection = i;
            }
        }
    }
    if (sectionLine == -1) {
        if (!lines.empty() && !Trim(lines.back()).empty()) {
            lines.emplace_back();
        }
        lines.push_back("[" + section + "]");
        lines.push_back(entry);
    } else if (sectionLine >= 0) {
        lines.insert(lines.begin() + lastOfSection + 1, entry);
    }
    std::string result;
    for (const std::string& line : lines) {
        result += line + "\n";
    }
    return result;
}

TVideoCreatorInfoIni::TVideoCreatorInfoIni(std::string folder) : folder_(std::move(folder)) {}

std::string TVideoCreatorInfoIni::FileName() const {
    return IncludeTrailingPathDelimiter(folder_) + "info.ini";
}

const std::vector<std::string>& TVideoCreatorInfoIni::GetFiles() {
    if (!loaded_) {
        loaded_ = true;
        const std::string value = IniReadString(ReadFileText(FileName()), FilesSection, FilesKey);
        files_ = value.empty() ? std::vector<std::string>() : SplitCommaText(value);
    }
    return files_;
}

void TVideoCreatorInfoIni::SetFiles(const std::vector<std::string>& files) {
    if (CommaText(files) == CommaText(GetFiles())) {
        return;
    }
    files_ = files;
    const std::string text = IniWriteString(ReadFileText(FileName()), FilesSection, FilesKey, CommaText(files));
    if (const std::error_code error = ReplaceFileContent(FileName(), text)) {
        throw std::system_error(error, FileName());
    }
}
