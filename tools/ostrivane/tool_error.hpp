// The tool's error line: "ERROR: " + code + " | " + detail, carried as an exception.
#pragma once

#include <stdexcept>
#include <string>

namespace ostrivane {

// A reported failure; what() is the complete error line text.
class ToolError : public std::runtime_error {
public:
    explicit ToolError(const std::string& line) : std::runtime_error(line) {}
};

// A condition outside the tool's contract (bad "-n" value, empty main list, ...): it ends the run
// with a plain message and a non-zero exit code, but no error line.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

std::string formatError(const std::string& code);
[[noreturn]] void throwError(const std::string& code, const std::string& detail);

} // namespace ostrivane
