// TSaveToFileThread: builds a movie from the work folder's frames with ffmpeg on a worker thread, with
// an optional reverse or bounce effect, following ffmpeg's progress; and the movie preview.
#pragma once

#include "core/object.h"
#include "publish/send_process_ui_info.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TChildProcess;

struct TSaveToFileParams {
    std::int32_t Frames = 0;
    std::int32_t Duration = 0;
    std::string OutputFile;
    std::string WorkFolder; // with a trailing delimiter
    std::string SourceMovie;
    std::string FirstFrame;
    std::int32_t Pictures = 0; // the frames of the work folder; the movie must hold every one
    bool Bounce = false;
    bool Reverse = false;
};

// "-r <rate>" when Duration >= 1 and Frames != 0: Frames / Duration to four decimals, rounded up, at
// least 6; empty otherwise.
std::vector<std::string> FrameLimiterArguments(std::int32_t frames, std::int32_t duration);
// The effect's arguments: the bounce or reverse filter graph, or nothing.
std::vector<std::string> EffectArguments(bool bounce, bool reverse);
// The input pattern of the frames from the first one: "Photo0001.jpg" gives "Photo%04d.jpg" (a "%" of the
// name stands as "%%").
std::string FrameInputPattern(const std::string& firstFrame);
// ffmpeg's arguments for the movie (the picture size from the first frame, made even).
std::vector<std::string> MovieBuildArguments(const TSaveToFileParams& params);

// The frames the movie must hold: one a picture, twice that with the bounce effect.
std::int32_t ExpectedMovieFrames(const TSaveToFileParams& params);
// The video frames of the movie as ffprobe counts them; throws when it cannot count them.
std::int32_t CountMovieFrames(const std::string& movie);

// Follows ffmpeg's output: the duration gives the bar's maximum (twice with the bounce effect), every
// "time=" its position.
class TFFmpegProgressParser {
public:
    explicit TFFmpegProgressParser(bool bounce) : factor_(bounce ? 2 : 1) {}
    // Reads the not yet parsed Text; answers how many characters are consumed. OnPosition is called for
    // every time found.
    std::size_t Parse(const std::string& text);
    // Seconds of "hh:mm:ss" after a key; 0 for a negative time or one that cannot be read.
    static std::int32_t TimeValue(const std::string& text, std::size_t at);

    std::int32_t Max = 100;
    std::int32_t Position = 0;
    std::function<void()> OnPosition;

private:
    std::int32_t factor_;
};

class TSaveToFileThread : public TObject {
public:
    using TEndHook = std::function<void(TSaveToFileThread& sender)>;

    // Nothing runs before Start.
    explicit TSaveToFileThread(TSaveToFileParams params);
    // Aborts a build still running and waits for the thread.
    ~TSaveToFileThread() override;

    void Start();
    // Any thread: ffmpeg is stopped and the row ends with "Error: Saving aborted".
    void Abort() { abortRequested_ = true; }

    // Window side: while a new status is published, copies it, clears the flag and answers true; the
    // thread waits for that before it goes on.
    bool TakeStatus(TSendProcessUIInfo& status);
    bool Changed() const { return changed_; }
    bool Finished() const { return finished_; }

    // Called on the thread when the build has ended (after its last status was taken or abandoned).
    TEndHook OnEnd;

private:
    void Execute();
    void MakeVideoFromFramesOrSourceVideo();
    // Runs ffmpeg to its end, following its progress; throws on an abort or a failed run.
    void RunMovieBuild(TChildProcess& process);
    void Publish();

    TSaveToFileParams params_;
    std::mutex statusLock_;
    TSendProcessUIInfo status_;
    std::atomic<bool> changed_{false};
    std::atomic<bool> abortRequested_{false};
    std::atomic<bool> finished_{false};
    std::atomic<bool> closing_{false};
    std::thread thread_;
};

// Plays the movie in ffplay (BuiltIn) or the desktop's player; "FFPlayer Error - cannot find Player"
// when ffplay or the movie is missing.
void PlayMoviePreview(const std::string& fileName, bool builtIn);
