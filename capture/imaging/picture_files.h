// Loading pictures with their resolution, saving them by extension, and picture file sizes.
#pragma once

#include "bgra/bgra_bitmap.h"
#include "bgra/geometry.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

// "none" 0, "fastest" 1, "default" 2, "max" 3 (trimmed, any case); any other text 2.
int PNGCompressionLevelFromText(const std::string& text);

// PNG and JPEG content (whatever the extension), and ".png", ".jpg" and ".jpeg" files, through the PNG
// and JPEG readers, returning their densities; anything else through the bitmap's own loader, returning
// (0, 0). An empty file, a JPEG whose data ends early and a picture over the decoded-size limit (checked
// before the file is read, whatever its format) is an error. Errors name the file and leave the picture
// as it was.
void LoadPictureWithResolution(const std::filesystem::path& fileName, TBGRABitmap& picture,
                               TPoint& resolution);

// Logs the save, creates the file's folder, then by the trimmed, lower-cased extension: ".png" as
// RGB(A) PNG, ".jpg", ".jpeg", ".jpe", ".jfif" as JPEG after putting a picture with transparency over
// opaque white (the caller's picture changes); any other extension through the bitmap's own saver.
// Resolutions are written when above 0. The target is replaced only by a completely written file.
void SaveImageToFile(TBGRABitmap& picture, const std::filesystem::path& fileName, int jpegQuality,
                     const std::string& pngCompression, int horizontalResolution, int verticalResolution);

// Whether SaveImageToFile can write a file of this extension (PNG, JPEG and every format the bitmap's own
// saver knows; not GIF).
bool CanSaveImageFile(const std::filesystem::path& fileName);

enum class TImageStreamFormat { isfJPEG = 0, isfPNG = 1 };
// Writes from the stream's start: JPEG, or PNG with alpha after every fully transparent pixel turned
// transparent white (the caller's picture changes). Any other format value writes nothing.
void SaveImageToStream(TBGRABitmap& picture, int format, std::ostream& stream, int jpegQuality,
                       const std::string& pngCompression, int horizontalResolution, int verticalResolution);
// The same bytes as a value (empty for any other format).
std::vector<uint8_t> SaveImageToBytes(TBGRABitmap& picture, int format, int jpegQuality,
                                      const std::string& pngCompression, int horizontalResolution,
                                      int verticalResolution);

// The whole file; TBitmapFileException when it cannot be opened or read.
std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& fileName);

// Width and height of the picture file as its header declares them; TBitmapFileException when the file
// is no picture of a known format or declares no size.
TSize GetImageFileSize(const std::filesystem::path& fileName);
