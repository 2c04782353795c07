// The built clipora program on a generated scene: console lines, exit codes and the written picture.
#include "testing/focus_series.hpp"
#include "testing/tool_process.hpp"

#include <gtest/gtest.h>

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

TEST_F(CliporaTool, EachRunWritesUnderItsOwnTemporaryName) {
    // What another run on the same output is writing: never touched by this one.
    const fs::path other = folder_ / ".shared.png.partial";
    std::ofstream(other) << "another run's picture";
    const ToolRun cut = run({"r", shot(1), shot(2), shot(3), shot(4), path("shared.png"), "5", "1"});
    ASSERT_EQ(cut.exitCode, 0) << cut.err;
    EXPECT_EQ(cv::imread(path("shared.png"), cv::IMREAD_UNCHANGED).size(), truth_.size());
    std::ifstream kept(other);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "another run's picture");
    fs::remove(other);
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
              "ERROR: ERR_NO_SUCH_FILE | " + folder_.string() + "\n"},
             {{"r", shot(1), path("broken.png"), shot(3), shot(4), out, "5", "1"},
              1,
              "ERROR: ERR_OPEN_CV | "},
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
    // Numbers that do not parse end the run without an error line.
    const ToolRun unparsable = run({"r", shot(1), shot(2), shot(3), shot(4), out, "wide", "1"});
    EXPECT_NE(unparsable.exitCode, 0);
    EXPECT_EQ(unparsable.err.find("ERROR: "), std::string::npos);
    for (const auto& entry : fs::directory_iterator(folder_))
        EXPECT_EQ(entry.path().filename().string().find(".partial"), std::string::npos) << entry.path();
}

} // namespace
