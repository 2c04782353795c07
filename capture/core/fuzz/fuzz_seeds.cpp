// Writes seed archives for the zip reader fuzzer into <folder>/zip: stored, deflated and encrypted
// entries, a folder entry and a name that would leave the folder.
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

struct TEntry {
    std::string Name;
    std::string Text;
    bool Stored = false;
    bool Encrypted = false;
};

void WriteSeed(const std::filesystem::path& file, bool password, const std::vector<TEntry>& entries) {
    std::filesystem::remove(file);
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return;
    for (const TEntry& entry : entries) {
        zip_int64_t index = -1;
        if (entry.Name.back() == '/') {
            index = zip_dir_add(archive, entry.Name.c_str(), 0);
        } else {
            zip_source_t* source = zip_source_buffer(archive, entry.Text.data(), entry.Text.size(), 0);
            index = zip_file_add(archive, entry.Name.c_str(), source, ZIP_FL_OVERWRITE);
            if (index < 0)
                zip_source_free(source);
        }
        if (index < 0)
            continue;
        if (entry.Stored)
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
        if (entry.Encrypted)
            zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_TRAD_PKWARE, "secret");
    }
    zip_close(archive);
    // The first byte of a seed is the fuzzer's password switch.
    const std::string bytes = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << char(password ? 1 : 0) << bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: core_fuzz_seeds <folder>\n";
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "zip";
    std::filesystem::create_directories(folder);
    const std::string page(3000, 'p');
    WriteSeed(folder / "plain.bin", false,
              {{"data", "date=2024-01-01\n"}, {"index.html", page}, {"pages/", ""}, {"pages/a.html", "<p>", true}});
    WriteSeed(folder / "escape.bin", false, {{"../up.html", "x"}, {"data", "date=1\n", true}});
    WriteSeed(folder / "secret.bin", true, {{"data", "date=2\n", false, true}, {"index.html", page, false, true}});
    return 0;
}
