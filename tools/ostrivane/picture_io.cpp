// Reading pictures with retries (they may still be arriving) and writing them under their final name.
#include "ostrivane/picture_io.hpp"

#include "ostrivane/path_split.hpp"
#include "ostrivane/tool_error.hpp"
#include "common/picture_checks.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <opencv2/imgcodecs.hpp>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

// Writes under a temporary name of this run's own (never following a link) and renames it over Name.
bool writeWhole(const std::string& name, const std::vector<uchar>& bytes) {
    const std::string suffix = ".partial";
    std::string partial = "." + name + ".XXXXXX" + suffix;
    const int fd = ::mkostemps(partial.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool written = true;
    for (std::size_t done = 0; written && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        done += written ? static_cast<std::size_t>(n) : 0;
    }
    // mkostemps makes the file private; the picture gets the usual mode.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    written = written && ::fchmod(fd, 0666 & ~mask) == 0;
    written = ::close(fd) == 0 && written;
    if (!written || std::rename(partial.c_str(), name.c_str()) != 0) {
        ::unlink(partial.c_str());
        return false;
    }
    return true;
}

// Reads and decodes one picture; empty while it is missing, empty or cut short (it may still be arriving).
// A picture above the decoded-size limit is refused at once.
cv::Mat readPicture(const std::string& name, bool& truncated) {
    std::vector<unsigned char> data;
    truncated = false;
    if (!toolpictures::readWholeFile(name, data) || data.empty())
        return cv::Mat();
    const std::string refusal = toolpictures::sizeRefusal(data);
    if (!refusal.empty())
        throwError("ERR_PICTURE_TOO_LARGE", name + ": " + refusal);
    truncated = toolpictures::isTruncatedJpeg(data);
    if (truncated)
        return cv::Mat();
    return cv::imdecode(data, cv::IMREAD_COLOR);
}

} // namespace

RetryPolicy RetryPolicy::fromEnvironment() {
    RetryPolicy policy;
    policy.readRetries = environmentNumber("OSTRIVANE_READ_RETRIES", policy.readRetries);
    policy.readPauseMs = environmentNumber("OSTRIVANE_READ_PAUSE_MS", policy.readPauseMs);
    return policy;
}

cv::Mat loadImage(const std::string& path, const RetryPolicy& policy) {
    const SplitPath parts = splitPath(path);
    changeDirectory(parts.folder);
    bool truncated = false;
    cv::Mat picture = readPicture(parts.name, truncated);
    for (int attempt = 0; picture.empty() && attempt < policy.readRetries; ++attempt) {
        picture = readPicture(parts.name, truncated);
        std::this_thread::sleep_for(std::chrono::milliseconds(policy.readPauseMs));
    }
    if (truncated)
        throwError("ERR_PICTURE_TRUNCATED", parts.name);
    if (picture.empty())
        throwError("ERR_FILE_DOES_NOT_EXIST", parts.name);
    return picture;
}

void saveImage(const std::string& path, const cv::Mat& picture, const RetryPolicy& policy) {
    const SplitPath parts = splitPath(path);
    changeDirectory(parts.folder);
    std::vector<uchar> bytes;
    bool encoded = false;
    const std::string::size_type dot = parts.name.rfind('.');
    if (dot != std::string::npos) {
        try {
            encoded = cv::imencode(parts.name.substr(dot), picture, bytes);
        } catch (const cv::Exception&) {
            encoded = false; // no encoder for this extension
        }
    }
    bool written = encoded && writeWhole(parts.name, bytes);
    for (int attempt = 0; encoded && !written && attempt < policy.writeRetries; ++attempt)
        written = writeWhole(parts.name, bytes);
    if (!written)
        throwError("ERR_NOT_IMAGE_SAVED", parts.name);
}

} // namespace ostrivane
