// Writing a file of the console tools so that its name only ever holds a whole file.
#pragma once

#include <string>
#include <vector>

namespace toolfiles {

// Writes Bytes under a temporary name of this run's own beside Path (".<name>.XXXXXX.partial", created
// new, so no link is followed and no other run's file is touched), then renames it over Path. False
// when the file could not be written; nothing is left behind then.
bool writeWholeFile(const std::string& path, const std::vector<unsigned char>& bytes);

} // namespace toolfiles
