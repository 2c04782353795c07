// A movie of the studio, recorded by a body.
#include "simbody/movie_recorder.h"

#include "simbody/studio.h"

#include <unistd.h>

#include <opencv2/videoio.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <system_error>

namespace simbody {

namespace {

std::filesystem::path TemporaryMovie()
{
    static std::atomic<unsigned> counter{0};
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error)
        folder = "/tmp";
    return folder / ("kavenda-studio-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".mov");
}

}  // namespace

MovieRecorder::MovieRecorder(const Exposure& exposure, int width, int height, double framesPerSecond)
    : exposure_(exposure),
      width_(std::max(2, width & ~1)),
      height_(std::max(2, height & ~1)),
      framesPerSecond_(std::clamp(framesPerSecond, 1.0, 60.0)),
      startMs_(Studio::NowMs()),
      file_(TemporaryMovie()),
      writer_(std::make_unique<cv::VideoWriter>())
{
    // H.264 where the system's codecs have it, else MPEG-4.
    for (const int codec : {cv::VideoWriter::fourcc('a', 'v', 'c', '1'), cv::VideoWriter::fourcc('m', 'p', '4', 'v')}) {
        if (writer_->open(file_.string(), cv::CAP_FFMPEG, codec, framesPerSecond_, cv::Size(width_, height_)))
            break;
    }
    if (writer_->isOpened())
        thread_ = std::thread([this] { Record(); });
}

MovieRecorder::~MovieRecorder()
{
    if (!finished_)
        Finish();
}

void MovieRecorder::WriteFramesUntil(std::int64_t ms)
{
    Studio& studio = TheStudio();
    for (;;) {
        const std::int64_t at = startMs_ + static_cast<std::int64_t>(frames_ * 1000 / framesPerSecond_);
        if (at > ms)
            return;
        Scene scene = studio.Now();
        scene.angleDegrees = studio.AngleAt(at);
        writer_->write(Render(scene, exposure_, width_, height_));
        ++frames_;
    }
}

void MovieRecorder::Record()
{
    try {
        while (!stop_) {
            WriteFramesUntil(Studio::NowMs());
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    } catch (...) {
        // A frame that cannot be drawn ends the recording early; the movie keeps what it has.
    }
}

std::vector<std::uint8_t> MovieRecorder::Finish()
{
    finished_ = true;
    const std::int64_t end = Studio::NowMs();
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    std::vector<std::uint8_t> bytes;
    if (writer_->isOpened()) {
        try {
            WriteFramesUntil(end);
        } catch (...) {
        }
        if (frames_ == 0) {
            Scene scene = TheStudio().Now();
            writer_->write(Render(scene, exposure_, width_, height_));
        }
        writer_->release();
        std::ifstream in(file_, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::error_code error;
    std::filesystem::remove(file_, error);
    return bytes;
}

}  // namespace simbody
