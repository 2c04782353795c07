// Reading pictures with retries (they may still be arriving) and writing them under their final name.
#include "ostrivane/picture_io.hpp"

#include "ostrivane/path_split.hpp"
#include "ostrivane/tool_error.hpp"

#include <opencv2/imgcodecs.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

bool writeWhole(const std::string& name, const std::vector<uchar>& bytes) {
    namespace fs = std::filesystem;
    const std::string partial = "." + name + ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        if (!file)
            return false;
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        file.close();
        if (!file) {
            std::remove(partial.c_str());
            return false;
        }
    }
    std::error_code error;
    fs::rename(partial, name, error);
    if (error)
        std::remove(partial.c_str());
    return !error;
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
    cv::Mat picture = cv::imread(parts.name, cv::IMREAD_COLOR);
    for (int attempt = 0; picture.empty() && attempt < policy.readRetries; ++attempt) {
        picture = cv::imread(parts.name, cv::IMREAD_COLOR);
        std::this_thread::sleep_for(std::chrono::milliseconds(policy.readPauseMs));
    }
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
