// Checks the console tools make on a picture file before decoding it: the decoded-size limit, the
// size its header declares and a JPEG cut short.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace toolpictures {

// The environment variable that carries the limit from the capture program; 200 megapixels without it.
constexpr const char* MaxDecodedPixelsVariable = "KAVENDA_MAX_DECODED_PIXELS";
constexpr std::uint64_t DefaultMaxDecodedPixels = 200000000;
std::uint64_t maxDecodedPixels();

// Hands the limit to the image library's own readers as well (formats the header check does not
// know). Call before the first picture is read.
void limitLibraryDecoders();

struct DeclaredSize {
    bool known = false;
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};
// The width and height a PNG or JPEG header declares; not known for other data.
DeclaredSize declaredSize(const std::vector<unsigned char>& data);

// "" when the declared size is within the limit (or unknown), else "<w> x <h> pixels, more than the limit
// of <n> megapixels".
std::string sizeRefusal(const std::vector<unsigned char>& data);

// A JPEG whose last scan has no end-of-picture marker after it: decoders pad it with grey.
bool isTruncatedJpeg(const std::vector<unsigned char>& data);

// The whole file; false when it cannot be read.
bool readWholeFile(const std::string& path, std::vector<unsigned char>& data);

} // namespace toolpictures
