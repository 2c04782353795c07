// The two lines answered to "-v": version with source revision, and build date and time.
#pragma once

#include <string>

namespace ostrivane {

std::string versionLine();
std::string compilationTimeLine();

} // namespace ostrivane
