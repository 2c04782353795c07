// The built clipora program on a generated scene: console lines, exit codes and the written picture.
#include "common/testing/picture_bombs.hpp"
#include "testing/focus_series.hpp"
#include "testing/tool_process.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using ostrivane::testing::ToolRun;

class CliporaTool : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = ostrivane::testing::makeTempFolder("clipora-tool");
        // A textured object on a pale, slightly graded background; four noisy shots of it.
        const int width = 600, height = 400;
        cv::Mat background(height, width, CV_8UC3);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                background.at<cv::Vec3b>(y, x) = cv::Vec3b(225 + x * 20 / width, 228, 232 - y * 10 / height);
        const cv::Mat texture = ostrivane::testing::makeTexture({width, height}, 5);
        truth_ = cv::Mat::zeros(height, width, CV_8U);
        cv::ellipse(truth_, {width / 2, height / 2}, {width / 5, height / 3}, 0, 0, 360, 255, cv::FILLED);
        cv::rectangle(truth_, {width / 2 - width / 12, height / 2},
                      {width / 2 + width / 12, height - height / 10}, 255, cv::FILLED);
        cv::RNG rng(3);
        for (int k = 1; k <= 4; ++k) {
            cv::Mat picture = background.clone();
            texture.copyTo(picture, truth_);
            cv::Mat noise(height, width, CV_16SC3), noisy;
            rng.fill(noise, cv::RNG::NORMAL, 0, 1.5);
            picture.convertTo(noisy, CV_16SC3);
            noisy += noise;
            noisy.convertTo(picture, CV_8UC3);
            cv::imwrite(shot(k), picture);
        }
        std::ofstream(folder_ / "broken.png") << "not a picture";
        // A shot cut in half, one of another size, and a PNG that declares 20000 x 20000 pixels.
        std::vector<uchar> jpeg;
        cv::imencode(".jpg", cv::imread(shot(2)), jpeg);
        std::ofstream(folder_ / "half.jpg", std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size() / 2));
        cv::imwrite(path("small.png"), cv::Mat(height / 2, width / 2, CV_8UC3, cv::Scalar::all(200)));
        const unsigned char bomb[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                      0, 0, 0x4E, 0x20, 0, 0, 0x4E, 0x20, 8, 2, 0, 0, 0, 0, 0, 0, 0};
        std::ofstream(folder_ / "bomb.png", std::ios::binary).write(reinterpret_cast<const char*>(bomb), sizeof bomb);
        ::mkfifo(path("pipe").c_str(), 0600);
    }
    static void TearDownTestSuite() { fs::remove_all(folder_); }

    static std::string shot(int k) { return (folder_ / ("shot" + std::to_string(k) + ".png")).string(); }
    static std::string path(const std::string& name) { return (folder_ / name).string(); }

    static ToolRun run(const std::vector<std::string>& arguments) {
        const fs::path program = fs::path(KAVENDA_PROGRAM_DIR) / "CLIPORA" / "clipora";
        std::vector<std::string> all{program.string()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return ostrivane::testing::runTool(program, all, folder_);
    }

    static inline fs::path folder_;
    static inline cv::Mat truth_;
};

TEST_F(CliporaTool, CutsTheObjectOutWithTheMaskAsAlpha) {
    const ToolRun cut =
        run({"reserved", shot(1), shot(2), shot(3), shot(4), path("cut.png"), "5", "1", "ignored"});
    ASSERT_EQ(cut.exitCode, 0) << cut.err;
    EXPECT_EQ(cut.out, "20\n60\n70\n80\n90\n100\n");
    EXPECT_TRUE(cut.err.empty());

    const cv::Mat result = cv::imread(path("cut.png"), cv::IMREAD_UNCHANGED);
    ASSERT_EQ(result.type(), CV_8UC4);
    ASSERT_EQ(result.size(), truth_.size());
    cv::Mat channels[4];
    cv::split(result, channels);
    const cv::Mat object = channels[3] > 127, wanted = truth_ > 127;
    EXPECT_GT(cv::countNonZero(object & wanted), 0.9 * cv::countNonZero(object | wanted));
    // Background composites to white, the object keeps the shot's colours.
    const cv::Mat first = cv::imread(shot(1));
    EXPECT_EQ(result.at<cv::Vec4b>(20, 20), cv::Vec4b(255, 255, 255, 0));
    const cv::Vec3b inside = first.at<cv::Vec3b>(200, 300);
    EXPECT_EQ(result.at<cv::Vec4b>(200, 300), cv::Vec4b(inside[0], inside[1], inside[2], 255));
}

TEST_F(CliporaTool, EachRunWritesUnderItsOwnNameAndRemovesWhatDeadRunsLeft) {
    // A live run's file on the same output, held locked while it writes, and a dead run's leftover.
    const fs::path live = folder_ / ".shared.png.a1b2c3.tmp", dead = folder_ / ".shared.png.d4e5f6.tmp";
    std::ofstream(live) << "another run's picture";
    std::ofstream(dead) << "a killed run's picture";
    const int held = ::open(live.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const ToolRun cut = run({"r", shot(1), shot(2), shot(3), shot(4), path("shared.png"), "5", "1"});
    ::close(held);
    ASSERT_EQ(cut.exitCode, 0) << cut.err;
    EXPECT_EQ(cv::imread(path("shared.png"), cv::IMREAD_UNCHANGED).size(), truth_.size());
    std::ifstream kept(live);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "another run's picture");
    EXPECT_FALSE(fs::exists(dead));
    fs::remove(live);
}

