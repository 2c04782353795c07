// The version and build stamp printed at start-up.
#include "clipora2/build_stamp.hpp"

namespace clipora2 {

const char* const kProductVersion = "5.1";
const char* const kVersionNumber = "4.1 (20220118_1435_Kan_5.1)";

std::string buildStamp()
{
    return std::string(__DATE__) + "@" + __TIME__;
}

} // namespace clipora2
