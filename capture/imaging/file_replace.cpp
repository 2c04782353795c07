#include "imaging/file_replace.h"

#include "core/file_utils.h"

#include <string>
#include <system_error>

void WriteFileReplacing(const std::filesystem::path& fileName, const std::vector<uint8_t>& data) {
    if (const std::error_code error = ReplaceFileContent(fileName.string(), data.data(), data.size()))
        throw std::system_error(error, "Unable to write file \"" + fileName.string() + "\"");
}
