// The built Ostrivane program on generated focus series: console lines, exit codes, files and log.
#include "testing/focus_series.hpp"
#include "testing/tool_process.hpp"

#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using ostrivane::testing::FocusSeries;
using ostrivane::testing::FocusSeriesOptions;
using ostrivane::testing::ToolRun;

std::vector<std::string> logMessages(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> messages;
    for (std::string line; std::getline(in, line);)
        messages.push_back(line.substr(line.find(" : ") + 3));
    return messages;
}

bool contains(const std::vector<std::string>& lines, const std::string& wanted) {
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

class OstrivaneTool : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = ostrivane::testing::makeTempFolder("ostrivane-tool");
        fs::create_directories(root_ / "series" / "sub");
        FocusSeriesOptions options;
        options.seed = 4;
        series_ = new FocusSeries(ostrivane::testing::makeFocusSeries(options));
        for (std::size_t k = 0; k < series_->frames.size(); ++k)
            cv::imwrite((root_ / "series" / ("frame" + std::to_string(k) + ".png")).string(),
                        series_->frames[k]);
        cv::imwrite((root_ / "series" / "sub" / "frame1.png").string(), series_->frames[1]);
        cv::Mat small;
        cv::resize(series_->frames[1], small, cv::Size(240, 160));
        cv::imwrite((root_ / "series" / "small.png").string(), small);
        // A JPEG cut in half and a PNG header that declares 20000 x 20000 pixels.
        std::vector<uchar> jpeg;
        cv::imencode(".jpg", series_->frames[1], jpeg);
        std::ofstream(root_ / "series" / "half.jpg", std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size() / 2));
        const unsigned char bomb[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                      0, 0, 0x4E, 0x20, 0, 0, 0x4E, 0x20, 8, 2, 0, 0, 0, 0, 0, 0, 0};
        std::ofstream(root_ / "series" / "bomb.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(bomb), sizeof bomb);
    }
    static void TearDownTestSuite() {
        delete series_;
        fs::remove_all(root_);
    }

    void SetUp() override {
        folder_ = ostrivane::testing::makeTempFolder("ostrivane-run");
        fs::create_directories(folder_ / "bin");
        fs::create_directories(folder_ / "work");
        program_ = folder_ / "bin" / "Ostrivane";
        fs::copy_file(fs::path(KAVENDA_PROGRAM_DIR) / "Ostrivane" / "Ostrivane", program_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    static std::string frame(int k) {
        return (root_ / "series" / ("frame" + std::to_string(k) + ".png")).string();
    }
    std::string output(const std::string& name) const { return (folder_ / "work" / name).string(); }

    ToolRun run(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), program_.string());
        return ostrivane::testing::runTool(
            program_, arguments, folder_ / "work",
            {{"OSTRIVANE_READ_RETRIES", "2"}, {"OSTRIVANE_READ_PAUSE_MS", "1"}});
    }

    static inline fs::path root_;
    static inline FocusSeries* series_ = nullptr;
    fs::path folder_, program_;
};

TEST_F(OstrivaneTool, VersionQueryAnswersBeforeAnythingElse) {
    const ToolRun version = run({"a", "b", "c", "d", "e", "-v"});
    EXPECT_EQ(version.exitCode, 0);
    const std::vector<std::string> lines = version.outLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("Version number is '2.1 alpha #", 0), 0u) << lines[0];
    EXPECT_EQ(lines[0].size(), std::string("Version number is '2.1 alpha #").size() + 40 + 2);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 2), " '");
    EXPECT_EQ(lines[1].rfind("CompilationTime: '", 0), 0u);
    EXPECT_NE(lines[1].find('@'), std::string::npos);
    EXPECT_FALSE(fs::exists(folder_ / "work" / "log_file.txt"));

    const ToolRun upper = run({"-V"});
    EXPECT_EQ(upper.exitCode, 1);
    EXPECT_TRUE(upper.out.empty());
}

