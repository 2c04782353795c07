// The size of a JPEG, PNG or GIF picture read from its header, without decoding it.
#pragma once

#include "core/geometry.h"

#include <cstdint>
#include <istream>
#include <string>

// X = width, Y = height; both 0 when the file is missing or its size cannot be read. The extension
// decides the format: containing "JPG" or "JPEG", else "GIF", else "PNG" (any case). A JPEG or PNG file
// that exists but cannot be opened throws std::system_error.
TPoint ReadImageDimensions(const std::string& fileName);

// Baseline and extended JPEGs only: other start-of-frame kinds give 0 and 0.
void ReadJpegSize(const std::string& fileName, std::uint16_t& width, std::uint16_t& height);
void ReadJpegSize(std::istream& stream, std::uint16_t& width, std::uint16_t& height);
// The low halves of the header's width and height.
void ReadPngSize(const std::string& fileName, std::uint16_t& width, std::uint16_t& height);
// The first image's size (not the logical screen's).
void ReadGifSize(const std::string& fileName, std::uint16_t& width, std::uint16_t& height);
// Two bytes, the first the high one; 0 at the end of the stream.
std::uint16_t ReadBigEndianWord(std::istream& stream);
