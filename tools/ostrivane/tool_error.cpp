// The tool's error line: "ERROR: " + code + " | " + detail, carried as an exception.
#include "ostrivane/tool_error.hpp"

namespace ostrivane {

std::string formatError(const std::string& code) {
    return "ERROR: " + code + " | ";
}

void throwError(const std::string& code, const std::string& detail) {
    throw ToolError(formatError(code) + detail);
}

} // namespace ostrivane
