// Reading pictures with retries (they may still be arriving) and writing them under their final name.
#include "ostrivane/picture_io.hpp"

#include "ostrivane/path_split.hpp"
#include "ostrivane/strip_tiff.hpp"
#include "ostrivane/tool_error.hpp"
#include "common/general_codecs.hpp"
#include "common/jpeg_decoder.hpp"
#include "common/picture_checks.hpp"
#include "common/text_case.hpp"
#include "common/whole_file.hpp"

#include <opencv2/imgcodecs.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

namespace ostrivane {

namespace {

int environmentNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return (*end == '\0' && value >= 0 && value <= 1000000) ? static_cast<int>(value) : fallback;
}

// Reads and decodes one picture; empty while it is missing, empty or cut short (it may still be arriving).
// A picture above the decoded-size limit is refused at once.
cv::Mat readPicture(const std::string& path, const std::string& name, bool& truncated) {
    truncated = false;
    // A plain TIFF is decoded from the file without holding its bytes; any other file, or one that
    // does not decode so, is read whole and checked.
    cv::Mat picture;
    if (decodeStripTiffFile(path, toolpictures::maxDecodedPixels(), picture))
        return picture;
    std::vector<unsigned char> data;
    if (!toolpictures::readWholeFile(path, data) || data.empty())
        return cv::Mat();
    const std::string refusal = toolpictures::sizeRefusal(data);
    if (!refusal.empty())
        throwError("ERR_PICTURE_TOO_LARGE", name + ": " + refusal);
    truncated = toolpictures::isTruncatedJpeg(data);
    if (truncated)
        return cv::Mat();
    // JPEG files by libjpeg-turbo unless their Exif block turns them; the rest, and turned ones, by
    // the image library, which turns them upright.
    if (toolpictures::jpegOrientation(data.data(), data.size()) == 1) {
        const toolpictures::JpegDecodeResult result = toolpictures::decodeJpeg(data.data(), data.size(), picture);
        if (result != toolpictures::JpegDecodeResult::NotHandled)
            return picture;
    }
    return toolpictures::decodeGeneral(data, cv::IMREAD_COLOR);
}

} // namespace

RetryPolicy RetryPolicy::fromEnvironment() {
    RetryPolicy policy;
    policy.readRetries = environmentNumber("OSTRIVANE_READ_RETRIES", policy.readRetries);
    policy.readPauseMs = environmentNumber("OSTRIVANE_READ_PAUSE_MS", policy.readPauseMs);
    return policy;
}

EnteredPicture enterPictureFolder(const std::string& path) {
    const SplitPath parts = splitPath(path);
    changeDirectory(parts.folder);
    std::error_code failed;
    std::string folder = std::filesystem::current_path(failed).string();
    if (failed)
        return {parts.name, parts.name}; // the working folder has no name: read relative to it
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return {folder + parts.name, parts.name};
}

cv::Mat readEnteredPicture(const EnteredPicture& entered, const RetryPolicy& policy) {
    bool truncated = false;
    cv::Mat picture = readPicture(entered.path, entered.name, truncated);
    for (int attempt = 0; picture.empty() && attempt < policy.readRetries; ++attempt) {
        picture = readPicture(entered.path, entered.name, truncated);
        std::this_thread::sleep_for(std::chrono::milliseconds(policy.readPauseMs));
    }
    if (truncated)
        throwError("ERR_PICTURE_TRUNCATED", entered.name);
    if (picture.empty())
        throwError("ERR_FILE_DOES_NOT_EXIST", entered.name);
    return picture;
}

cv::Mat loadImage(const std::string& path, const RetryPolicy& policy) {
    return readEnteredPicture(enterPictureFolder(path), policy);
}

void requireFirstPictureSize(const cv::Mat& picture, cv::Size first, const std::string& name) {
    if (picture.size() != first)
        throwError("ERR_SHOT_SIZE_DIFFERS", name + ": " + std::to_string(picture.cols) + " x " +
                                                std::to_string(picture.rows) + " pixels, the first picture is " +
                                                std::to_string(first.width) + " x " + std::to_string(first.height));
}

void saveImage(const std::string& path, const cv::Mat& picture, const RetryPolicy& policy) {
    const SplitPath parts = splitPath(path);
    changeDirectory(parts.folder);
    std::vector<uchar> bytes;
    bool encoded = false;
    const std::string::size_type dot = parts.name.rfind('.');
    if (dot != std::string::npos) {
        const std::string extension = toolfiles::lowerCase(parts.name.substr(dot));
        try {
            encoded = ((extension == ".tif" || extension == ".tiff") && encodeStripTiff(picture, bytes)) ||
                      toolpictures::encodeGeneral(parts.name.substr(dot), picture, {}, bytes);
        } catch (const cv::Exception&) {
            encoded = false; // no encoder for this extension
        }
    }
    bool written = encoded && toolfiles::writeWholeFile(parts.name, bytes);
    for (int attempt = 0; encoded && !written && attempt < policy.writeRetries; ++attempt)
        written = toolfiles::writeWholeFile(parts.name, bytes);
    if (!written)
        throwError("ERR_NOT_IMAGE_SAVED", parts.name);
}

} // namespace ostrivane
