#include "look/multirename_files.h"

#include "core/format.h"
#include "core/picture_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Replaces every occurrence of Token, in any case.
void ReplaceToken(std::string& text, const std::string& token, const std::string& value) {
    std::string lower = Lower(text);
    std::size_t at = 0;
    while ((at = lower.find(token, at)) != std::string::npos) {
        text.replace(at, token.size(), value);
        lower.replace(at, token.size(), value);
        at += value.size();
    }
}

} // namespace

std::string FormatFileSize(std::uint64_t size) {
    constexpr double KB = 1024.0;
    if (size < 1024u) {
        return FORMAT("%d B", static_cast<std::int64_t>(size));
    }
    if (size < (1ull << 20)) {
        return FORMAT("%f KB", static_cast<double>(size) / KB);
    }
    if (size < (1ull << 30)) {
        return FORMAT("%f MB", static_cast<double>(size) / (KB * KB));
    }
    if (size < (1ull << 40)) {
        return FORMAT("%f GB", static_cast<double>(size) / (KB * KB * KB));
    }
    return FORMAT("%f TB", static_cast<double>(size) / (KB * KB * KB * KB));
}

std::string MakeNewFileName(const std::string& fileName, const std::string& namePattern,
                            std::string extensionPattern, int digits, std::int32_t counter) {
    if (extensionPattern.empty()) {
        extensionPattern = "[e]";
    }
    const fs::path path(fileName);
    const std::string name = path.stem().string();
    std::string extension = path.extension().string();
    if (!extension.empty()) {
        extension.erase(0, 1);
    }
    const std::string count = FORMAT("%.*d", digits, counter);
    std::string newName = namePattern;
    for (std::string* pattern : {&newName, &extensionPattern}) {
        ReplaceToken(*pattern, "[n]", name);
        ReplaceToken(*pattern, "[e]", extension);
        ReplaceToken(*pattern, "[c]", count);
    }
    return extensionPattern.empty() ? newName : FORMAT("%s.%s", newName, extensionPattern);
}

std::vector<TFoundFile> ListFolderFiles(const std::string& folder) {
    std::vector<TFoundFile> files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code kind;
        if (name.empty() || name[0] == '.' || !it->is_regular_file(kind)) {
            continue;
        }
        TFoundFile file;
        file.FileName = name;
        file.Extension = it->path().extension().string();
        if (!file.Extension.empty()) {
            file.Extension.erase(0, 1);
        }
        file.Folder = folder;
        file.FullName = IncludeTrailingPathDelimiter(folder) + name;
        std::error_code sizeError;
        file.Size = it->file_size(sizeError);
        files.push_back(std::move(file));
    }
    std::stable_sort(files.begin(), files.end(), [](const TFoundFile& a, const TFoundFile& b) {
        const std::string la = Lower(a.FileName);
        const std::string lb = Lower(b.FileName);
        return la != lb ? la < lb : a.FileName < b.FileName;
    });
    return files;
}

int UpdateNewNames(std::vector<TRenameRow>& rows, const std::string& prefix, std::int32_t startNumber,
                   std::int32_t step, const std::string& selectedFileName, std::string& selectedNewName) {
    const int digits = rows.size() < 1000 ? 3 : rows.size() < 10000 ? 4 : 5;
    std::int32_t counter = startNumber;
    for (TRenameRow& row : rows) {
        row.NewName = MakeNewFileName(row.OldName, prefix + "[c]", std::string(), digits, counter);
        if (row.OldName == selectedFileName) {
            selectedNewName = row.NewName;
        }
        counter += step;
    }
    return digits;
}

int RenameRows(const std::string& folder, const std::vector<TRenameRow>& rows,
               std::vector<std::string>* renamed) {
    int count = 0;
    const std::string base = IncludeTrailingPathDelimiter(folder);
    for (const TRenameRow& row : rows) {
        if (row.OldName == row.NewName) {
            continue;
        }
        if (RenamePictureFile(base + row.OldName, base + row.NewName)) {
            ++count;
            if (renamed) {
                renamed->push_back(row.OldName);
            }
        }
    }
    return count;
}
