// The tool's console: its progress and error lines, which a program that runs the stages in-process keeps quiet.
#pragma once

#include <ostream>

namespace clipora2 {

// Standard output, or a stream that drops everything while a ConsoleSilence is alive.
std::ostream& console();
// Standard error, or a stream that drops everything while a ConsoleSilence is alive.
std::ostream& errorConsole();

// Keeps the tool's lines off the host program's output for its lifetime (on every thread of the run).
class ConsoleSilence {
public:
    ConsoleSilence();
    ~ConsoleSilence();
    ConsoleSilence(const ConsoleSilence&) = delete;
    ConsoleSilence& operator=(const ConsoleSilence&) = delete;
};

} // namespace clipora2
