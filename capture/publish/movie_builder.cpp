#include "publish/movie_builder.h"

#include "core/child_process.h"
#include "core/file_utils.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/message_box.h"
#include "core/picture_files.h"
#include "core/resource_strings.h"
#include "core/text_helpers.h"
#include "core/tool_run.h"
#include "imaging/frame_extraction.h"
#include "imaging/picture_files.h"
#include "publish/video_tools.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace {

constexpr TResourceString rsPlayerNotFound{"moviebuilder.rsplayernotfound",
    "FFPlayer Error - cannot find Player"};

namespace fs = std::filesystem;

// The command line as the log shows it: arguments with blanks in double quotes.
std::string CommandLineText(const std::string& program, const std::vector<std::string>& arguments) {
    std::string text = "\"" + program + "\"";
    for (const std::string& argument : arguments) {
        text += argument.find(' ') == std::string::npos ? " " + argument : " \"" + argument + "\"";
    }
    return text;
}

void Sleep10() {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// A path as ffmpeg's numbered input pattern reads it: "%" stands as "%%".
std::string PatternLiteral(const std::string& text) {
    std::string literal;
    for (const char c : text) {
        literal += c == '%' ? std::string("%%") : std::string(1, c);
    }
    return literal;
}

// Where ffmpeg writes the movie: a hidden name beside it with the same extension (which chooses the format).
std::string PartialMovieName(const std::string& movie) {
    const fs::path path(movie);
    return (path.parent_path() / ("." + path.filename().string())).string();
}

// ffprobe of the ffmpeg the movies are built with.
std::string FFprobePath() {
    const fs::path sibling = fs::path(FFmpegPath()).parent_path() / "ffprobe";
    std::error_code error;
    if (!sibling.parent_path().empty() && fs::is_regular_file(sibling, error)) {
        return sibling.string();
    }
    return FindExecutableOnSearchPath("ffprobe", "/usr/bin/ffprobe");
}

} // namespace

std::int32_t ExpectedMovieFrames(const TSaveToFileParams& params) {
    return params.Bounce ? 2 * params.Pictures : params.Pictures;
}

std::int32_t CountMovieFrames(const std::string& movie) {
    TChildProcess process;
    process.Executable = FFprobePath();
    process.Parameters = {"-v",
                          "error",
                          "-select_streams",
                          "v:0",
                          "-count_frames",
                          "-show_entries",
                          "stream=nb_read_frames",
                          "-of",
                          "default=nokey=1:noprint_wrappers=1",
                          movie};
    process.Environment = ProcessEnvironment();
    process.Start();
    std::string output;
    char block[256];
    for (long count; (count = process.Read(block, sizeof block, -1)) > 0;) {
        output.append(block, static_cast<std::size_t>(count));
    }
    process.WaitForExit(-1);
    const std::string digits = TrimText(output);
    if (process.ExitCode() != 0 || digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
        throw std::runtime_error("The frames of the movie cannot be counted: " + digits);
    }
    return static_cast<std::int32_t>(std::stol(digits));
}

std::vector<std::string> FrameLimiterArguments(std::int32_t frames, std::int32_t duration) {
    if (duration < 1 || frames == 0) {
        return {};
    }
    const double ratio = std::nearbyint(static_cast<double>(frames) / duration * 10000.0) / 10000.0;
    const auto rate = std::max(static_cast<std::int64_t>(std::ceil(ratio)), std::int64_t{6});
    return {"-r", std::to_string(rate)};
}

std::vector<std::string> EffectArguments(bool bounce, bool reverse) {
    if (bounce && reverse) {
        return {"-filter_complex", "[0] reverse [r];[0] reverse [s]; [s] reverse [t];[r][t] concat [w]", "-map",
                "[w]"};
    }
    if (reverse) {
        return {"-vf", "reverse"};
    }
    if (bounce) {
        return {"-filter_complex", "[0]reverse[r];[0][r]concat,loop=1"};
    }
    return {};
}

