// The two lines answered to "-v": version with source revision, and build date and time.
#include "ostrivane/version.hpp"

#include "ostrivane/revision.hpp"

namespace ostrivane {

std::string versionLine() {
    return std::string("Version number is '") + "2.1 alpha #" + OSTRIVANE_REVISION + " " + "'";
}

std::string compilationTimeLine() {
    return std::string("CompilationTime: '") + __DATE__ + "@" + __TIME__ + "'";
}

} // namespace ostrivane
