// The one checked way into every decoder of the capture program and the editor: the size a picture's
// header declares is held against the decoded-size limit before anything is allocated for it, and JPEG
// data cut short is refused, whichever decoder then reads it (the PNG and JPEG readers, the bitmap's
// own loader for the other formats, OpenCV).
#pragma once

#include "bgra/bgra_bitmap.h"
#include "bgra/geometry.h"
#include "imaging/image_handler.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

// What a picture's header says, read without decoding the picture.
struct TPictureHeader {
    bool Known = false; // a format the bitmap's own loader reads
    TSize Size;         // {0, 0} when the header declares none
};
TPictureHeader ReadPictureHeader(const std::filesystem::path& fileName);
TPictureHeader ReadPictureHeader(const uint8_t* data, size_t size);

// The text of a picture of a known format whose header gives no size (or one the format's reader
// refuses).
constexpr const char* PictureSizeUnknownText = "The picture's size cannot be read from its header";

// Raises TImageCodecException for a picture of a known format that declares more pixels than the
// limit (DecodedSizeText) or no size that can be read (PictureSizeUnknownText). Data of no known format passes: its
// decoder refuses it.
void CheckDeclaredSize(const TPictureHeader& header, uint64_t maxPixels = MaxDecodedPixels());

// JPEG data whose last scan is not followed by the end-of-picture marker; bytes after the marker (which
// cameras and phones append) do not count. False for data that is no JPEG.
bool JPEGDataEndsEarly(const uint8_t* data, size_t size);

// The whole file, read once its header passed CheckDeclaredSize; the bytes read are checked again, and
// JPEG data cut short is refused (JPEGDataEndsEarlyText). TBitmapFileException when the file cannot be
// opened or read; TImageCodecException, naming the file, when the picture is refused.
// The header read, when asked for.
std::vector<uint8_t> ReadCheckedPictureFile(const std::filesystem::path& fileName,
                                            uint64_t maxPixels = MaxDecodedPixels(),
                                            TPictureHeader* header = nullptr);

// Decodes data of any format the bitmap's own loader reads (the format given, or found from the
// content), after the same checks. TImageCodecException when it is refused or cannot be decoded.
TBGRABitmap DecodePictureData(const uint8_t* data, size_t size, const char* format = nullptr,
                              uint64_t maxPixels = MaxDecodedPixels());
TBGRABitmap DecodePictureData(const std::vector<uint8_t>& data, const char* format = nullptr,
                              uint64_t maxPixels = MaxDecodedPixels());
