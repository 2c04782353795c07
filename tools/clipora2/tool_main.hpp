// The console entry: start-up lines, argument pairing, checks, the run and its error lines and exit codes.
#pragma once

#include <string>
#include <vector>

namespace clipora2 {

enum ExitCode { kExitSuccess = 0, kExitFailure = 1, kExitOutOfMemory = 15 };

// Runs the tool on the arguments (without the program name); returns the exit code.
int toolMain(const std::vector<std::string>& arguments);

// Prints the error line of the exception in flight on the error stream; returns its exit code.
int reportFailure();

// Slots of "-i0", "-i1", "-i2", "-is" in that order.
std::vector<std::string> buildInputPathList(const std::string& i0, const std::string& i1, const std::string& i2,
                                            const std::string& is);

} // namespace clipora2
