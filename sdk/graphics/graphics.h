// The graphics library: its version text and the picture writer for OpenCV C pictures.
#pragma once

#include <opencv2/core/types_c.h>

#include <cstdint>

namespace graphics {

// Copies the library's version text into the buffer, at most `size` bytes and without a terminator,
// and returns the number of bytes written.
std::int32_t version(char* buffer, std::int32_t size);

// Writes the picture to the file in the format its extension names (JPEG, PNG, and the other formats
// OpenCV writes). Returns 0 on success, -1 when the name or the picture is missing, the extension is
// unknown or the file cannot be written. Never throws.
std::int32_t kvImWrite(const char* fileName, const IplImage* image);

} // namespace graphics
