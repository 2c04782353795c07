// The calls into the outside image libraries: the graphics library's version text and picture writer,
// and picture loading through OpenCV. Paths are full paths: the process's current folder is not used.
#pragma once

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
