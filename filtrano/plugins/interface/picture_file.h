// Writing a picture to a file in the format its suffix names: the host's saving and the folder run.
#pragma once

#include "interface/jpeg_quality.h"

#include <QString>

#include <opencv2/core.hpp>

namespace Filtrano {

// Writes the 8-bit picture (BGRA, BGR or grey) in the format the file name's suffix names: every picture
// extension the host opens, in any case. The file is written whole or not at all: when the write fails the
// old file stays as it was. False when nothing was written.
// A JPEG file takes the quality given (0..100).
bool writePicture(const cv::Mat& picture, const QString& path, int jpegQuality = DefaultJpegQuality);

} // namespace Filtrano
