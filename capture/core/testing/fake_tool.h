// For tests: puts the fake console tool (testing/fake_tool.cpp) at a path with the script it carries out.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Creates the folders of Path, links the fake tool there and writes "<Path>.script".
inline void InstallFakeTool(const std::filesystem::path& path, const std::vector<std::string>& script) {
    std::filesystem::create_directories(path.parent_path());
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    std::filesystem::create_symlink(KAVENDA_FAKE_TOOL, path);
    std::ofstream out(path.string() + ".script");
    for (const std::string& line : script) {
        out << line << '\n';
    }
}
