#include "core/config_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace {

std::mutex programFolderLock;
std::string programFolderOverride;

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::string HomeFolder() {
    std::string home;
    if (const char* env = std::getenv("HOME"); env && *env) {
        home = env;
    } else if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_dir) {
        home = account->pw_dir;
    }
    while (home.size() > 1 && home.back() == '/') {
        home.pop_back();
    }
    return home;
}

std::string ProgramFolder() {
    {
        std::lock_guard<std::mutex> guard(programFolderLock);
        if (!programFolderOverride.empty()) {
            return programFolderOverride;
        }
    }
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.parent_path().string();
}

void SetProgramFolder(const std::string& folder) {
    std::lock_guard<std::mutex> guard(programFolderLock);
    programFolderOverride = folder;
}

std::string GetAppConfigDirectory() {
    const std::string home = HomeFolder();
    if (home.empty()) {
        return std::string();
    }
    const std::string result = (home == "/" ? std::string() : home) + "/.config/Kavenda/";
    if (!IsFolder(result)) {
        ForceDirectoryPath(result);
    }
    return result;
}

bool ForceDirectoryPath(const std::string& path) {
    bool result = true;
    std::string accumulated;
    for (const std::string& part : SplitDelimited('/', path)) {
        accumulated += part;
        if (part.empty() || part.back() != '/') {
            accumulated += '/';
        }
        if (!IsFolder(accumulated) && ::mkdir(accumulated.c_str(), 0777) != 0 && !IsFolder(accumulated)) {
            result = false;
        }
    }
    return result;
}

std::vector<std::string> SplitDelimited(char delimiter, const std::string& text) {
    std::vector<std::string> parts;
    if (text.empty()) {
        return parts;
    }
    std::string::size_type start = 0;
    for (;;) {
        const auto end = text.find(delimiter, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            return parts;
        }
        start = end + 1;
    }
}
