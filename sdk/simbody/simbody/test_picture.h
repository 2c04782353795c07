// Pictures that the simulated camera bodies hand out as shots and live-view frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace simbody {

// A baseline JPEG of width x height: a colour gradient whose hue and a moving bar
// depend on seed, so consecutive shots and frames differ.
std::vector<uint8_t> MakeTestJpeg(int width, int height, uint32_t seed, int quality = 85);

// Bytes that stand for a raw file: a fixed header followed by a seeded pattern.
std::vector<uint8_t> MakeTestRaw(size_t size, uint32_t seed);

}  // namespace simbody
