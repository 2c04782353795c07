// The bitmap's own saver: the formats Qt writes, chosen by the file's extension. (Its loader is the
// checked decoder of the image engine, which holds every picture to the decoded-size limit.)
#pragma once

#include "bgra/bgra_bitmap.h"
#include "bgra/geometry.h"

#include <filesystem>
#include <stdexcept>

class TBitmapFileException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Replaces the file only once the whole picture is written; an unknown extension or a failed write
// throws TBitmapFileException and leaves an existing file as it was. A density (dots per inch) above 0
// is written into formats that carry one.
void SaveBitmapToFile(const TBGRABitmap& bitmap, const std::filesystem::path& fileName,
                      TPoint density = TPoint{0, 0});
