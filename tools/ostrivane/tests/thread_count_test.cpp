// A whole run gives the same pictures and progress lines on one thread as on many.
#include "ostrivane/entry.hpp"
#include "ostrivane/library_threads.hpp"
#include "testing/focus_series.hpp"
#include "testing/tool_process.hpp"

#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>

#include <filesystem>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A series run on 1 and on 8 threads: the same pictures, progress lines and warnings.
void expectTheSameOnOneAndManyThreads(const ostrivane::testing::FocusSeriesOptions& options, bool withCard) {
    const fs::path folder = ostrivane::testing::makeTempFolder("ostrivane-threads");
    const ostrivane::testing::FocusSeries series = ostrivane::testing::makeFocusSeries(options);
    std::vector<std::string> arguments{(folder / "Ostrivane").string(), "reserved", "-p"};
    for (std::size_t k = 0; k < series.frames.size(); ++k) {
        arguments.push_back((folder / ("frame" + std::to_string(k) + ".png")).string());
        // A grey card in the middle is left out of the stack.
        cv::imwrite(arguments.back(), withCard && k == 2
                                          ? cv::Mat(options.size, CV_8UC3, cv::Scalar(100, 110, 120))
                                          : series.frames[k]);
    }
    arguments.insert(arguments.end(), {"-o", "", "-p1", arguments[3], arguments[5], "-n", "1", "3", "-o1", ""});

    struct Outcome {
        std::string lines;
        cv::Mat result, helper;
    };
    auto runWith = [&](int threads) {
        cv::setNumThreads(threads);
        const std::string tag = std::to_string(threads);
        std::vector<std::string> run = arguments;
        run[run.size() - 9] = (folder / ("result" + tag + ".png")).string();
        run.back() = (folder / ("helper" + tag + ".png")).string();
        std::ostringstream out, err;
        EXPECT_EQ(ostrivane::runOstrivane(run, folder.string() + "/", out, err), 0) << err.str();
        return Outcome{out.str(), cv::imread(run[run.size() - 9], cv::IMREAD_UNCHANGED),
                       cv::imread(run.back(), cv::IMREAD_UNCHANGED)};
    };
    const Outcome one = runWith(1), many = runWith(8);
    cv::setNumThreads(-1);
    ASSERT_FALSE(one.result.empty());
    ASSERT_FALSE(one.helper.empty());
    EXPECT_EQ(one.lines.find("WARNING") != std::string::npos, withCard);
    EXPECT_EQ(one.lines, many.lines);
    EXPECT_EQ(cv::norm(one.result, many.result, cv::NORM_INF), 0.0);
    EXPECT_EQ(cv::norm(one.helper, many.helper, cv::NORM_INF), 0.0);
    fs::remove_all(folder);
}

TEST(ThreadCountTest, OneAndManyThreadsGiveTheSameResult) {
    ostrivane::useWorkersForImageLibrary(); // as the program does
    ostrivane::testing::FocusSeriesOptions options;
    options.size = cv::Size(1100, 700);
    options.frames = 5;
    options.maxStepShift = 2.0;
    options.seed = 9;
    expectTheSameOnOneAndManyThreads(options, false);
    // Frames far apart in focus, measured from patches, and one left out.
    options.maxBlurSigma = 20.0;
    expectTheSameOnOneAndManyThreads(options, true);
}

} // namespace
