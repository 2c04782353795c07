// Running the stackers on a scene's frames: Ostrivane (on all processors or on one, beside an earlier
// build when one is given) and the align_image_stack + enfuse pipeline.
#pragma once

#include "scoring.hpp"
#include "testing/focus_series.hpp"
#include "testing/tool_process.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// The Ostrivane program of this build.
std::filesystem::path ostrivaneProgram();

// Ostrivane builds run on the frames in turns, `runs` times each: each result's figures and the
// median of each build's times. The first build's alignment is measured in process as well.
std::vector<Figures> runOstrivane(const std::vector<std::filesystem::path>& programs,
                                  const std::filesystem::path& folder, const std::vector<std::string>& frames,
                                  const ostrivane::testing::FocusSeries& series, int runs,
                                  const ostrivane::testing::ToolLimits& limits = {});

// Ostrivane's times alone (no result is scored): the median of `runs` runs.
Figures timeOstrivane(const std::filesystem::path& folder, const std::vector<std::string>& frames, int runs,
                      const ostrivane::testing::ToolLimits& limits = {});

// Empty when the pipeline is not installed.
std::optional<Figures> runPeer(const std::filesystem::path& folder, const std::vector<std::string>& frames,
                               const ostrivane::testing::FocusSeries& series, int runs);

} // namespace bench
