// Entry point of the clipora2 background-removal tool.
#include "clipora2/large_picture_allocator.hpp"
#include "clipora2/tool_main.hpp"
#include "common/last_resort.hpp"

#include <malloc.h>

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // One allocation arena for all threads, and pictures up to 32 MB (masks, half-size copies, band
    // buffers) freed into it and taken again by the next ones, instead of handed back to the system and
    // faulted in anew; the shots are larger and go back as soon as they are freed. An arena of its own
    // for every worker thread keeps the buffers each worker frees resident.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    clipora2::mapLargePicturesAtOnce();
    toolfiles::installLastResort(clipora2::kExitOutOfMemory, "ERR_UNHANDLED_EXCEPTION", clipora2::kExitFailure);
    return clipora2::toolMain(std::vector<std::string>(argv + 1, argv + argc));
}
