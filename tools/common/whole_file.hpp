// Writing a file of the console tools so that its name only ever holds a whole file.
#pragma once

#include <string>
#include <vector>

namespace toolfiles {

// Writes Bytes as a staged file (staged_file.hpp) beside Path and publishes it under Path: a run that
// dies leaves neither a partial file under the name nor a temporary one that stays. False when the
// file could not be written; nothing is left behind then.
bool writeWholeFile(const std::string& path, const std::vector<unsigned char>& bytes);

} // namespace toolfiles
