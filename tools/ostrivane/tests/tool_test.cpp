// The built Ostrivane program on generated focus series: console lines, exit codes, files and log.
#include "common/testing/picture_bombs.hpp"
#include "testing/focus_series.hpp"
#include "testing/tool_process.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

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
        // Bytes that are no picture, and a pipe no one writes to.
        cv::Mat noise(1, 5000, CV_8UC1);
        cv::randu(noise, 0, 256);
        std::ofstream(root_ / "series" / "noise.jpg", std::ios::binary)
            .write(reinterpret_cast<const char*>(noise.data), static_cast<std::streamsize>(noise.total()));
        ::mkfifo((root_ / "series" / "pipe.png").c_str(), 0600);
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

    // Pictures that stay missing are given up after two more reads, unless the environment says else.
    ToolRun
    run(std::vector<std::string> arguments,
        std::vector<std::pair<std::string, std::string>> environment = {{"OSTRIVANE_READ_RETRIES", "2"},
                                                                        {"OSTRIVANE_READ_PAUSE_MS", "1"}},
        const ostrivane::testing::ToolLimits& limits = {}) const {
        arguments.insert(arguments.begin(), program_.string());
        return ostrivane::testing::runTool(program_, arguments, folder_ / "work", environment, limits);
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

    // One log, in the program's folder; none in the caller's working folder.
    EXPECT_FALSE(fs::exists(folder_ / "work" / "log_file.txt"));
    const std::vector<std::string> log = logMessages(folder_ / "bin" / "log_file.txt");
    ASSERT_GT(log.size(), 4u);
    EXPECT_EQ(log[0].rfind(program_.string() + " reserved -p ", 0), 0u);
    EXPECT_EQ(log[0].back(), ' ');
    EXPECT_EQ(log[1], "Starting 1");
    EXPECT_EQ(log[2], "Starting 1paf");
    EXPECT_EQ(log[3], "Starting 1hd");
    EXPECT_EQ(log.back(), "succes");
    for (const char* message : {"after init", "al 1", "al 2", "n 0"})
        EXPECT_TRUE(contains(log, message)) << message;
    EXPECT_EQ(std::count(log.begin(), log.end(), "new"), static_cast<long>(arguments.size()) + 1);
}

TEST_F(OstrivaneTool, ALogGrownLargeKeepsItsNewestLines) {
    const fs::path logFile = folder_ / "bin" / "log_file.txt";
    {
        std::ofstream old(logFile);
        for (int line = 0; line < 60000; ++line)
            old << "01-01-2020 10-00-00 : old line " << line << "\n"; // about 2 MB
    }
    ASSERT_EQ(run({"reserved", "-p", frame(0), frame(1), "-o", output("out.png")}).exitCode, 0);
    EXPECT_LT(fs::file_size(logFile), 600000u);
    const std::vector<std::string> log = logMessages(logFile);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().rfind("old line ", 0), 0u); // whole lines only
    EXPECT_TRUE(contains(log, "old line 59999"));
    EXPECT_FALSE(contains(log, "old line 0"));
    EXPECT_EQ(log.back(), "succes");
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
    const std::string warning = "WARNING: card.png has too little in common with the pictures before it to "
                                "be aligned; it is left out "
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

// A series whose first frames are wholly out of focus: the sharp frames are placed among themselves
// from the first one the rest align to, the blurred ones that nothing aligns to are left out.
TEST_F(OstrivaneTool, BlurredFirstFramesLeaveTheSharpOnesStacked) {
    FocusSeriesOptions options;
    options.frames = 4;
    options.maxStepShift = 0.0; // breathing alone, regular: the first sharp frame's step estimated well
    options.seed = 5;
    const FocusSeries series = ostrivane::testing::makeFocusSeries(options);
    const cv::Rect inner(16, 16, options.size.width - 32, options.size.height - 32);
    struct Case {
        std::vector<double> blurs;        // of the first frames; 0: nothing left but the mean colour
        std::vector<std::string> leftOut; // frame names warned about
    };
    for (const Case& c : {Case{{25.0}, {}}, Case{{25.0, 0.0}, {"blurred1.png"}}}) {
        SCOPED_TRACE(c.blurs.size());
        std::vector<std::string> arguments{"reserved", "-p"};
        double sharpest = 0.0;
        for (std::size_t k = 0; k < series.frames.size(); ++k) {
            cv::Mat frame = series.frames[k].clone();
            const bool blurred = k < c.blurs.size();
            if (!blurred)
                sharpest = std::max(sharpest, ostrivane::testing::psnr(frame, series.truth, inner));
            else if (c.blurs[k] > 0.0)
                cv::GaussianBlur(frame, frame, cv::Size(), c.blurs[k]);
            else
                frame.setTo(cv::mean(frame));
            arguments.push_back(output((blurred ? "blurred" : "sharp") + std::to_string(k) + ".png"));
            cv::imwrite(arguments.back(), frame);
        }
        arguments.insert(arguments.end(), {"-o", output("stacked.png")});
        const ToolRun stacked = run(arguments);
        ASSERT_EQ(stacked.exitCode, 0) << stacked.err;
        std::vector<std::string> warnings;
        for (const std::string& line : stacked.outLines())
            if (line.rfind("WARNING: ", 0) == 0)
                warnings.push_back(line.substr(9, line.find(' ', 9) - 9));
        EXPECT_EQ(warnings, c.leftOut) << stacked.out;
        EXPECT_GT(ostrivane::testing::psnr(cv::imread(output("stacked.png")), series.truth, inner), sharpest)
            << stacked.out;
    }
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
              "ERROR: ERR_PICTURE_TOO_LARGE | bomb.png: 20000 x 20000 pixels, more than the limit of 200 "
              "megapixels"},
             // Pictures are read side by side; the first failure in list order is the one reported.
             {{"r", "-p", frame(0), frame(1), (root_ / "series" / "half.jpg").string(),
               (root_ / "series" / "bomb.png").string(), "-o", output("out.png")},
              "ERROR: ERR_PICTURE_TRUNCATED | half.jpg"},
             {{"r", "-p", frame(0), missing, "/no-such-folder/frame.png", "-o", output("out.png")},
              "ERROR: ERR_FILE_DOES_NOT_EXIST | missing.png"},
             {{"r", "-p", frame(0), (root_ / "series" / "noise.jpg").string(), "-o", output("out.png")},
              "ERROR: ERR_PICTURE_UNREADABLE | noise.jpg: not a picture that can be read"},
             {{"r", "-p", frame(0), "/dev/zero", "-o", output("out.png")},
              "ERROR: ERR_PICTURE_UNREADABLE | zero: not a regular file"},
             {{"r", "-p", (root_ / "series" / "pipe.png").string(), frame(1), "-o", output("out.png")},
              "ERROR: ERR_PICTURE_UNREADABLE | pipe.png: not a regular file"},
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