std::string FrameInputPattern(const std::string& firstFrame) {
    const fs::path frame(firstFrame);
    const std::string stem = frame.stem().string();
    std::size_t start = stem.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(stem[start - 1]))) {
        --start;
    }
    return FORMAT("%s%%%.2dd%s", PatternLiteral(stem.substr(0, start)),
                  static_cast<std::int32_t>(stem.size() - start), PatternLiteral(frame.extension().string()));
}

std::vector<std::string> MovieBuildArguments(const TSaveToFileParams& params) {
    TSize size = GetImageFileSize(params.FirstFrame);
    size.cx -= size.cx % 2;
    size.cy -= size.cy % 2;
    std::vector<std::string> arguments = FrameLimiterArguments(params.Frames, params.Duration);
    for (const std::string& argument :
         {std::string("-i"), PatternLiteral(IncludeTrailingPathDelimiter(params.WorkFolder)) + FrameInputPattern(params.FirstFrame),
          std::string("-y"), std::string("-s"), std::to_string(size.cx) + "x" + std::to_string(size.cy)}) {
        arguments.push_back(argument);
    }
    for (const std::string& argument : EffectArguments(params.Bounce, params.Reverse)) {
        arguments.push_back(argument);
    }
    arguments.push_back(params.OutputFile);
    return arguments;
}

std::int32_t TFFmpegProgressParser::TimeValue(const std::string& text, std::size_t at) {
    if (at < text.size() && text[at] == '-') {
        return 0;
    }
    const auto two = [&text](std::size_t i) {
        if (i + 2 > text.size() || !std::isdigit(static_cast<unsigned char>(text[i])) ||
            !std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
            return -1;
        }
        return (text[i] - '0') * 10 + (text[i + 1] - '0');
    };
    const int hours = two(at), minutes = two(at + 3), seconds = two(at + 6);
    return hours < 0 || minutes < 0 || seconds < 0 ? 0 : hours * 3600 + minutes * 60 + seconds;
}

std::size_t TFFmpegProgressParser::Parse(const std::string& text) {
    std::size_t consumed = 0;
    bool durationRead = false;
    std::size_t durationAt = 0;
    if (const auto at = text.find("Duration: "); at != std::string::npos && text.size() > at + 19) {
        Max = factor_ * TimeValue(text, at + 10);
        durationRead = true;
        durationAt = at;
    }
    std::string rest = text;
    for (auto at = rest.find("time="); at != std::string::npos && rest.size() > at + 14; at = rest.find("time=")) {
        Position = TimeValue(rest, at + 5);
        rest.erase(0, at + 6);
        consumed += at + 6;
        if (OnPosition) {
            OnPosition();
        }
    }
    if (consumed > 0) {
        return consumed;
    }
    return durationRead ? durationAt + 11 : 0;
}

TSaveToFileThread::TSaveToFileThread(TSaveToFileParams params) : params_(std::move(params)) {}

TSaveToFileThread::~TSaveToFileThread() {
    closing_ = true;
    abortRequested_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
}

void TSaveToFileThread::Start() {
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { Execute(); });
    }
}

bool TSaveToFileThread::TakeStatus(TSendProcessUIInfo& status) {
    if (!changed_) {
        return false;
    }
    std::lock_guard<std::mutex> guard(statusLock_);
    status = status_;
    changed_ = false;
    return true;
}

void TSaveToFileThread::Publish() {
    changed_ = true;
    while (changed_ && !closing_) {
        Sleep10();
    }
}

void TSaveToFileThread::Execute() {
    try {
        MakeVideoFromFramesOrSourceVideo();
    } catch (const std::exception& error) {
        LogNoThrow(this, FORMAT("SendToFileThread: ERROR: %s", error.what()));
        {
            std::lock_guard<std::mutex> guard(statusLock_);
            status_ = {FORMAT("Error: %s", error.what()), 100, 100, RowColorFailure, RowStateFailed};
        }
        Publish();
    }
    finished_ = true;
    if (OnEnd) {
        OnEnd(*this);
    }
}

