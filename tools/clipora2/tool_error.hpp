// The tool error line that every fatal check throws.
#pragma once

#include <stdexcept>
#include <string>

namespace clipora2 {

// A complete error line: "ERROR: " + code + " | " + detail. The entry point prints it unchanged.
class ToolError : public std::runtime_error {
public:
    explicit ToolError(const std::string& line) : std::runtime_error(line) {}
};

inline ToolError toolError(const std::string& code, const std::string& detail = std::string())
{
    return ToolError("ERROR: " + code + " | " + detail);
}

} // namespace clipora2
