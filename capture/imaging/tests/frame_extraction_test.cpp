#include "core/child_process.h"
#include "core/common_exceptions.h"
#include "core/testing/log_capture.h"
#include "core/testing/temp_home.h"
#include "imaging/frame_extraction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class FrameExtraction : public ::testing::Test {
protected:
    ~FrameExtraction() override { SetFFmpegPath(std::string()); }

    // A test-pattern movie of Seconds at Rate frames a second, 64 x 48 pixels.
    std::string Movie(const std::string& name, int rate, int seconds) {
        const std::string path = (home.Path() / name).string();
        TChildProcess ffmpeg;
        ffmpeg.Executable = FFmpegPath();
        ffmpeg.Parameters = {"-nostdin",
                             "-loglevel",
                             "error",
                             "-f",
                             "lavfi",
                             "-i",
                             "testsrc=size=64x48:rate=" + std::to_string(rate),
                             "-t",
                             std::to_string(seconds),
                             "-c:v",
                             "mpeg4",
                             path};
        ffmpeg.UsePipes = false;
        ffmpeg.Start();
        ffmpeg.WaitForExit(-1);
        EXPECT_EQ(ffmpeg.ExitCode(), 0);
        return path;
    }

    std::string Prefix(const std::string& folder) const { return (home.Path() / folder / "frame").string(); }

    TTempHome home;
    TLogCapture log;
};

TEST_F(FrameExtraction, AllFramesInNameOrder) {
    std::vector<std::string> frames;
    const TSize size =
        ExtractFramesFromVideo(Movie("m.mp4", 10, 3), Prefix("all"), 0, -1, 10, false, &frames);
    EXPECT_EQ(size, (TSize{64, 48}));
    ASSERT_EQ(frames.size(), 30u);
    EXPECT_EQ(frames.front(), Prefix("all") + "0001.jpg");
    EXPECT_EQ(frames.back(), Prefix("all") + "0030.jpg");
    EXPECT_EQ(log.Count("Number of frames extracted from video: 30"), 1);

    // A "%" in the folder is part of the name, not of ffmpeg's numbering.
    ExtractFramesFromVideo(Movie("p.mp4", 10, 1), Prefix("100% cotton"), 0, -1, 10, false, &frames);
    ASSERT_EQ(frames.size(), 10u);
    EXPECT_EQ(frames.front(), Prefix("100% cotton") + "0001.jpg");
}

TEST_F(FrameExtraction, KeepCountAndFractionThinTheFrames) {
    const std::string movie = Movie("n.mp4", 31, 1);
    std::vector<std::string> frames;
    ExtractFramesFromVideo(movie, Prefix("count"), 0, 12, 31, false, &frames);
    EXPECT_EQ(frames.size(), 12u);
    EXPECT_EQ(std::distance(fs::directory_iterator(home.Path() / "count"), fs::directory_iterator()), 12);

    // Half of 31 is 15.5, which rounds to 16.
    ExtractFramesFromVideo(movie, Prefix("half"), 5000, -1, 31, true, &frames);
    EXPECT_EQ(frames.size(), 16u);
    EXPECT_TRUE(std::is_sorted(frames.begin(), frames.end()));

    // A fraction of 0 or a count of 0 keeps everything and reports no size.
    EXPECT_EQ(ExtractFramesFromVideo(movie, Prefix("none"), 0, -1, 31, true, &frames), (TSize{}));
    EXPECT_EQ(frames.size(), 31u);
}

TEST(FrameThinning, DeletionsAreSpreadEvenly) {
    TTempHome home;
    std::vector<std::string> frames;
    for (int i = 1; i <= 100; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "f%04d.jpg", i);
        frames.push_back((home.Path() / name).string());
        std::ofstream(frames.back()) << "x";
    }
    frames.push_back((home.Path() / "missing.jpg").string()); // cannot be deleted, still leaves the list
    std::sort(frames.begin(), frames.end());
    ThinFrames(frames, 40);
    ASSERT_EQ(frames.size(), 40u);
    EXPECT_TRUE(std::is_sorted(frames.begin(), frames.end()));
    EXPECT_EQ(std::distance(fs::directory_iterator(home.Path()), fs::directory_iterator()), 40);
    // Between two kept frames at most two were deleted.
    int previous = 0;
    for (const std::string& frame : frames) {
        const int number = std::stoi(fs::path(frame).stem().string().substr(1));
        EXPECT_LE(number - previous, 3) << frame;
        previous = number;
    }
}

TEST_F(FrameExtraction, AFailedRunIsReported) {
    std::vector<std::string> frames = {"stale"};
    try {
        ExtractFramesFromVideo((home.Path() / "absent.mp4").string(), Prefix("x"), 0, -1, 10, false, &frames);
        ADD_FAILURE();
    } catch (const TIntendedException& error) {
        const std::string text = error.what();
        EXPECT_EQ(text.rfind("Error executing external process: \r\n\r\n", 0), 0u);
        EXPECT_NE(text.find("absent.mp4"), std::string::npos);
    }
    EXPECT_TRUE(frames.empty());

    const std::string movie = Movie("m.mp4", 10, 1);
    SetFFmpegPath((home.Path() / "no-ffmpeg").string());
    EXPECT_THROW(ExtractFramesFromVideo(movie, Prefix("y"), 0, -1, 10, false, &frames), TIntendedException);
}

} // namespace
