// Entry point of the clipora2 background-removal tool.
#include "clipora2/large_picture_allocator.hpp"
#include "clipora2/tool_main.hpp"
#include "common/last_resort.hpp"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    clipora2::setUpToolMemory();
    toolfiles::installLastResort(clipora2::kExitOutOfMemory, "ERR_UNHANDLED_EXCEPTION", clipora2::kExitFailure);
    return clipora2::toolMain(std::vector<std::string>(argv + 1, argv + argc));
}
