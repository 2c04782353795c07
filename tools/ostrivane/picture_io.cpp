// Reading pictures with retries (they may still be arriving) and writing them under their final name.
#include "ostrivane/picture_io.hpp"

#include "common/general_codecs.hpp"
#include "common/picture_file.hpp"
#include "common/text_case.hpp"
#include "common/whole_file.hpp"
#include "ostrivane/path_split.hpp"
#include "ostrivane/strip_tiff.hpp"
#include "ostrivane/tool_error.hpp"

#include <opencv2/imgcodecs.hpp>

#include <chrono>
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

// Reads and decodes one picture: a plain TIFF from the file strip by strip, anything else through the
// console tools' shared reader.
toolpictures::PictureFile readPicture(const std::string& path) {
    toolpictures::PictureFile file;
    file.problem = toolpictures::checkInputFile(path);
    if (file.problem == toolpictures::PictureProblem::None &&
        !decodeStripTiffFile(path, toolpictures::maxDecodedPixels(), file.picture))
        file = toolpictures::readPictureFile(path, toolpictures::Orientation::Apply);
    return file;
}

// A picture that may still be arriving: missing, cut short or not yet readable.
bool mayStillArrive(toolpictures::PictureProblem problem) {
    using toolpictures::PictureProblem;
    return problem == PictureProblem::CannotOpen || problem == PictureProblem::ReadFailed ||
           problem == PictureProblem::Truncated || problem == PictureProblem::Undecodable;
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
    using toolpictures::PictureProblem;
    toolpictures::PictureFile file = readPicture(entered.path);
    for (int attempt = 0; mayStillArrive(file.problem) && attempt < policy.readRetries; ++attempt) {
        file = readPicture(entered.path);
        std::this_thread::sleep_for(std::chrono::milliseconds(policy.readPauseMs));
    }
    switch (file.problem) {
    case PictureProblem::None:
        return file.picture;
    case PictureProblem::CannotOpen:
        throwError("ERR_FILE_DOES_NOT_EXIST", entered.name);
    case PictureProblem::TooLarge:
        throwError("ERR_PICTURE_TOO_LARGE", entered.name + ": " + file.detail);
    case PictureProblem::Truncated:
        throwError("ERR_PICTURE_TRUNCATED", entered.name);
    case PictureProblem::NotRegularFile:
    case PictureProblem::ReadFailed:
    case PictureProblem::Undecodable:
        break;
    }
    throwError("ERR_PICTURE_UNREADABLE", entered.name + ": " + toolpictures::problemText(file.problem));
}

cv::Mat loadImage(const std::string& path, const RetryPolicy& policy) {
    return readEnteredPicture(enterPictureFolder(path), policy);
}

void requireFirstPictureSize(const cv::Mat& picture, cv::Size first, const std::string& name) {
    if (picture.size() != first)
        throwError("ERR_SHOT_SIZE_DIFFERS",
                   name + ": " + std::to_string(picture.cols) + " x " + std::to_string(picture.rows) +
                       " pixels, the first picture is " + std::to_string(first.width) + " x " +
                       std::to_string(first.height));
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
