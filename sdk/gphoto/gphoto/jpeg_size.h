// The width and height a JPEG picture announces in its frame header, read without decoding it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gphoto {

// False when the bytes hold no JPEG frame header.
bool JpegSize(const std::vector<uint8_t>& jpeg, int& width, int& height);

}  // namespace gphoto
