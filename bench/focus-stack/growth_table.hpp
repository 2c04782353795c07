// How Ostrivane's cost grows with the pixels and the frames it stacks.
#pragma once

#include <filesystem>

namespace bench {

// Wall time, CPU time and peak memory of Ostrivane at 3, 12 and 24 MP and 4, 8, 16 and 32 frames of
// one generated scene (1 and 3 MP, 4 and 8 frames when quick), as a table. A row is marked when its
// time grows faster than the pixels or the frames against the row before it, or its memory faster than
// the pixels (or by more than a fifth with the frames: one picture is stacked at a time). True when
// none is marked.
bool printGrowthTable(const std::filesystem::path& work, bool quick, bool keep);

} // namespace bench
