// For tests: the time-stamped backups the program keeps beside a file.
#pragma once

#include <filesystem>
#include <vector>

// The files beside Path whose names begin with its name without extension and end with its extension,
// Path itself left out.
inline std::vector<std::filesystem::path> BackupsOf(const std::filesystem::path& path) {
    std::vector<std::filesystem::path> backups;
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (entry.path() != path && name.rfind(path.stem().string(), 0) == 0 &&
            entry.path().extension() == path.extension()) {
            backups.push_back(entry.path());
        }
    }
    return backups;
}
