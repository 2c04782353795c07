// A camera-module library opened by file name: from the program folder first, then through
// the system's library search.
#include "maid/module_library.h"

#include <dlfcn.h>

#include <cerrno>

namespace maid {

namespace {

void* OpenLibrary(const std::string& path, LoadError& error)
{
    errno = 0;
    dlerror();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        error.number = errno;
        const char* text = dlerror();
        error.text = text ? text : "unknown loader error";
    }
    return handle;
}

}  // namespace

ModuleLibrary::ModuleLibrary(void* handle, std::string path) : handle_(handle), path_(std::move(path)) {}

ModuleLibrary::~ModuleLibrary()
{
    dlclose(handle_);
}

std::unique_ptr<ModuleLibrary> ModuleLibrary::Open(const std::string& fileName, const std::filesystem::path& programDir,
                                                   LoadError& error)
{
    error = LoadError{};
    if (!programDir.empty()) {
        const std::string local = (programDir / fileName).string();
        if (void* handle = OpenLibrary(local, error))
            return std::unique_ptr<ModuleLibrary>(new ModuleLibrary(handle, local));
    }
    if (fileName.find('/') != std::string::npos)
        return nullptr;
    LoadError systemError;
    if (void* handle = OpenLibrary(fileName, systemError)) {
        error = LoadError{};
        return std::unique_ptr<ModuleLibrary>(new ModuleLibrary(handle, fileName));
    }
    // The program folder's answer says more when the file is there but broken.
    if (error.text.empty() || error.text.find("No such file") != std::string::npos)
        error = systemError;
    return nullptr;
}

void* ModuleLibrary::Find(const char* symbol, LoadError& error) const
{
    dlerror();
    errno = 0;
    void* address = dlsym(handle_, symbol);
    if (!address) {
        error.number = errno;
        const char* text = dlerror();
        error.text = text ? text : std::string("symbol not found: ") + symbol;
    }
    return address;
}

MaidEntryPointProc ModuleLibrary::EntryPoint(LoadError& error) const
{
    return reinterpret_cast<MaidEntryPointProc>(Find(kMaidEntryPointName, error));
}

}  // namespace maid
