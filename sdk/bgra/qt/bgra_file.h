// The bitmap's own loader and saver: any format Qt reads, and the formats it writes, chosen by the
// file's extension.
#pragma once

#include "bgra/bgra_bitmap.h"
#include "bgra/geometry.h"

#include <filesystem>
#include <stdexcept>

class TBitmapFileException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws TBitmapFileException when the file is missing or cannot be decoded.
TBGRABitmap LoadBitmapFromFile(const std::filesystem::path& fileName);
// Width and height of a picture file, from its header where the format tells it.
TSize ReadBitmapFileSize(const std::filesystem::path& fileName);
// Replaces the file only once the whole picture is written; an unknown extension or a failed write
// throws TBitmapFileException and leaves an existing file as it was.
void SaveBitmapToFile(const TBGRABitmap& bitmap, const std::filesystem::path& fileName);
