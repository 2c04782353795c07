// Splitting a picture path into folder and file name, and entering the folder.
#include "ostrivane/path_split.hpp"

#include "ostrivane/tool_error.hpp"

#include <unistd.h>

#include <algorithm>

namespace ostrivane {

SplitPath splitPath(const std::string& path) {
    for (std::size_t i = path.size(); i-- > 1;) {
        if (path[i] == '/' || path[i] == '\\')
            return {path.substr(0, i + 1), path.substr(i + 1)};
    }
    return {};
}

void changeDirectory(const std::string& folder) {
    std::string native = folder;
    std::replace(native.begin(), native.end(), '\\', '/');
    if (native.empty() || ::chdir(native.c_str()) != 0)
        throwError("ERR_INVALID_DIRECTORY", folder);
}

} // namespace ostrivane
