#include "imaging/frame_extraction.h"

#include "core/child_process.h"
#include "core/common_exceptions.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/tool_run.h"
#include "imaging/picture_files.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace {

// A path as ffmpeg's numbered output pattern reads it: "%" stands as "%%".
std::string NumberedPatternOf(const std::string& path) {
    std::string pattern;
    for (const char c : path) {
        pattern += c == '%' ? std::string("%%") : std::string(1, c);
    }
    return pattern;
}

namespace fs = std::filesystem;

std::mutex ffmpegLock;
std::string ffmpegOverride;

std::string NumberText(double value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

bool IsJpegName(const std::string& name) {
    if (name.size() < 4) {
        return false;
    }
    std::string extension = name.substr(name.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return extension == ".jpg";
}

// Runs ffmpeg to its end; a failure to start or a non-zero exit code throws with ffmpeg's own words.
void RunFFmpeg(const std::vector<std::string>& arguments) {
    TChildProcess process;
    process.Executable = FFmpegPath();
    process.Parameters = arguments;
    process.Environment = ProcessEnvironment();
    try {
        process.Start();
    } catch (const std::system_error& error) {
        throw TIntendedException(FORMAT("Cannot start %s: %s", process.Executable, error.code().message()));
    }
    TToolOutputLines output;
    char piece[4096];
    for (long count; (count = process.Read(piece, sizeof piece, -1)) > 0;) {
        output.Append(piece, static_cast<std::size_t>(count));
    }
    process.WaitForExit(-1);
    if (process.ExitCode() != 0) {
        Log(nullptr, FORMAT("Process exit code %d, output:", process.ExitCode()) + "\r\n" + output.Text());
        throw TIntendedException(FORMAT(ToolExitCodeErrorText, "\r\n\r\n" + TrimRight(output.Text())));
    }
}

} // namespace

void SetFFmpegPath(const std::string& path) {
    std::lock_guard<std::mutex> guard(ffmpegLock);
    ffmpegOverride = path;
}

std::string FFmpegPath() {
    {
        std::lock_guard<std::mutex> guard(ffmpegLock);
        if (!ffmpegOverride.empty()) {
            return ffmpegOverride;
        }
    }
    return FindExecutableOnSearchPath("ffmpeg", "/usr/bin/ffmpeg");
}

void ThinFrames(std::vector<std::string>& frames, std::size_t wanted) {
    while (frames.size() > wanted) {
        const std::vector<std::string> copy = frames;
        const double step = static_cast<double>(copy.size()) / static_cast<double>(copy.size() - wanted);
        double accumulator = 0;
        for (const std::string& frame : copy) {
            accumulator += 1;
            if (accumulator < step) {
                continue;
            }
            accumulator -= step;
            std::error_code ignored;
            fs::remove(frame, ignored);
            frames.erase(std::find(frames.begin(), frames.end(), frame));
            Log(nullptr, "File deleted: " + frame);
            if (frames.size() <= wanted) {
                break;
            }
        }
    }
}

TSize ExtractFramesFromVideo(const std::string& movieFile, const std::string& framePrefix,
                             std::int64_t keepFraction, std::int32_t keepCount, double framesPerSecond,
                             bool useFraction, std::vector<std::string>* frameList) {
    if (frameList) {
        frameList->clear();
    }
    const fs::path folder = fs::path(framePrefix).parent_path();
    if (!folder.empty()) {
        ::mkdir(folder.c_str(), 0777);
    }
    const std::vector<std::string> arguments = {"-nostdin",
                                                "-hide_banner",
                                                "-loglevel",
                                                "error",
                                                "-y",
                                                "-i",
                                                movieFile,
                                                "-q:v",
                                                "1",
                                                "-f",
                                                "image2",
                                                "-vf",
                                                "fps=fps=" + NumberText(framesPerSecond),
                                                NumberedPatternOf(framePrefix) + "%04d.jpg"};
    Log(nullptr, "Executing: " + CommaText(arguments));
    RunFFmpeg(arguments);
    if (QCoreApplication* app = QCoreApplication::instance();
        app && QThread::currentThread() == app->thread()) {
        QCoreApplication::processEvents();
    }

    std::vector<std::string> frames;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.empty() ? "." : folder, error)) {
        if (entry.is_regular_file(error) && IsJpegName(entry.path().filename().string())) {
            frames.push_back(entry.path().string());
        }
    }
    std::sort(frames.begin(), frames.end());
    if (frameList) {
        *frameList = frames;
    }

    double wanted = keepCount == -1 ? static_cast<double>(frames.size()) : keepCount;
    if (!useFraction) {
        if (wanted < 1) {
            return TSize{};
        }
    } else {
        if (keepFraction == 0) {
            return TSize{};
        }
        const double fraction = std::min(static_cast<double>(keepFraction) / 10000.0, 1.0);
        wanted = std::nearbyint(fraction * wanted);
    }
    Log(nullptr,
        FORMAT("Number of frames extracted from video: %d", static_cast<std::int32_t>(frames.size())));
    ThinFrames(frames, static_cast<std::size_t>(std::max(wanted, 0.0)));
    if (frameList) {
        *frameList = frames;
    }
    return frames.empty() ? TSize{} : GetImageFileSize(frames.front());
}