TEST_F(OstrivaneTool, CameraJpegsAreReadAtOnceAndQuietly) {
    // Bytes a camera appends after the picture, and bytes before a marker that the decoder warns of.
    std::vector<uchar> jpeg;
    cv::imencode(".jpg", series_->frames[1], jpeg);
    ASSERT_EQ(jpeg[jpeg.size() - 2], 0xFF);
    std::vector<uchar> trailing = jpeg;
    for (const uchar byte : {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x12, 0xFF, 0x00})
        trailing.push_back(byte);
    std::vector<uchar> extraneous = jpeg;
    extraneous.insert(extraneous.end() - 2, {0x12, 0x34, 0x56});
    for (const auto& [name, bytes] :
         {std::pair{"trailing.jpg", trailing}, std::pair{"extraneous.jpg", extraneous}}) {
        std::ofstream(output(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // The read retries as the capture program runs the tool: a refusal would cost them all.
        const ToolRun stacked = run({"reserved", "-p", frame(0), output(name), "-o", output("out.png")}, {});
        EXPECT_EQ(stacked.exitCode, 0) << name << ": " << stacked.err;
        EXPECT_EQ(stacked.err, "") << name;
        EXPECT_LT(stacked.wallSeconds, 5.0) << name;
    }
}

TEST_F(OstrivaneTool, PicturesOverTheSizeLimitAreRefusedBeforeTheyAreDecoded) {
    fs::create_directories(folder_ / "bombs");
    for (const tooltesting::PictureBomb& bomb : tooltesting::pictureBombs(20000, 20000)) {
        const fs::path path = folder_ / "bombs" / bomb.name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bomb.bytes.data()),
                   static_cast<std::streamsize>(bomb.bytes.size()));
        const ToolRun refused = run({"r", "-p", frame(0), path.string(), "-o", output("out.png")});
        EXPECT_EQ(refused.exitCode, 1) << bomb.name;
        EXPECT_EQ(refused.err, "ERROR: ERR_PICTURE_TOO_LARGE | " + bomb.name +
                                   ": 20000 x 20000 pixels, more than the limit of 200 megapixels\n");
        EXPECT_LT(refused.peakKiB, 200 * 1024) << bomb.name;
    }
    // A limit of no whole megapixels is told in pixels.
    const ToolRun small = run({"r", "-p", frame(0), frame(1), "-o", output("out.png")},
                              {{"KAVENDA_MAX_DECODED_PIXELS", "100000"}});
    EXPECT_EQ(small.err,
              "ERROR: ERR_PICTURE_TOO_LARGE | frame0.png: 900 x 600 pixels, more than the limit of "
              "100000 pixels\n");
}

TEST_F(OstrivaneTool, UnderATightMemoryLimitARunEndsWithItsMemoryLine) {
    // From too little to start any thread up to enough for the whole run: each run either stacks or
    // ends with the memory error line, never with an abort.
    int stacked = 0, refused = 0;
    for (unsigned long long megabytes = 100; megabytes <= 700; megabytes += 40) {
        ostrivane::testing::ToolLimits limits;
        limits.addressBytes = megabytes << 20;
        const ToolRun limited =
            run({"r", "-p", frame(0), frame(1), frame(2), "-o", output("out.png")},
                {{"OSTRIVANE_READ_RETRIES", "2"}, {"OSTRIVANE_READ_PAUSE_MS", "1"}}, limits);
        if (limited.exitCode == 0) {
            ++stacked;
            EXPECT_EQ(limited.outLines().back(), "100") << megabytes << " MB";
        } else {
            ++refused;
            EXPECT_EQ(limited.exitCode, 1) << megabytes << " MB: " << limited.err;
            EXPECT_EQ(limited.err, "ERROR: ERR_MEMORY_ERROR_AL | \n") << megabytes << " MB";
        }
    }
    EXPECT_GT(stacked, 0);
    EXPECT_GT(refused, 0);
}

TEST_F(OstrivaneTool, AWrongHelperListFailsAfterTheMainResult) {
    const std::string small = (root_ / "series" / "small.png").string();
    for (const auto& [helpers, errorLine] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{frame(1)}, "ERROR: ERR_WRONG_NUMBER_OF_HELPERS | \n"},
             {{frame(1), small},
              "ERROR: ERR_SHOT_SIZE_DIFFERS | small.png: 240 x 160 pixels, the first picture is 900 x "
              "600\n"}}) {
        std::vector<std::string> arguments{"r",      "-p", frame(0),          frame(1),
                                           frame(2), "-o", output("out.png"), "-p1"};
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
