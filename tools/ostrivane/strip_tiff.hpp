// TIFF files of 8-bit RGB strips decoded and encoded side by side, a band of strips a thread.
#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace ostrivane {

// A TIFF file of 8-bit RGB pixels in strips (no tiles, no alpha, no JPEG compression, top-left
// orientation) decoded into a BGR picture, the pixels the image library's decoder gives, read strip by
// strip without holding the file's bytes; false for any other file, one that cannot be opened, holds
// more than `pixelLimit` pixels or has a strip that does not decode, which is then left to the image
// library.
bool decodeStripTiffFile(const std::string& path, std::uint64_t pixelLimit, cv::Mat& picture);

// An 8-bit BGR picture as the image library's TIFF encoder writes it by default (RGB, LZW with the
// horizontal predictor, strips of at most 8 KiB of rows), its strips compressed side by side; false
// when the picture is of another type or libtiff fails.
bool encodeStripTiff(const cv::Mat& picture, std::vector<unsigned char>& bytes);

} // namespace ostrivane
