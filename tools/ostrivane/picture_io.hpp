// Reading pictures with retries (they may still be arriving) and writing them under their final name.
#pragma once

#include <opencv2/core.hpp>

#include <string>

namespace ostrivane {

struct RetryPolicy {
    int readRetries = 1000; // further reads while a picture is empty
    int readPauseMs = 10;   // pause after each of them
    int writeRetries = 1000;

    // The defaults, with OSTRIVANE_READ_RETRIES and OSTRIVANE_READ_PAUSE_MS read from the
    // environment when set (a testing knob).
    static RetryPolicy fromEnvironment();
};

// Enters the path's folder and reads the file as 8-bit BGR; ERR_FILE_DOES_NOT_EXIST after the retries.
cv::Mat loadImage(const std::string& path, const RetryPolicy& policy);

// A picture file whose folder was entered: found from the root, so it can be read later on any thread
// whatever the working folder is by then.
struct EnteredPicture {
    std::string path; // from the root
    std::string name; // as given, for error details
};
// The first half of loadImage: enters the path's folder (ERR_INVALID_DIRECTORY).
EnteredPicture enterPictureFolder(const std::string& path);
// The second half: reads the entered picture with loadImage's retries and errors, leaving the working
// folder alone.
cv::Mat readEnteredPicture(const EnteredPicture& picture, const RetryPolicy& policy);

// ERR_SHOT_SIZE_DIFFERS naming the picture when its size is not the first picture's.
void requireFirstPictureSize(const cv::Mat& picture, cv::Size first, const std::string& name);

// Enters the path's folder and writes the picture in the format its extension names (library
// defaults). The file appears only once complete; ERR_NOT_IMAGE_SAVED after the retries.
void saveImage(const std::string& path, const cv::Mat& picture, const RetryPolicy& policy);

} // namespace ostrivane