void TSaveToFileThread::MakeVideoFromFramesOrSourceVideo() {
    const std::vector<std::string> limiter = FrameLimiterArguments(params_.Frames, params_.Duration);
    Log(this, FORMAT("MovieParameters. Movie duration: %d; ExtractedFramesNumber: %d", params_.Duration, params_.Frames));
    Log(this, "FrameLimiter:" + (limiter.empty() ? std::string() : "-r \"" + limiter[1] + "\" "));
    {
        std::lock_guard<std::mutex> guard(statusLock_);
        status_ = {"Extracting video data...", 100, 0, RowColorWorking, RowStateWorking};
    }
    Publish();
    // The movie takes its name only once it is whole: a failed or aborted build leaves nothing behind.
    TSaveToFileParams build = params_;
    build.OutputFile = PartialMovieName(params_.OutputFile);
    const auto removePartial = [&build] {
        std::error_code ignored;
        fs::remove(build.OutputFile, ignored);
    };
    TChildProcess process;
    process.Executable = FFmpegPath();
    process.Parameters = MovieBuildArguments(build);
    process.Environment = ProcessEnvironment();
    {
        std::lock_guard<std::mutex> guard(statusLock_);
        status_.Text = "Saving video to disk...";
    }
    Publish();
    Log(this, "MakeVideoFromFramesOrSourceVideo: " + CommandLineText(process.Executable, process.Parameters));
    try {
        RunMovieBuild(process);
        // ffmpeg ends well also when it read fewer pictures than there are: the movie must hold them all.
        const std::int32_t expected = ExpectedMovieFrames(params_);
        const std::int32_t frames = CountMovieFrames(build.OutputFile);
        Log(this, FORMAT("SendToFileThread: the movie holds %d frames, %d expected", frames, expected));
        if (frames != expected) {
            throw std::runtime_error(FORMAT("The movie holds %d frames instead of %d", frames, expected));
        }
    } catch (...) {
        removePartial();
        throw;
    }
    // ffmpeg was told to overwrite, so the finished movie replaces an older one of the same name.
    std::error_code renamed;
    fs::rename(build.OutputFile, params_.OutputFile, renamed);
    if (renamed) {
        removePartial();
        throw std::runtime_error(params_.OutputFile + ": " + renamed.message());
    }
    Log(this, "SendToFileThread: Finished saving");
    {
        std::lock_guard<std::mutex> guard(statusLock_);
        status_ = {"File saved successfully!", 100, 100, RowColorSuccess, RowStateFinished};
    }
    Publish();
}

void TSaveToFileThread::RunMovieBuild(TChildProcess& process) {
    const auto abort = [&process] {
        if (process.Running()) {
            process.Kill();
        }
        throw std::runtime_error("Saving aborted");
    };
    process.Start();
    TFFmpegProgressParser parser(params_.Bounce);
    parser.OnPosition = [this, &parser] {
        {
            std::lock_guard<std::mutex> guard(statusLock_);
            status_.Max = parser.Max;
            status_.Position = parser.Position;
        }
        Publish();
    };
    std::string output;
    std::size_t parsed = 0;
    char block[1024];
    for (;;) {
        if (abortRequested_) {
            abort();
        }
        const long count = process.Read(block, sizeof block, 100);
        if (count < 0) {
            continue; // nothing within the time: look at the abort flag again
        }
        if (count < 1) {
            break;
        }
        output.append(block, static_cast<std::size_t>(count));
        parsed += parser.Parse(output.substr(parsed));
    }
    process.WaitForExit(-1);
    if (abortRequested_) {
        abort();
    }
    if (process.ExitCode() != 0) {
        Log(this, "ffmpeg output:\r\n" + output);
        const std::string reason = TrimRight(output.substr(output.find_last_of('\n', output.size() > 1 ? output.size() - 2 : 0) + 1));
        throw std::runtime_error(FORMAT("ffmpeg ended with code %d: %s", process.ExitCode(), reason));
    }
}

void PlayMoviePreview(const std::string& fileName, bool builtIn) {
    const std::string player = FFplayPath();
    if (!IsFile(player) || !IsFile(fileName)) {
        AppMessageBox(rsPlayerNotFound.Text(), "Kavenda", MB_ICONERROR, false);
        return;
    }
    if (builtIn) {
        StartDetachedProgram(player, {"-x", "500", "-y", "375", "-showmode", "0", "-loop", "0", "-window_title",
                                      "Kavenda", fileName});
    } else {
        OpenDocument(fileName);
    }
}
