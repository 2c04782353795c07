// Fuzzes reading zip packages: one entry read into memory and every entry extracted into a folder. The
// first byte chooses whether a password is set, as for the HTML information package.
#include "core/zip_reader.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A folder of this process for the archive and what is extracted from it.
const fs::path& WorkFolder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "kv-zip-fuzz-XXXXXX").string();
        return fs::path(::mkdtemp(pattern.data()));
    }();
    return folder;
}

} // namespace

// The system's libzip loses a few hundred bytes on some damaged archives (in its own error paths, with
// every handle closed); those are not this program's to mend.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libzip.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const fs::path archive = WorkFolder() / "package.zip";
    const fs::path out = WorkFolder() / "out";
    std::ofstream(archive, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
    {
        const TZipLogger logger;
        const TUnzipper unzipper(archive.string(), out.string(), data[0] & 1 ? "secret" : "", logger);
        if (unzipper.IsOpen()) {
            try {
                unzipper.Read("data");
            } catch (const std::exception&) {
            }
            unzipper.ExtractAll();
        }
    }
    std::error_code ignored;
    fs::remove_all(out, ignored);
    return 0;
}
