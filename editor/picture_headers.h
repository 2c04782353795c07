// The pictures of a folder by extension, and a picture's size read from the first bytes of its file.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// A BMP or JPEG file that ends inside a structure its reader must read.
class EInOutError : public std::runtime_error {
public:
    EInOutError() : std::runtime_error(std::string()) {}
};

// Appends folder + name of every plain file (no folders, no hidden files) directly in the folder whose
// lower-cased extension, dot included, is one of the extensions; in the file system's order. Nothing
// for an empty or missing folder.
void FindFilesByExtensions(const std::string& folder, const std::vector<std::string>& extensions,
                           std::vector<std::string>& list);

// The size from the header, chosen by the trimmed, lower-cased extension: ".png", ".jpg"/".jpeg", ".gif",
// ".bmp", ".tif"/".tiff"; 0 x 0 for other extensions and files of an unexpected form. Only the low 16 bits of a wider
// field are kept. The BMP and JPEG readers raise EInOutError when the file ends too early.
void GetImageSizeFromHeader(const std::string& fileName, std::uint16_t& width, std::uint16_t& height);
