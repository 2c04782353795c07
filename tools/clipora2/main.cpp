// Entry point of the clipora2 background-removal tool.
#include "clipora2/tool_main.hpp"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    return clipora2::toolMain(std::vector<std::string>(argv + 1, argv + argc));
}
