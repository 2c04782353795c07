// Checks the console tools make on a picture file before decoding it: a regular file, the
// decoded-size limit against the size its header declares, and a JPEG cut short.
#pragma once

#include "common/declared_size.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace toolpictures {

// The environment variable that carries the limit from the capture program; 200 megapixels without it.
constexpr const char* MaxDecodedPixelsVariable = "KAVENDA_MAX_DECODED_PIXELS";
constexpr std::uint64_t DefaultMaxDecodedPixels = 200000000;
std::uint64_t maxDecodedPixels();

// Hands the limit to the image library's own readers as well (formats the header check does not
// know). Takes effect for the library when it is loaded afterwards, as the codecs module is.
void limitLibraryDecoders();

// "" when the declared size is within the limit (or unknown), else "<w> x <h> pixels, more than the limit
// of <n> megapixels" (or "of <n> pixels" for a limit of no whole megapixels).
std::string sizeRefusal(const DeclaredSize& size);
std::string sizeRefusal(const std::vector<unsigned char>& data);
// The same for a picture whose header gave no size to the check, refused by its decoder.
std::string limitRefusal();

// A JPEG that ends before its end-of-picture marker: decoders pad it with grey. Bytes after the marker
// (cameras and phones append data) do not count.
bool isTruncatedJpeg(const std::vector<unsigned char>& data);

// Why a picture file could not be used.
enum class PictureProblem {
    None,
    CannotOpen,     // missing, or no right to read it
    NotRegularFile, // a folder, device, pipe or socket
    ReadFailed,
    TooLarge,
    Truncated,
    Undecodable,
};
// "cannot be opened", "not a regular file", ...: the words after the path in an error line.
std::string problemText(PictureProblem problem);

// Whether the path names a regular file that can be opened for reading; never waits on a pipe.
PictureProblem checkInputFile(const std::string& path);

struct PictureBytes {
    PictureProblem problem = PictureProblem::None;
    std::string detail; // the size refusal for TooLarge
    std::vector<unsigned char> bytes;
};
// A regular file's bytes once its declared size is within the limit (checked before the file is read)
// and it is no JPEG cut short.
PictureBytes readPictureBytes(const std::string& path);

// The whole of a regular file; false when it cannot be read or is none (a pipe or device would
// never end).
bool readWholeFile(const std::string& path, std::vector<unsigned char>& data);

} // namespace toolpictures