TEST_F(OstrivaneTool, FewerThanSixArgumentsEndSilently) {
    const ToolRun tooFew = run({"reserved", "-p", frame(0), "-o"});
    EXPECT_EQ(tooFew.exitCode, 1);
    EXPECT_TRUE(tooFew.out.empty());
    EXPECT_TRUE(tooFew.err.empty());
    EXPECT_FALSE(fs::exists(folder_ / "work" / "log_file.txt"));
    EXPECT_FALSE(fs::exists(folder_ / "bin" / "log_file.txt"));
}

TEST_F(OstrivaneTool, StacksASeriesWithAHelperList) {
    std::vector<std::string> arguments{"reserved", "-p"};
    for (int k = 0; k < 6; ++k)
        arguments.push_back(frame(k));
    for (const std::string& more :
         {std::string("-o"), output("stacked.png"), std::string("-p1"), frame(1), frame(4), std::string("-n"),
          std::string("2"), std::string("5"), std::string("-o1"), output("helper.png"), std::string("-o3"),
          output("never.png")})
        arguments.push_back(more);
    const ToolRun stacked = run(arguments);
    ASSERT_EQ(stacked.exitCode, 0) << stacked.err;
    EXPECT_TRUE(stacked.err.empty());

    // 0, one line after the reference, seven levels for each further picture, one after the rebuild.
    const std::vector<std::string> lines = stacked.outLines();
    ASSERT_EQ(lines.size(), 1u + 1u + 5u * 7u + 1u + 1u);
    EXPECT_EQ(lines.front(), "0");
    EXPECT_EQ(lines[lines.size() - 2], "61");
    EXPECT_EQ(lines.back(), "100");
    for (std::size_t k = 1; k < lines.size(); ++k)
        EXPECT_LE(std::stoi(lines[k - 1]), std::stoi(lines[k]));

    const cv::Mat result = cv::imread(output("stacked.png"));
    ASSERT_EQ(result.size(), series_->truth.size());
    const cv::Rect inner(16, 16, result.cols - 32, result.rows - 32);
    double bestFrame = 0.0;
    for (const cv::Mat& frameMat : series_->frames)
        bestFrame = std::max(bestFrame, ostrivane::testing::psnr(frameMat, series_->truth, inner));
    EXPECT_GT(ostrivane::testing::psnr(result, series_->truth, inner), bestFrame + 5.0);

    EXPECT_EQ(cv::imread(output("helper.png")).size(), result.size());
    EXPECT_FALSE(fs::exists(output("never.png"))); // after the missing "-o2"

    const std::vector<std::string> early = logMessages(folder_ / "work" / "log_file.txt");
    ASSERT_EQ(early.size(), 3u);
    EXPECT_EQ(early[0].rfind(program_.string() + " reserved -p ", 0), 0u);
    EXPECT_EQ(early[0].back(), ' ');
    EXPECT_EQ(early[1], "Starting 1");
    EXPECT_EQ(early[2], "Starting 1paf");
    const std::vector<std::string> late = logMessages(folder_ / "bin" / "log_file.txt");
    ASSERT_FALSE(late.empty());
    EXPECT_EQ(late.front(), "Starting 1hd");
    EXPECT_EQ(late.back(), "succes");
    for (const char* message : {"after init", "al 1", "al 2", "n 0"})
        EXPECT_TRUE(contains(late, message)) << message;
    EXPECT_EQ(std::count(late.begin(), late.end(), "new"), static_cast<long>(arguments.size()) + 1);
}

