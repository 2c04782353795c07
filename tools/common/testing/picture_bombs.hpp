// Small files whose headers declare a picture of any size, in every format the console tools read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tooltesting {

struct PictureBomb {
    std::string name; // a file name with the format's extension
    std::vector<unsigned char> bytes;
};

// One file a format (PNG, JPEG, TIFF, BigTIFF, BMP, WebP, PPM, PAM, PFM, Sun raster, Radiance HDR,
// JP2, JPEG 2000 code stream), each a header and a few bytes: a decoder that trusts it allocates the
// whole picture.
std::vector<PictureBomb> pictureBombs(std::uint32_t width, std::uint32_t height);

} // namespace tooltesting
