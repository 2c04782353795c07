// A movie of the studio, recorded by a body from its start until Finish: frames at the body's exposure, the
// turntable at its angle of each frame's time.
#pragma once

#include "simbody/exposure.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace cv {
class VideoWriter;
}

namespace simbody {

class MovieRecorder {
public:
    // Starts recording now; the size is made even, as movie codecs need it.
    MovieRecorder(const Exposure& exposure, int width, int height, double framesPerSecond = 15);
    ~MovieRecorder();
    MovieRecorder(const MovieRecorder&) = delete;
    MovieRecorder& operator=(const MovieRecorder&) = delete;

    // Ends the recording and answers the movie file's bytes (a QuickTime movie); empty when no codec could
    // write it.
    std::vector<std::uint8_t> Finish();

private:
    void Record();
    void WriteFramesUntil(std::int64_t ms);

    Exposure exposure_;
    int width_ = 0;
    int height_ = 0;
    double framesPerSecond_ = 15;
    std::int64_t startMs_ = 0;
    std::int64_t frames_ = 0;
    std::filesystem::path file_;
    std::unique_ptr<cv::VideoWriter> writer_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    bool finished_ = false;
};

}  // namespace simbody