// Four frames far apart in focus: the features cannot measure the middle steps.
TEST_F(OstrivaneTool, SparseSeriesAreAlignedAndAFrameThatCannotBeIsLeftOut) {
    FocusSeriesOptions options;
    options.size = cv::Size(1200, 800);
    options.frames = 4;
    options.maxBlurSigma = 20.0;
    options.maxStepShift = 2.0;
    options.seed = 3;
    const FocusSeries sparse = ostrivane::testing::makeFocusSeries(options);
    std::vector<std::string> frames;
    for (std::size_t k = 0; k < sparse.frames.size(); ++k) {
        frames.push_back(output("sparse" + std::to_string(k) + ".png"));
        cv::imwrite(frames.back(), sparse.frames[k]);
    }
    const cv::Rect inner(16, 16, options.size.width - 32, options.size.height - 32);
    auto sharpestFrame = [&](const std::vector<std::size_t>& among) {
        double best = 0.0;
        for (const std::size_t k : among)
            best = std::max(best, ostrivane::testing::psnr(sparse.frames[k], sparse.truth, inner));
        return best;
    };
    auto stack = [&](const std::vector<std::string>& pictures) {
        std::vector<std::string> arguments{"reserved", "-p"};
        arguments.insert(arguments.end(), pictures.begin(), pictures.end());
        arguments.insert(arguments.end(), {"-o", output("stacked.png")});
        return run(arguments);
    };

    const ToolRun aligned = stack(frames);
    ASSERT_EQ(aligned.exitCode, 0) << aligned.err;
    EXPECT_EQ(aligned.out.find("WARNING"), std::string::npos) << aligned.out;
    const double alignedPsnr =
        ostrivane::testing::psnr(cv::imread(output("stacked.png")), sparse.truth, inner);
    EXPECT_GT(alignedPsnr, sharpestFrame({0, 1, 2, 3}) + 2.0);

    // A frame of nothing in common with the rest (a grey card) is left out with a warning; the frame
    // after it is aligned to the one before it.
    const std::string card = output("card.png");
    cv::imwrite(card, cv::Mat(options.size, CV_8UC3, cv::Scalar(110, 120, 130)));
    const ToolRun leftOut = stack({frames[0], frames[1], card, frames[3]});
    ASSERT_EQ(leftOut.exitCode, 0) << leftOut.err;
    EXPECT_TRUE(leftOut.err.empty());
    const std::string warning =
        "WARNING: card.png has too little in common with the pictures before it to be aligned; it is left out "
        "of the stack";
    const std::vector<std::string> lines = leftOut.outLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), warning), 1) << leftOut.out;
    // The progress lines are those of a run that fused every frame.
    std::vector<std::string> progress = lines;
    progress.erase(std::remove(progress.begin(), progress.end(), warning), progress.end());
    EXPECT_EQ(progress, aligned.outLines());
    EXPECT_TRUE(contains(logMessages(folder_ / "bin" / "log_file.txt"), warning));
    EXPECT_GT(ostrivane::testing::psnr(cv::imread(output("stacked.png")), sparse.truth, inner),
              sharpestFrame({0, 1, 3}) + 1.0);
}

TEST_F(OstrivaneTool, RelativePathsFollowTheLastPictureTouched) {
    const ToolRun relative = run({"reserved", "-p", frame(0), "sub/frame1.png", "-o", "./out.png"});
    ASSERT_EQ(relative.exitCode, 0) << relative.err;
    EXPECT_TRUE(fs::exists(root_ / "series" / "sub" / "out.png"));
    fs::remove(root_ / "series" / "sub" / "out.png");
}

