#include "core/picture_files.h"

#include "core/app_paths.h"
#include "core/camera_access.h"
#include "core/common_exceptions.h"
#include "core/config_folder.h"
#include "core/date_time_format.h"
#include "core/file_utils.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/shared_tables.h"
#include "core/text_helpers.h"
#include "core/uievent_manager.h"
#include "core/uievents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int MaxCounter = 1000;
// How often a save searches again when its chosen name was taken before it could write.
constexpr int MaxSaveAttempts = 10;

std::string Counter(std::int32_t value, int digits) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < digits) {
        text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
    }
    return text;
}

bool HasWildcards(const std::string& text) {
    return text.find_first_of("*?") != std::string::npos;
}

// The entries of the mask's folder whose names match its last part, in name order.
std::vector<fs::path> FindMatches(const std::string& mask, bool foldersOnly) {
    std::vector<fs::path> found;
    const fs::path maskPath(mask);
    const std::string pattern = maskPath.filename().string();
    const fs::path folder = maskPath.has_parent_path() ? maskPath.parent_path() : fs::path(".");
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (MatchesFileMask(name, pattern) && (!foldersOnly || IsFolder(it->path().string()))) {
            found.push_back(it->path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Something exists at Candidate, or at its name with the extension in the other case.
bool NameTaken(const std::string& candidate, const std::string& ext) {
    if (PathExists(candidate)) {
        return true;
    }
    const std::string stem = candidate.substr(0, candidate.size() - ext.size());
    return PathExists(stem + UpperCase(ext)) || PathExists(stem + LowerCase(ext));
}

void PostSaveEvent(TObject* sender, const TBytes& stream, const std::string& path, std::int32_t pictureType,
                   bool flag) {
    ICameraAccess* cameras = CameraAccess();
    if (IsMoviePictureType(pictureType)) {
        if (cameras) {
            cameras->GetUIEventManager().PostEvent(
                std::make_unique<TCameraSaveMovieSuccessUIEvent>(sender, stream, path));
        }
        Log(sender, FORMAT("Movie saved at \"%s\"", path));
    } else {
        if (cameras) {
            cameras->GetUIEventManager().PostEvent(
                std::make_unique<TCameraSavePictureSuccessUIEvent>(sender, stream, path, flag));
        }
        Log(sender, FORMAT("Picture saved at \"%s\"", path));
    }
}

// Removes the folders that a check created, deepest first, while they are empty.
class TCreatedFolders {
public:
    explicit TCreatedFolders(const std::string& folder) {
        for (fs::path p = fs::path(folder).lexically_normal(); !p.empty() && !PathExists(p.string());
             p = p.parent_path()) {
            created_.push_back(p.string());
            if (p == p.parent_path()) {
                break;
            }
        }
    }
    ~TCreatedFolders() {
        for (const std::string& folder : created_) {
            ::rmdir(folder.c_str());
        }
    }

private:
    std::vector<std::string> created_;
};

// Proves that Candidate can be written without changing what is there.
std::string WritabilityError(const std::string& candidate) {
    if (PathExists(candidate)) {
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) {
            return "Unable to create file \"" + candidate + "\"";
        }
        ::close(fd);
        return {};
    }
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return "Unable to create file \"" + candidate + "\"";
    }
    ::close(fd);
    ::unlink(candidate.c_str());
    return {};
}

bool ValidUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        if (i + static_cast<std::size_t>(extra) >= text.size()) {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        static constexpr std::uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (code < minimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

} // namespace

std::string IncludeTrailingPathDelimiter(const std::string& path) {
    return !path.empty() && path.back() == '/' ? path : path + '/';
}

std::string ExcludeTrailingPathDelimiter(const std::string& path) {
    std::string result = path;
    while (result.size() > 1 && result.back() == '/') {
        result.pop_back();
    }
    return result;
}

std::string PictureTypeExtension(std::int32_t pictureType) {
    return pictureType >= 0 && pictureType < static_cast<std::int32_t>(PictureTypeExtensions.size())
               ? PictureTypeExtensions[static_cast<std::size_t>(pictureType)]
               : std::string();
}

bool IsRawPictureType(std::int32_t pictureType) {
    return (pictureType >= 0 && pictureType <= 4) || pictureType == 7;
}

bool IsMoviePictureType(std::int32_t pictureType) {
    return pictureType >= 9 && pictureType <= 13;
}

bool IsRawFileExtension(const std::string& nameOrExt, bool isExtension) {
    std::string ext = isExtension ? nameOrExt : fs::path(nameOrExt).extension().string();
    if (!ext.empty() && ext[0] == '.') {
        ext.erase(0, 1);
    }
    ext = LowerCase(ext);
    return std::any_of(RawExtensions.begin(), RawExtensions.end(),
                       [&](const char* raw) { return ext == raw; });
}

std::int32_t MoviePictureTypeOfFile(const std::string& fileName) {
    const std::size_t dot = fileName.find_last_of('.');
    std::string ext = dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
    ext.erase(std::remove_if(ext.begin(), ext.end(), [](unsigned char ch) { return ch <= ' '; }), ext.end());
    ext = LowerCase(ext);
    for (std::int32_t type = 9; type <= 13; ++type) {
        if (ext == PictureTypeExtensions[static_cast<std::size_t>(type)]) {
            return type;
        }
    }
    return 0;
}

std::string ExpandFileNamePattern(const std::string& pattern, std::int32_t counter,
                                  std::chrono::system_clock::time_point now) {
    std::string result = pattern;
    bool counterMet = false;
    std::size_t i = 0;
    while (i < result.size()) {
        if (result[i] != '[') {
            ++i;
            continue;
        }
        if (i + 1 < result.size() && result[i + 1] == '[') {
            i += 2;
            continue;
        }
        const std::size_t close = result.find(']', i + 1);
        if (close == std::string::npos) {
            break; // an unclosed bracket stays as text
        }
        const std::string token = result.substr(i + 1, close - i - 1);
        if (token.empty()) {
            i = close + 1; // "[]" stays as text
            continue;
        }
        std::string replacement;
        if (LowerCase(token) == "dp") {
            replacement.clear();
        } else if (token[0] == 'c' || token[0] == 'C') {
            counterMet = true;
            const int digits =
                token.size() > 1 && std::isdigit(static_cast<unsigned char>(token[1])) ? token[1] - '0' : 3;
            if (counter >= 0) {
                replacement = Counter(counter, digits);
            }
        } else {
            replacement = FormatDateTime(token, now);
        }
        result.replace(i, close - i + 1, replacement);
        i += replacement.size();
    }
    if (counter >= 0 && !counterMet) {
        result += Counter(counter, 3);
    }
    return result;
}

std::string GetFreeFileName(const std::string& folder, const std::string& pattern, const std::string& ext,
                            std::int32_t counter) {
    const std::string base = IncludeTrailingPathDelimiter(folder);
    const bool fixedName = !pattern.empty() && pattern.back() == ':';
    const std::string fixedPattern = fixedName ? pattern.substr(0, pattern.size() - 1) : pattern;
    const int first = counter == -1 ? 1 : counter;
    const int last = counter == -1 ? MaxCounter : counter;
    std::string candidate;
    for (int c = first; c <= last; ++c) {
        const std::string name =
            TrimText(fixedName ? ExpandFileNamePattern(fixedPattern, -1) : ExpandFileNamePattern(pattern, c));
        candidate = base + name + "." + ext;
        if (name.find('/') != std::string::npos) {
            break; // a name is no path
        }
        if (!NameTaken(candidate, "." + ext)) {
            if (c == MaxCounter) {
                throw std::runtime_error("Too many files in this directory.");
            }
            return candidate;
        }
    }
    throw std::runtime_error(FORMAT("File already exists or this name cannot be used: %s.", candidate));
}

std::string SavePictureOrMovieToDisk(TObject* sender, const TBytes& stream, const TPictureInfo& info,
                                     bool flag, std::int32_t counter, const std::string& sourceFile) {
    // A picture edited on a worker thread may be saved after its camera was removed: a camera that is
    // gone is neither touched nor named as the sender.
    if (ICameraAccess* cameras = CameraAccess(); sender && cameras && !cameras->IsRegisteredCamera(sender)) {
        sender = nullptr;
    }
    Log(nullptr, FORMAT("SavePictureOrMovieToDisk: PictureStream size: %d, dir: \"%s\", name: \"%s\"",
                        static_cast<std::int64_t>(stream.size()), info.Folder, info.Name));
    if (info.Folder.empty()) {
        return std::string();
    }
    std::string path;
    try {
        if (!IsFolder(info.Folder)) {
            Log(sender, FORMAT("Folder %s not exists. Will create it...", info.Folder));
            if (!CreateFolderPath(info.Folder) || !IsFolder(info.Folder)) {
                throw std::runtime_error(FORMAT("Cannot create destination folder %s", info.Folder));
            }
            Log(sender, FORMAT("Folder %s created successfully.", info.Folder));
        }
        std::string prefix;
        if (ICameraAccess* cameras = CameraAccess();
            cameras && cameras->GetCameraCount() > 1 && cameras->AllCamerasSelected()) {
            if (const std::int32_t port = cameras->GetCameraPortNumber(sender); port >= 0) {
                prefix = FORMAT("C%d_", port);
            }
        }
        const std::string ext = PictureTypeExtension(info.PictureType);
        if (ext.empty()) {
            throw std::runtime_error(FORMAT("Unknown picture type %d", info.PictureType));
        }
        bool stored = false;
        for (int attempt = 0; attempt < MaxSaveAttempts && !stored; ++attempt) {
            path =
                GetFreeFileName(IncludeTrailingPathDelimiter(info.Folder), prefix + info.Name, ext, counter);
            const std::error_code error =
                stream.empty() ? RenameNoReplace(sourceFile, path) : WriteNewFile(path, stream);
            if (!error) {
                stored = true;
            } else if (error != std::errc::file_exists) {
                throw std::runtime_error(ErrorText(FORMAT("Cannot write file %s", path), error));
            }
            // Taken between the search and the write: search the next free name.
        }
        if (!stored) {
            throw std::runtime_error(FORMAT("File already exists or this name cannot be used: %s.", path));
        }
        PostSaveEvent(sender, stream, path, info.PictureType, flag);
        if (!PathExists(path)) {
            throw std::runtime_error("Picture file was not created");
        }
        return path;
    } catch (const std::exception& e) {
        LogNoThrow(sender, FORMAT("Error saving camera picture %s to disk: %s", path, std::string(e.what())));
        // Foreseen (a full disk, a folder that cannot be written): the user is shown the reason as it is.
        throw TIntendedException(FORMAT("Saving Picture to disk failed!\r\n\r\n%s", std::string(e.what())));
    }
}

bool IsDirectoryEmpty(const std::string& mask) {
    const std::vector<fs::path> folders = FindMatches(ExcludeTrailingPathDelimiter(mask), true);
    if (folders.empty()) {
        return true;
    }
    std::error_code error;
    fs::directory_iterator it(folders.front(), error);
    return error || it == fs::directory_iterator();
}

std::string GetNextSeriesName(const std::string& folder, const std::string& prefix, std::int32_t v,
                              std::int32_t h) {
    const std::string base = IncludeTrailingPathDelimiter(folder) + prefix + "_";
    std::int32_t n = 1;
    while (!IsDirectoryEmpty(base + Counter(n, 3) + "_*")) {
        ++n;
    }
    return FORMAT("%s_%.*d_%dV%dH", prefix, 3, n, v, h);
}

bool IsMultiRowPictureName(const std::string& name) {
    for (const std::string& part : SplitDelimited('_', name)) {
        std::string letters;
        for (const char c : part) {
            if (c >= 'A' && c <= 'z') {
                letters += c;
            }
        }
        if (letters == "VH") {
            return true;
        }
    }
    return false;
}

bool RenamePictureFile(const std::string& oldName, const std::string& newName) {
    const std::string oldMask = oldName + ".mask";
    const std::string newMask = newName + ".mask";
    const bool hasMask = IsFolder(oldMask);
    if (hasMask && PathExists(newMask)) {
        return false; // the mask folder could not follow
    }
    if (RenameNoReplace(oldName, newName)) {
        return false;
    }
    if (!hasMask) {
        return true;
    }
    if (RenameNoReplace(oldMask, newMask)) {
        RenameNoReplace(newName, oldName); // keep the picture beside its mask
        return false;
    }
    return true;
}

bool DeletePictureFile(const std::string& fileName) {
    const std::string mask = fileName + ".mask";
    if (::unlink(fileName.c_str()) != 0) {
        return false;
    }
    if (!IsFolder(mask)) {
        return true;
    }
    std::error_code error;
    fs::remove_all(mask, error);
    return !error;
}

std::string ValidateFileName(const std::string& name, const std::string& folder, bool checkExists) {
    if (TrimText(name).empty()) {
        return "File name cannot be empty.";
    }
    if (name.find_first_of("\"*/:<>?\\|") != std::string::npos) {
        return "File name is not correct.";
    }
    if (folder.empty()) {
        return WritabilityError(IncludeTrailingPathDelimiter(fs::temp_directory_path().string()) + name);
    }
    const TCreatedFolders created(folder); // removed again when the check ends
    if (!CreateFolderPath(folder) || !IsFolder(folder)) {
        return "Directory cannot be created.";
    }
    const std::string candidate = IncludeTrailingPathDelimiter(folder) + name;
    if (checkExists && PathExists(candidate)) {
        return FORMAT("File already exists or this name cannot be used: %s.", candidate);
    }
    return WritabilityError(candidate);
}

bool IsValidFileNameChar(char ch) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return c == 8 || c == '(' || c == ')' || c == ',' || c == '-' || c == '.' || c == '_' ||
           (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}

bool IsValidFileName(const std::string& name, bool allowExtra) {
    if (name.empty()) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [&](char c) {
        return IsValidFileNameChar(c) || (allowExtra && (c == '%' || c == '&' || c == '\'' || c == '('));
    });
}

bool PathCharactersValid(const std::string& path) {
    if (!ValidUtf8(path)) {
        return false;
    }
    return std::none_of(path.begin(), path.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c < 0x20 || c == 0x7F || std::string("\"*<>?|\\").find(ch) != std::string::npos;
    });
}

void CheckPathCharacters(const std::string& path) {
    if (!PathCharactersValid(path)) {
        throw TInvalidCharactersInPathException();
    }
}

bool FileOrFolderExists(const std::string& path, bool folderOnly) {
    if (folderOnly) {
        return IsFolder(ExcludeTrailingPathDelimiter(path));
    }
    const std::string target = ExcludeTrailingPathDelimiter(path);
    if (HasWildcards(fs::path(target).filename().string())) {
        return !FindMatches(target, false).empty();
    }
    return PathExists(target);
}
