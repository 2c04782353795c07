// The version and build stamp printed at start-up.
#pragma once

#include <string>

namespace clipora2 {

extern const char* const kProductVersion;
extern const char* const kVersionNumber;
// Build date and time as "Mmm dd yyyy@hh:mm:ss".
std::string buildStamp();

} // namespace clipora2