TEST_F(OstrivaneTool, BadInputGivesOneErrorLineAndNoOutput) {
    struct Case {
        std::vector<std::string> arguments;
        std::string errorLine;
    };
    const std::string missing = (root_ / "series" / "missing.png").string();
    const std::string small = (root_ / "series" / "small.png").string();
    for (const Case& c : std::vector<Case>{
             {{"r", "-p", frame(0), missing, "-o", output("out.png")},
              "ERROR: ERR_FILE_DOES_NOT_EXIST | missing.png"},
             {{"r", "-p", frame(0), small, "-o", output("out.png")},
              "ERROR: ERR_SHOT_SIZE_DIFFERS | small.png: 240 x 160 pixels, the first picture is 900 x 600"},
             {{"r", "-p", frame(0), (root_ / "series" / "half.jpg").string(), "-o", output("out.png")},
              "ERROR: ERR_PICTURE_TRUNCATED | half.jpg"},
             {{"r", "-p", (root_ / "series" / "bomb.png").string(), frame(1), "-o", output("out.png")},
              "ERROR: ERR_PICTURE_TOO_LARGE | bomb.png: 20000 x 20000 pixels, more than the limit of 200 megapixels"},
             // Pictures are read side by side; the first failure in list order is the one reported.
             {{"r", "-p", frame(0), frame(1), (root_ / "series" / "half.jpg").string(),
               (root_ / "series" / "bomb.png").string(), "-o", output("out.png")},
              "ERROR: ERR_PICTURE_TRUNCATED | half.jpg"},
             {{"r", "-p", frame(0), missing, "/no-such-folder/frame.png", "-o", output("out.png")},
              "ERROR: ERR_FILE_DOES_NOT_EXIST | missing.png"},
             {{"r", "-p", frame(0), frame(1), "/no-such-folder/frame.png", missing, "-o", output("out.png")},
              "ERROR: ERR_INVALID_DIRECTORY | /no-such-folder/"},
             {{"r", "-p", frame(0), frame(1), "-o", output("out.xyz")},
              "ERROR: ERR_NOT_IMAGE_SAVED | out.xyz"},
             {{"r", "-p", frame(0), frame(1), "-o", "out.png"}, "ERROR: ERR_INVALID_DIRECTORY | "},
             {{"r", "-p", frame(0), frame(1), "-p2", frame(2)}, "ERROR: ERR_INVALID_DIRECTORY | "},
         }) {
        const ToolRun failed = run(c.arguments);
        EXPECT_EQ(failed.exitCode, 1) << c.errorLine;
        EXPECT_EQ(failed.err, c.errorLine + "\n");
        EXPECT_FALSE(fs::exists(output("out.png"))) << c.errorLine;
        EXPECT_TRUE(contains(logMessages(folder_ / "bin" / "log_file.txt"), c.errorLine)) << c.errorLine;
        EXPECT_FALSE(failed.out.find("100") != std::string::npos) << c.errorLine;
        for (const auto& entry : fs::directory_iterator(folder_ / "work"))
            EXPECT_EQ(entry.path().filename(), "log_file.txt") << "left behind: " << entry.path();
        fs::remove(folder_ / "bin" / "log_file.txt");
    }
}

TEST_F(OstrivaneTool, AWrongHelperListFailsAfterTheMainResult) {
    const std::string small = (root_ / "series" / "small.png").string();
    for (const auto& [helpers, errorLine] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{frame(1)}, "ERROR: ERR_WRONG_NUMBER_OF_HELPERS | \n"},
             {{frame(1), small},
              "ERROR: ERR_SHOT_SIZE_DIFFERS | small.png: 240 x 160 pixels, the first picture is 900 x 600\n"}}) {
        std::vector<std::string> arguments{"r", "-p", frame(0), frame(1), frame(2), "-o", output("out.png"), "-p1"};
        arguments.insert(arguments.end(), helpers.begin(), helpers.end());
        arguments.insert(arguments.end(), {"-n", "1", "2", "-o1", output("helper.png")});
        const ToolRun failed = run(arguments);
        EXPECT_EQ(failed.exitCode, 1);
        EXPECT_EQ(failed.err, errorLine);
        EXPECT_TRUE(fs::exists(output("out.png")));
        EXPECT_FALSE(fs::exists(output("helper.png")));
        fs::remove(output("out.png"));
    }
}

TEST_F(OstrivaneTool, ConditionsOutsideTheContractEndNonZeroWithoutAnErrorLine) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"r", "-p", frame(0), "-n", "abc", "-o", output("out.png")},
          std::vector<std::string>{"r", "-o", output("out.png"), "x", "y"},
          std::vector<std::string>{"r", "-p", frame(0), frame(1), "-o", output("out.png"), "-p1", frame(0),
                                   frame(1), "-n", "1", "9", "-o1", output("helper.png")}}) {
        const ToolRun failed = run(arguments);
        EXPECT_NE(failed.exitCode, 0);
        EXPECT_EQ(failed.err.find("ERROR: "), std::string::npos) << failed.err;
        EXPECT_FALSE(failed.err.empty());
        EXPECT_FALSE(fs::exists(output("helper.png")));
    }
}

} // namespace
