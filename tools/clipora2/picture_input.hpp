// Reading the one to four shots of a run: path split, folder check, parallel decode and size checks.
#pragma once

#include "common/jpeg_decoder.hpp"

#include <opencv2/core.hpp>

#include <string>
#include <vector>

namespace clipora2 {
namespace Graphics {

struct PathParts {
    std::string folder;   // with its trailing separator; empty when the path has none
    std::string fileName; // empty when the path has no separator
};

// Splits at the last "/" or "\" after the first character.
PathParts splitPath(const std::string& path);

// The path as the file system takes it: "\" separates folders as "/" does.
std::string nativePath(std::string path);

// The folder of a picture must exist; else "ERR_INVALID_DIRECTORY" with the folder (empty for none).
void requireFolder(const std::string& folder);

// Decodes one picture as 8-bit BGR; a path without a file name gives an empty picture. A file that
// is no regular file, cannot be read, is cut short, exceeds the decoded-size limit or does not decode
// is refused with an error line naming the key (when there is one) and the path.
cv::Mat loadImageTask(const std::string& path, const std::string& key = std::string(),
                      toolpictures::JpegColour colour = toolpictures::JpegColour::BesideDecoding);

// Reads the four paths in parallel, prints them with their sizes and checks the sizes.
std::vector<cv::Mat> loadImages(const std::vector<std::string>& paths);

} // namespace Graphics
} // namespace clipora2