TEST_F(CliporaTool, ShotsOfEveryFormatOverTheLimitAreRefusedBeforeTheyAreDecoded) {
    for (const tooltesting::PictureBomb& bomb : tooltesting::pictureBombs(20000, 20000)) {
        std::ofstream(folder_ / bomb.name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bomb.bytes.data()), static_cast<std::streamsize>(bomb.bytes.size()));
        const ToolRun refused = run({"r", path(bomb.name), shot(2), shot(3), shot(4), path("bomb-out.png"), "5", "1"});
        EXPECT_EQ(refused.err, "ERROR: ERR_PICTURE_TOO_LARGE | " + path(bomb.name) +
                                   ": 20000 x 20000 pixels, more than the limit of 200 megapixels\n");
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_LT(refused.peakKiB, 200 * 1024) << bomb.name;
    }
    EXPECT_FALSE(fs::exists(path("bomb-out.png")));
}

TEST_F(CliporaTool, TheErrorStreamCarriesOnlyTheToolsLines) {
    // A JPEG with stray bytes before its end and bytes after it, and a PNG whose text chunk is damaged:
    // both decode, with the codecs' warnings.
    std::vector<uchar> jpeg;
    cv::imencode(".jpg", cv::imread(shot(2)), jpeg);
    jpeg.insert(jpeg.end() - 2, {0x12, 0x34, 0x56});
    jpeg.insert(jpeg.end(), {0xFF, 0xDA, 'a', 'p', 'p', 'e', 'n', 'd', 'e', 'd'});
    std::ofstream(folder_ / "warned.jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    std::vector<uchar> png;
    cv::imencode(".png", cv::imread(shot(3)), png);
    const unsigned char text[] = {0, 0, 0, 4, 't', 'E', 'X', 't', 'a', 0, 'b', 'c', 1, 2, 3, 4};
    png.insert(png.begin() + 33, text, text + sizeof text);
    std::ofstream(folder_ / "warned.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    const ToolRun cut =
        run({"r", shot(1), path("warned.jpg"), path("warned.png"), shot(4), path("warned-out.png"), "5", "1"});
    EXPECT_EQ(cut.exitCode, 0);
    EXPECT_EQ(cut.err, "");
    const ToolRun broken = run({"r", shot(1), path("broken.png"), shot(3), shot(4), path("broken-out.png"), "5", "1"});
    EXPECT_EQ(broken.err, "ERROR: ERR_OPEN_CV | " + path("broken.png") + ": not a picture that can be read\n");
}

TEST_F(CliporaTool, UnderATightMemoryLimitARunEndsWithOneMemoryLineOrSucceeds) {
    const std::string program = (fs::path(KAVENDA_PROGRAM_DIR) / "CLIPORA" / "clipora").string();
    for (int megabytes = 60; megabytes <= 420; megabytes += 30) {
        SCOPED_TRACE(megabytes);
        // The image library's thread pool, the codecs and the pictures each fail somewhere in here.
        const ToolRun limited = ostrivane::testing::runTool(
            "/bin/sh",
            {"/bin/sh", "-c", "ulimit -v " + std::to_string(megabytes * 1024) + " && exec \"$0\" \"$@\"", program, "r",
             shot(1), shot(2), shot(3), shot(4), path("limited.png"), "5", "1"},
            folder_);
        if (limited.exitCode == 0) {
            EXPECT_EQ(limited.err, "");
            continue;
        }
        EXPECT_EQ(limited.exitCode, 15) << limited.err;
        EXPECT_EQ(limited.err.rfind("ERROR: ERR_OUT_OF_MEMORY | ", 0), 0u) << limited.err;
        EXPECT_EQ(std::count(limited.err.begin(), limited.err.end(), '\n'), 1) << limited.err;
    }
}

TEST_F(CliporaTool, PositionOneIsReservedAndNeverRead) {
    // The capture program's contract: position 1 carries nothing, the shots start at position 2.
    const ToolRun a = run({"/no/such/file.png", shot(1), shot(2), shot(3), shot(4), path("a.png"), "5", "1"});
    const ToolRun b = run({"", shot(1), shot(2), shot(3), shot(4), path("b.png"), "5", "1"});
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    EXPECT_EQ(cv::norm(cv::imread(path("a.png"), cv::IMREAD_UNCHANGED),
                       cv::imread(path("b.png"), cv::IMREAD_UNCHANGED), cv::NORM_INF),
              0.0);
}

TEST_F(CliporaTool, BackslashesSeparateFoldersToo) {
    auto windows = [](std::string path) {
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    };
    const ToolRun cut = run({"r", windows(shot(1)), windows(shot(2)), windows(shot(3)), windows(shot(4)),
                             windows(path("backslashed.png")), "5", "1"});
    ASSERT_EQ(cut.exitCode, 0) << cut.err;
    EXPECT_TRUE(fs::exists(path("backslashed.png")));
}

TEST_F(CliporaTool, FailuresGiveTheirLineAndExitCode) {
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string errorStart; // empty: no error line at all
    };
    const std::string out = path("failed.png");
    for (const Case& c : std::vector<Case>{
             {{"r", shot(1), shot(2), shot(3), shot(4), out, "5"}, 1, ""},
             {{"r", shot(1), shot(2), path("missing3.png"), path("missing4.png"), out, "5", "1"},
              1,
              "ERROR: ERR_NO_SUCH_FILE | " + path("missing3.png") + "\n"},
             {{"r", shot(1), shot(2), folder_.string(), shot(4), out, "5", "1"},
              1,
              "ERROR: ERR_NO_SUCH_FILE | " + folder_.string() + ": not a regular file\n"},
             // Read until memory runs out, or waited on for ever.
             {{"r", "/dev/zero", shot(2), shot(3), shot(4), out, "5", "1"},
              1,
              "ERROR: ERR_NO_SUCH_FILE | /dev/zero: not a regular file\n"},
             {{"r", shot(1), path("pipe"), shot(3), shot(4), out, "5", "1"},
              1,
              "ERROR: ERR_NO_SUCH_FILE | " + path("pipe") + ": not a regular file\n"},
             // Numbers the tool cannot use.
             {{"r", shot(1), shot(2), shot(3), shot(4), out, "wide", "1"}, 1,
              "ERROR: ERR_INVALID_INPUT_DOUBLE_ARGV | margin wide\n"},
             {{"r", shot(1), shot(2), shot(3), shot(4), out, "nan", "1"}, 1,
              "ERROR: ERR_INVALID_INPUT_DOUBLE_ARGV | margin nan\n"},
             {{"r", shot(1), shot(2), shot(3), shot(4), out, "5", "1e999"}, 1,
              "ERROR: ERR_DOUBLE_ARGV_OUT_OF_RANGE | edge softness 1e999\n"},
             {{"r", shot(1), shot(2), shot(3), shot(4), out, "5", "100.5"}, 1,
              "ERROR: ERR_DOUBLE_ARGV_OUT_OF_RANGE | edge softness 100.5: more than 100\n"},
             {{"r", shot(1), shot(2), shot(3), shot(4), out, "5", "inf"}, 1,
              "ERROR: ERR_DOUBLE_ARGV_OUT_OF_RANGE | edge softness inf: more than 100\n"},
             {{"r", shot(1), shot(2), shot(3), shot(4), out, "50", "1"}, 1,
              "ERROR: ERR_DOUBLE_ARGV_OUT_OF_RANGE | margin 50: nothing of the 600 x 400 shot is left inside the "
              "margins\n"},
             {{"r", shot(1), path("broken.png"), shot(3), shot(4), out, "5", "1"},
              1,
              "ERROR: ERR_OPEN_CV | " + path("broken.png") + ": not a picture that can be read\n"},
             {{"r", shot(1), shot(2), shot(3), path("half.jpg"), out, "5", "1"},
              1,
              "ERROR: ERR_PICTURE_TRUNCATED | " + path("half.jpg") + "\n"},
             {{"r", shot(1), path("bomb.png"), shot(3), shot(4), out, "5", "1"},
              1,
              "ERROR: ERR_PICTURE_TOO_LARGE | " + path("bomb.png") +
                  ": 20000 x 20000 pixels, more than the limit of 200 megapixels\n"},
             {{"r", shot(1), shot(2), path("small.png"), shot(4), out, "5", "1"},
              1,
              "ERROR: ERR_SHOT_SIZE_DIFFERS | " + path("small.png") + ": 300 x 200, shot 1 is 600 x 400\n"},
             {{"r", shot(1), shot(2), shot(3), shot(4), path("failed.xyz"), "5", "1"},
              1,
              "ERROR: ERR_NOT_IMAGE_SAVED | " + path("failed.xyz") + "\n"},
             {{"r", shot(1), shot(2), shot(3), shot(4), path("no-folder/failed.png"), "5", "1"},
              1,
              "ERROR: ERR_NOT_IMAGE_SAVED | " + path("no-folder/failed.png") + "\n"},
         }) {
        const ToolRun failed = run(c.arguments);
        EXPECT_EQ(failed.exitCode, c.exitCode) << failed.err;
        if (c.errorStart.empty())
            EXPECT_TRUE(failed.err.empty()) << failed.err;
        else
            EXPECT_EQ(failed.err.rfind(c.errorStart, 0), 0u) << failed.err;
        EXPECT_EQ(std::count(failed.err.begin(), failed.err.end(), '\n'), c.errorStart.empty() ? 0 : 1)
            << failed.err;
        EXPECT_FALSE(fs::exists(out));
        EXPECT_FALSE(fs::exists(path("failed.xyz")));
    }
    for (const auto& entry : fs::directory_iterator(folder_))
        EXPECT_NE(entry.path().filename().string().rfind(".", 0), 0u) << entry.path();
}

} // namespace
