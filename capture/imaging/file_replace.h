// Writing a whole file so that the target name only ever holds the old or the complete new content.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

// Writes into a temporary file in the target's folder and renames it over the target (an existing
// file is replaced). Throws std::system_error when the folder cannot be written; the target then
// stays as it was and no temporary file is left.
void WriteFileReplacing(const std::filesystem::path& fileName, const std::vector<uint8_t>& data);
