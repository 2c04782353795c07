// The tool's entry: positional arguments, the shot checks, the run, and error lines and exit codes.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace clipora {

// arguments[0] is the program path and arguments[1] is reserved; shots 1 to 4, the output, the
// margin percent and the edge softness follow.
int runClipora(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// Opens the file for reading; writes the ERR_NO_SUCH_FILE line when that fails.
bool inputExists(const std::string& path, std::ostream& err);

} // namespace clipora
