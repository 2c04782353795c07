// Entry point of the clipora2 background-removal tool.
#include "clipora2/tool_main.hpp"

#include <malloc.h>

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // At most two allocation arenas: with one for every worker thread, the band buffers the workers free
    // stay resident.
    mallopt(M_ARENA_MAX, 2);
    return clipora2::toolMain(std::vector<std::string>(argv + 1, argv + argc));
}
