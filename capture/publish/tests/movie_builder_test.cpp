#include "publish/movie_builder.h"
#include "publish/video_creator_work.h"
#include "publish/video_tools.h"

#include "core/file_utils.h"
#include "core/testing/fake_tool.h"
#include "core/testing/recording_dialogs.h"
#include "core/testing/temp_home.h"
#include "imaging/jpeg_codec.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

void WriteFrames(const fs::path& folder, int count, int width, int height) {
    fs::create_directories(folder);
    for (int i = 1; i <= count; ++i) {
        TBGRABitmap bitmap(width, height, TBGRAPixel{static_cast<std::uint8_t>(i * 20), 40, 90, 255});
        const auto bytes = TVyxWriterJPEG().ImageWrite(bitmap);
        char name[32];
        std::snprintf(name, sizeof name, "Photo%04d.jpg", i);
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

// Runs the build to its end as the window's timer would; answers every status seen.
std::vector<TSendProcessUIInfo> RunBuild(TSaveToFileThread& thread, bool abortAtOnce = false) {
    std::vector<TSendProcessUIInfo> seen;
    thread.Start();
    if (abortAtOnce) {
        thread.Abort();
    }
    while (!thread.Finished() || thread.Changed()) {
        TSendProcessUIInfo status;
        if (thread.TakeStatus(status)) {
            seen.push_back(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return seen;
}

} // namespace

TEST(MovieBuilder, TheCommandLineFollowsFramesDurationAndEffects) {
    struct TLimiter {
        std::int32_t Frames, Duration;
        std::vector<std::string> Arguments;
    };
    const TLimiter limiters[] = {
        {300, 20, {"-r", "15"}}, {120, 50, {"-r", "6"}}, {301, 20, {"-r", "16"}}, {300, 0, {}}, {0, 20, {}}, {5, -1, {}},
    };
    for (const TLimiter& l : limiters) {
        EXPECT_EQ(FrameLimiterArguments(l.Frames, l.Duration), l.Arguments) << l.Frames << "/" << l.Duration;
    }
    EXPECT_EQ(EffectArguments(true, true),
              (std::vector<std::string>{"-filter_complex",
                                        "[0] reverse [r];[0] reverse [s]; [s] reverse [t];[r][t] concat [w]", "-map",
                                        "[w]"}));
    EXPECT_EQ(EffectArguments(false, true), (std::vector<std::string>{"-vf", "reverse"}));
    EXPECT_EQ(EffectArguments(true, false),
              (std::vector<std::string>{"-filter_complex", "[0]reverse[r];[0][r]concat,loop=1"}));
    EXPECT_TRUE(EffectArguments(false, false).empty());
    EXPECT_EQ(FrameInputPattern("/w/Photo0001.jpg"), "Photo%04d.jpg");
    EXPECT_EQ(FrameInputPattern("/w/F12.PNG"), "F%02d.PNG");

    TTempHome home;
    const fs::path work = home.Path() / "work tmp";
    WriteFrames(work, 1, 1921, 1081);
    TSaveToFileParams params;
    params.Frames = 300;
    params.Duration = 20;
    params.OutputFile = (home.Path() / "Video_001.mov").string();
    params.WorkFolder = work.string() + "/";
    params.FirstFrame = (work / "Photo0001.jpg").string();
    params.Reverse = true;
    EXPECT_EQ(MovieBuildArguments(params),
              (std::vector<std::string>{"-r", "15", "-i", work.string() + "/Photo%04d.jpg", "-y", "-s", "1920x1080",
                                        "-vf", "reverse", params.OutputFile}));
}

TEST(MovieBuilder, ProgressFollowsDurationAndTimes) {
    TFFmpegProgressParser parser(false);
    int reports = 0;
    parser.OnPosition = [&] { ++reports; };
    std::string output = "Input #0, image2\n  Duration: 00:00:20.00, start: 0\n";
    std::size_t parsed = parser.Parse(output);
    EXPECT_EQ(parser.Max, 20);
    EXPECT_EQ(reports, 0);
    output += "frame=  10 fps=0.0 q=2.0 size=0kB time=00:00:05.10 bitrate=N/A\r";
    output += "frame=  20 fps=0.0 q=2.0 size=0kB time=-00:00:00.03 bitrate=N/A\r";
    output += "frame=  30 fps=0.0 time=00:01:02.00 bitrate=";
    parsed += parser.Parse(output.substr(parsed));
    EXPECT_EQ(reports, 3);
    EXPECT_EQ(parser.Position, 62);
    output += "frame=  40 time=-577014:32:22.77 bitrate=";
    parser.Parse(output.substr(parsed));
    EXPECT_EQ(parser.Position, 0);
    // A time at the very end waits for more text.
    TFFmpegProgressParser waiting(true);
    EXPECT_EQ(waiting.Parse("time=00:00"), 0u);
    waiting.Parse("Duration: 00:00:07.00, start");
    EXPECT_EQ(waiting.Max, 14);
}

TEST(MovieBuilder, AMovieIsBuiltFromTheFramesAndTheRowEndsSaved) {
    TTempHome home;
    const fs::path work = home.Path() / "Video_original_tmp";
    WriteFrames(work, 12, 65, 49);
    TSaveToFileParams params;
    params.Frames = 12;
    params.Duration = 2;
    params.OutputFile = (home.Path() / "Video_001.mov").string();
    params.WorkFolder = work.string() + "/";
    params.FirstFrame = (work / "Photo0001.jpg").string();
    params.Pictures = 12;
    params.Bounce = true;
    std::ofstream(params.OutputFile) << "older";
    TSaveToFileThread thread(params);
    bool ended = false;
    thread.OnEnd = [&](TSaveToFileThread&) { ended = true; };
    const auto seen = RunBuild(thread);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], (TSendProcessUIInfo{"Extracting video data...", 100, 0, 14852966, 1}));
    EXPECT_EQ(seen[1].Text, "Saving video to disk...");
    EXPECT_EQ(seen.back(), (TSendProcessUIInfo{"File saved successfully!", 100, 100, 7136355, 4}));
    EXPECT_TRUE(ended);
    // Twelve frames at 6 a second, played forth and back: about 4 s.
    const TVideoMovieInfo movie = GetVideoFFMPEGInfo(params.OutputFile);
    EXPECT_GE(movie.Duration, 3);
    EXPECT_LE(movie.Duration, 4);
}

TEST(MovieBuilder, APercentSignInTheFramesPathIsNoPartOfTheInputPattern) {
    TTempHome home;
    const fs::path work = home.Path() / "Sale 50%" / "Video_original_tmp";
    WriteFrames(work, 3, 32, 32);
    TSaveToFileParams params;
    params.OutputFile = (home.Path() / "Video_001.mov").string();
    params.WorkFolder = work.string() + "/";
    params.FirstFrame = (work / "Photo0001.jpg").string();
    params.Pictures = 3;
    EXPECT_EQ(MovieBuildArguments(params)[1],
              (home.Path() / "Sale 50%%" / "Video_original_tmp" / "Photo%04d.jpg").string());
    EXPECT_EQ(FrameInputPattern("/a/100%Photo0001.jpg"), "100%%Photo%04d.jpg");
    TSaveToFileThread thread(params);
    const auto seen = RunBuild(thread);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().Text, "File saved successfully!");
}

TEST(MovieBuilder, AnAbortOrAFailedRunEndsTheRowWithItsError) {
    TTempHome home;
    const fs::path work = home.Path() / "w";
    WriteFrames(work, 3, 32, 32);
    TSaveToFileParams params;
    params.OutputFile = (home.Path() / "out.mov").string();
    params.WorkFolder = work.string() + "/";
    params.FirstFrame = (work / "Photo0001.jpg").string();
    params.Pictures = 3;
    {
        // An aborted build keeps the older movie of that name and leaves no part of the new one.
        std::ofstream(params.OutputFile) << "older";
        TSaveToFileThread thread(params);
        const auto seen = RunBuild(thread, true);
        EXPECT_EQ(seen.back(), (TSendProcessUIInfo{"Error: Saving aborted", 100, 100, 4737279, 6}));
        std::ifstream older(params.OutputFile);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(older), {}), "older");
        EXPECT_FALSE(fs::exists(home.Path() / ".out.mov"));
    }
    params.OutputFile = (home.Path() / "no such folder" / "out.mov").string();
    TSaveToFileThread failing(params);
    const auto seen = RunBuild(failing);
    EXPECT_EQ(seen.back().State, 6);
    EXPECT_EQ(seen.back().Text.rfind("Error: ffmpeg ended with code ", 0), 0u) << seen.back().Text;
}

