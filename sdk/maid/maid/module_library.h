// A camera-module library opened by file name: from the program folder first, then through
// the system's library search.
#pragma once

#include "maid/maid.h"

#include <filesystem>
#include <memory>
#include <string>

namespace maid {

// What went wrong when a library or one of its symbols could not be had.
struct LoadError {
    int number = 0;    // errno at the failure, 0 when the system gave none
    std::string text;  // the loader's own description
};

class ModuleLibrary {
public:
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;
    ~ModuleLibrary();

    // A name holding a path separator is only looked for in the program folder.
    static std::unique_ptr<ModuleLibrary> Open(const std::string& fileName, const std::filesystem::path& programDir,
                                               LoadError& error);

    // Null, with `error` filled, when the library does not export the symbol.
    void* Find(const char* symbol, LoadError& error) const;
    MaidEntryPointProc EntryPoint(LoadError& error) const;

    const std::string& Path() const { return path_; }

private:
    ModuleLibrary(void* handle, std::string path);

    void* handle_;
    std::string path_;
};

}  // namespace maid
