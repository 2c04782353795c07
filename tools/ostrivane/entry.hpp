// The tool's entry: version query, argument check, the run, and the error line and exit code.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ostrivane {

// arguments[0] is the program path; the log lies in programFolder.
int runOstrivane(const std::vector<std::string>& arguments, const std::string& programFolder,
                 std::ostream& out, std::ostream& err);

} // namespace ostrivane