TEST(MovieBuilder, AMovieMissingPicturesIsAnErrorNamingTheCount) {
    TTempHome home;
    const fs::path work = home.Path() / "w";
    WriteFrames(work, 5, 32, 32);
    fs::remove(work / "Photo0004.jpg");
    TSaveToFileParams params;
    params.OutputFile = (home.Path() / "out.mov").string();
    params.WorkFolder = work.string() + "/";
    params.FirstFrame = (work / "Photo0001.jpg").string();
    params.Pictures = 4;
    TSaveToFileThread thread(params);
    const auto seen = RunBuild(thread);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(),
              (TSendProcessUIInfo{"Error: The movie holds 3 frames instead of 4", 100, 100, 4737279, 6}));
    EXPECT_FALSE(fs::exists(params.OutputFile)) << "an incomplete movie is not kept";
    EXPECT_FALSE(fs::exists(home.Path() / ".out.mov"));
}

TEST(MovieBuilder, ThePreviewPlaysInFFplayOrTellsThePlayerIsMissing) {
    TTempHome home;
    TDialogsRecorder dialogs;
    const fs::path player = home.Path() / "bin" / "ffplay";
    const fs::path arguments = home.Path() / "ffplay-args.txt";
    InstallFakeTool(player, {"args " + arguments.string()});
    SetFFplayPath(player.string());
    const fs::path movie = home.Path() / "Video_001.mov";
    std::ofstream(movie) << "m";
    PlayMoviePreview(movie.string(), true);
    for (int i = 0; i < 500 && !fs::exists(arguments); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ReadFileText(arguments.string()),
              "-x\n500\n-y\n375\n-showmode\n0\n-loop\n0\n-window_title\nKavenda\n" + movie.string() + "\n");

    std::vector<std::string> opened;
    SetDocumentOpener([&](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    PlayMoviePreview(movie.string(), false);
    EXPECT_EQ(opened, (std::vector<std::string>{movie.string()}));
    PlayMoviePreview((home.Path() / "missing.mov").string(), false);
    ASSERT_EQ(dialogs->Boxes.size(), 1u);
    EXPECT_EQ(dialogs->Boxes[0].Text, "FFPlayer Error - cannot find Player");
    SetDocumentOpener(nullptr);
    SetFFplayPath(std::string());
}
