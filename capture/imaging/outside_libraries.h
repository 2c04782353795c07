// The calls into the outside image libraries: the graphics library's version text and picture writer,
// picture loading through OpenCV, and the mask library. Paths are full paths: the process's current
// folder is not used.
#pragma once

#include "core/records.h"
#include "imaging/opencv_bridge.h"

#include <stdexcept>
#include <string>

class TOutsideLibraryException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The graphics library's version text (at most 255 characters).
std::string GraphicsLibraryVersion();

// Writes the picture in the format of the file's extension through the graphics library; raises
// TOutsideLibraryException when it cannot be written.
void SaveIplImage(const std::string& fileName, const IplImage& image);
// Loads the picture with OpenCV's load flags; null when OpenCV cannot read the file.
TIplImagePtr LoadIplImage(const std::string& fileName, int flags);

// The mask library's pictures of one recomputation: up to three shots (the second and third may be
// null) and the two outputs it fills in place, an 8-bit one-channel mask and a cut-out with the shots'
// channel layout, both width x height.
struct TAlterMaskPictures {
    IplImage* FirstShot = nullptr;
    IplImage* SecondShot = nullptr;
    IplImage* ThirdShot = nullptr;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    IplImage* MaskOut = nullptr;
    IplImage* PictureOut = nullptr;
};

// Recomputes the mask and the cut-out with new density, opacity and smoothing values; logs the call.
// False, with a log line, when the library reports a failure (the outputs are then not to be used).
bool CallAlterMask(TBackgroundRemovalProduct product, std::int32_t density, std::int32_t opacity,
                   std::int32_t smooth, const std::string& extra, const TAlterMaskPictures& pictures);
