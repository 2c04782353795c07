// Reading a picture file for a console tool: the checks of picture_checks.hpp, then the decode by
// libjpeg-turbo or the image library's codecs, as 8-bit blue-green-red.
#pragma once

#include "common/jpeg_decoder.hpp"
#include "common/picture_checks.hpp"

#include <opencv2/core.hpp>

#include <string>

namespace toolpictures {

enum class Orientation {
    Ignore, // the pixels as stored
    Apply,  // turned upright by the Exif orientation of a JPEG file
};

struct PictureFile {
    cv::Mat picture; // 8-bit, three channels; empty unless problem is None
    PictureProblem problem = PictureProblem::None;
    std::string detail; // the size refusal for TooLarge
};

// Never empty without a problem. An allocation that fails throws std::bad_alloc, whichever decoder made it.
PictureFile readPictureFile(const std::string& path, Orientation orientation,
                            JpegColour colour = JpegColour::BesideDecoding);

} // namespace toolpictures
