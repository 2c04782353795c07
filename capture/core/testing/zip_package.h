// For tests: a zip package (the update server's HTML and language packages) made of named texts.
#pragma once

#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

inline std::string ZipPackage(const std::map<std::string, std::string>& entries) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("kv-package-" + std::to_string(::getpid()) + ".zip");
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const auto& [name, text] : entries) {
        zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
        zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE);
    }
    zip_close(archive);
    std::ifstream in(file, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    in.close();
    std::filesystem::remove(file);
    return bytes;
}
