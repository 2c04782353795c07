// JPEG shots decoded by libjpeg-turbo straight into 8-bit blue-green-red (or blue-green-red-alpha) rows.
#pragma once

#include <opencv2/core.hpp>

#include <cstddef>

namespace toolpictures {

enum class JpegDecodeResult { Decoded, Failed, NotHandled };

// Where the colour of a file with half-size chroma is made: on threads of the decoder's own beside the
// decoding, which shortens the wait for a file decoded alone, or by the library as it decodes, which
// takes half the processor time and suits files decoded side by side. The pixels are the same.
enum class JpegColour { BesideDecoding, ByLibrary };

// The rows made: three channels, or four with an opaque alpha for a program that works on four.
enum class JpegLayout { Bgr, Bgra };

// Decodes a grey or colour JPEG file's bytes as cv::imdecode does with IMREAD_COLOR and the orientation
// ignored, into picture. Files that are no JPEG or hold other colour models (CMYK) are NotHandled and
// left to the general decoder; a JPEG that libjpeg refuses (the general decoder's own library) is Failed.
// With JpegLayout::Bgra the same pixels come with a fourth channel of 255.
JpegDecodeResult decodeJpeg(const unsigned char* data, std::size_t size, cv::Mat& picture,
                            JpegColour colour = JpegColour::BesideDecoding, JpegLayout layout = JpegLayout::Bgr);

// The orientation an Exif block of a JPEG file's bytes gives (1 to 8); 1, upright, without one.
int jpegOrientation(const unsigned char* data, std::size_t size);

} // namespace toolpictures
