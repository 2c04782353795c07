// PNG encoding of 8-bit pictures, the rows filtered and compressed in bands side by side.
#pragma once

#include <opencv2/core.hpp>

#include <cstddef>
#include <functional>
#include <vector>

namespace clipora2 {
namespace Graphics {

// Whether encodePng takes the picture: 8-bit samples in one, three or four channels.
bool isPngEncodable(const cv::Mat& picture);

// The PNG file of the picture, as pieces to be written one after the other: grey, or the
// blue-green-red(-alpha) samples stored as the format's red-green-blue(-alpha). Each row gets the filter
// of least absolute sum; fixed bands of rows are compressed at the zlib level and strategy given, each
// band on its own into a chunk, and the pieces join into one stream. The bands depend on the picture's
// size alone, so the bytes do not depend on the thread count. Empty when the compressor fails.
// With an alpha (8-bit, one channel, the picture's size) beside a three-channel picture, the file is the
// one of the four-channel picture that appends it, made without that picture.
std::vector<std::vector<uchar>> encodePng(const cv::Mat& picture, int compressionLevel, int strategy,
                                          const cv::Mat& alpha = cv::Mat());

// Takes the pieces of the file in their order; false stops the encoding.
using PngSink = std::function<bool(const uchar* bytes, std::size_t size)>;

// The same file handed to Sink piece by piece in order while the later bands are still being compressed
// (by whichever worker finishes the band that was waited for), so that writing it overlaps its
// compression. False when the compressor fails or the sink refuses a piece.
bool encodePng(const cv::Mat& picture, int compressionLevel, int strategy, const cv::Mat& alpha, const PngSink& sink);

} // namespace Graphics
} // namespace clipora2
