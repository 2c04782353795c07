#include "core/config_folder.h"
#include "core/file_utils.h"
#include "core/picture_files.h"
#include "core/testing/fake_tool.h"
#include "core/testing/recording_dialogs.h"
#include "core/testing/temp_home.h"
#include "imaging/image_operations.h"
#include "imaging/image_processor.h"
#include "programs/background_removal_runner.h"
#include "programs/ostrivane_runner.h"
#include "programs/super_focus_runner.h"
#include "programs/super_focus_stacking.h"
#include "programs/tests/capture_test_support.h"
#include "testing/focus_series.hpp"

#include <QCoreApplication>
#include <QEventLoop>

#include <opencv2/imgcodecs.hpp>

#include <cstdlib>
#include <fstream>
#include <future>
#include <mutex>

using namespace capture_test;
namespace fs = std::filesystem;

namespace {

// Processes the GUI thread's events until Done holds.
void RunUntil(const std::function<bool()>& done) {
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

TEST(OstrivaneArguments, GroupsHelperGroupsPositionsAndOutputs) {
    TOstrivaneProperties one;
    one.InputFolder = "/S";
    one.Inputs = {{"a.jpg", "b.jpg", "c.jpg"}};
    one.Outputs = {"OstrivaneOut.jpg"};
    EXPECT_EQ(TOstrivane::BuildArguments(one),
              (std::vector<std::string>{"-p", "/S/a.jpg", "/S/b.jpg", "/S/c.jpg", "-o", "/S/OstrivaneOut.jpg"}));

    TOstrivaneProperties four;
    four.Inputs = {{"/1", "/2", "/3", "/4", "/5", "/6"}, {"", "/h2", "", "/h4", "", ""}, {"", "", ""}, {}};
    four.Outputs = {"/o0", "/o1", "/o2", "/o3"};
    EXPECT_EQ(TOstrivane::BuildArguments(four),
              (std::vector<std::string>{"-p", "/1", "/2", "/3", "/4", "/5", "/6", "-p1", "/h2", "/h4", "-p2", "-n",
                                        "2", "4", "-o", "/o0", "-o1", "/o1", "-o2", "/o2", "-o3", "/o3"}));

    // A fifth group has no place on the tool's command line.
    four.Inputs.push_back({"/x"});
    four.Outputs.push_back("/o4");
    const std::vector<std::string> five = TOstrivane::BuildArguments(four);
    EXPECT_EQ(std::count(five.begin(), five.end(), "/x"), 0);
    EXPECT_EQ(std::count(five.begin(), five.end(), "/o4"), 0);

    EXPECT_EQ(TOstrivane::ProgressOfLine("17", 0), 17);
    EXPECT_EQ(TOstrivane::ProgressOfLine("x", 17), 17);
    EXPECT_EQ(TOstrivane::ProgressOfLine("", 42), 42);
}

class OstrivaneTest : public CaptureFixture {
protected:
    void SetUp() override {
        CaptureFixture::SetUp();
        app = home.Path() / "app";
        SetProgramFolder(app.string());
        ::setenv("TMPDIR", home.Path().c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("TMPDIR");
        SetProgramFolder("");
        CaptureFixture::TearDown();
    }
    void Tool(const std::vector<std::string>& script) { InstallFakeTool(app / "Ostrivane" / "Ostrivane", script); }

    struct TRun {
        std::vector<int> Progress;
        std::vector<std::string> Errors;
        int ErrorState = 0;
    };
    // One run with the handlers called on the worker thread; waits for its end.
    TRun Run(const TOstrivaneProperties& properties, bool stopAtFirstProgress = false) {
        TRun run;
        std::mutex lock;
        std::promise<void> ended;
        auto thread = TOstrivane::Create(properties);
        thread->Synchronize = [&](std::function<void()> call) {
            std::lock_guard<std::mutex> guard(lock);
            call();
        };
        thread->Queue = thread->Synchronize;
        thread->OnProgress = [&](TOstrivane& t) {
            run.Progress.push_back(t.Progress);
            if (stopAtFirstProgress) {
                t.Terminate();
            }
        };
        thread->OnError = [&](TOstrivane&, const std::string& text) { run.Errors.push_back(text); };
        thread->OnTerminate = [&](TOstrivane& t) {
            run.ErrorState = t.ErrorState;
            ended.set_value();
        };
        thread->Start();
        ended.get_future().wait();
        EXPECT_TRUE(thread->Finished());
        return run;
    }

    TTempHome home;
    fs::path app;
};

TEST_F(OstrivaneTest, ProgressLinesErrorLinesAndExitCodes) {
    TOstrivaneProperties properties;
    properties.Inputs = {{"/a.jpg"}};
    properties.Outputs = {"/o.jpg"};

    Tool({"out 17", "out x", "out 42"});
    TRun good = Run(properties);
    EXPECT_TRUE(good.Errors.empty());
    ASSERT_GE(good.Progress.size(), 2u);
    EXPECT_EQ(good.Progress[good.Progress.size() - 2], 42);
    EXPECT_EQ(good.Progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(good.Progress.begin(), good.Progress.end()));

    Tool({"out 10", "out ERROR: ERR_NOT_ENOUGH_IMAGES | 1 picture", "exit 1"});
    TRun failed = Run(properties);
    EXPECT_EQ(failed.ErrorState, -1);
    EXPECT_EQ(failed.Errors, (std::vector<std::string>{"Error executing external process: \r\n\r\nNot enough images"}));
    EXPECT_EQ(failed.Progress.back(), 100);

    Tool({"out 50", "exit 3"});
    TRun exited = Run(properties);
    EXPECT_EQ(exited.ErrorState, 0);
    EXPECT_EQ(exited.Errors, (std::vector<std::string>{"Error executing external process: \r\n\r\n50"}));

    Tool({"out 5", "hang"});
    TRun stopped = Run(properties, true);
    EXPECT_TRUE(stopped.Errors.empty()) << "a stopped run is no failure";
    EXPECT_EQ(stopped.Progress.back(), 100);

    fs::remove(app / "Ostrivane" / "Ostrivane");
    TRun missing = Run(properties);
    ASSERT_EQ(missing.Errors.size(), 1u);
    EXPECT_EQ(missing.Progress.back(), 100);
}

TEST_F(OstrivaneTest, AResultWhoseNumberIsTakenGetsTheNextFreeOne) {
    // OstrivaneOut_1.jpg was deleted by the user: the count gives 2, which is taken.
    const fs::path folder = home.Path() / "series";
    fs::create_directories(folder);
    std::ofstream(folder / "OstrivaneOut_2.jpg") << "kept";
    std::ofstream(folder / "OstrivaneOut.jpg") << "new";
    TSuperFocusProgramRunner runner(model, nullptr);
    TSuperFocusStacking stacking(model, runner);
    TOstrivaneProperties properties;
    properties.InputFolder = folder.string();
    stacking.StackingFinished(*TOstrivane::Create(properties));

    EXPECT_EQ(ReadFileText((folder / "OstrivaneOut_2.jpg").string()), "kept");
    EXPECT_EQ(ReadFileText((folder / "OstrivaneOut_3.jpg").string()), "new");
    EXPECT_FALSE(fs::exists(folder / "OstrivaneOut.jpg")) << "the next run would write over it";
}

class TRecordingWaitWindow : public IPleaseWaitWindow {
public:
    explicit TRecordingWaitWindow(std::vector<std::string>& texts) : texts_(texts) {}
    void ShowMessage(const std::string& text, int) override { texts_.push_back(text); }
    void ShowProgress(int) override {}
    void SetProgress(int position) override { texts_.push_back(std::to_string(position)); }

private:
    std::vector<std::string>& texts_;
};

TEST_F(OstrivaneTest, TheRealToolStacksASeriesAndTheResultGetsTheNextNumber) {
    SetProgramFolder(KAVENDA_PROGRAM_DIR);
    const fs::path folder = home.Path() / "series";
    fs::create_directories(folder);
    ostrivane::testing::FocusSeriesOptions options;
    options.size = cv::Size(320, 240);
    options.frames = 3;
    const ostrivane::testing::FocusSeries series = ostrivane::testing::makeFocusSeries(options);
    for (int i = 0; i < 3; ++i) {
        cv::imwrite((folder / ("Photo00" + std::to_string(i + 1) + ".jpg")).string(), series.frames[i]);
    }
    cv::imwrite((folder / "OstrivaneOut_1.jpg").string(), series.frames[0]);

    TSuperFocusProgramRunner runner(model, nullptr);
    TSuperFocusStacking stacking(model, runner);
    std::vector<std::string> texts;
    stacking.CreateWaitWindow = [&] { return std::make_unique<TRecordingWaitWindow>(texts); };
    std::vector<std::string> arguments;
    stacking.PrepareThread = [&](TOstrivane& thread) {
        auto started = thread.OnStart;
        thread.OnStart = [&arguments, started](TOstrivane& t) {
            arguments = t.Arguments;
            started(t);
        };
    };
    auto refreshes = std::make_shared<TUIRecorder>();
    devices->Manager.UIEventManager().AddListener(refreshes);
    stacking.ApplySuperFocus(folder.string());
    RunUntil([&] { return !stacking.StackingThread(); });

    EXPECT_TRUE(fs::exists(folder / "OstrivaneOut_2.jpg"));
    EXPECT_FALSE(fs::exists(folder / "OstrivaneOut.jpg"));
    EXPECT_EQ(std::count(arguments.begin(), arguments.end(), (folder / "OstrivaneOut_1.jpg").string()), 0)
        << "an earlier result is not stacked again";
    EXPECT_EQ(arguments.back(), (folder / "OstrivaneOut.jpg").string());
    EXPECT_EQ(refreshes->Count(UEV_REFRESH_PICTURE_BROWSER), 1);
    EXPECT_EQ(texts.front(), "Applying Super Focus to images...");
    EXPECT_EQ(texts.back(), "100");
    EXPECT_EQ(stacking.WaitWindow(), nullptr);
}

TEST_F(OstrivaneTest, WithBackgroundRemovalEveryKindOfSetPictureIsStackedAndQueuedAsOneJob) {
    TDialogsRecorder dialogs;
    const fs::path folder = home.Path() / "series";
    fs::create_directories(folder);
    const fs::path picture = home.Path() / "stacked.jpg";
    cv::imwrite(picture.string(), cv::Mat(30, 40, CV_8UC3, cv::Scalar(10, 20, 30)));
    const fs::path argumentsFile = home.Path() / "args.txt";
    Tool({"args " + argumentsFile.string(), "copy " + picture.string() + " -o",
          "copy " + picture.string() + " -o1", "copy " + picture.string() + " -o2", "out 100"});

    devices->Table = std::make_unique<TFakeTurntable>(pfRX, "rx", "Scenaro");
    model.SetBackgroundRemovalType(brtNew);
    model.SetBackgroundRemoval(true);
    model.SetPictureExplorerPath(folder.string());
    TImageOperations operations;
    auto removal = std::make_shared<TBackgroundRemovalRunner>(model, &operations);
    ASSERT_EQ(removal->GetShotsNeeded(), 3);
    TSuperFocusProgramRunner runner(model, removal);
    runner.Shots = 6;
    runner.ShotInfos.resize(6);
    std::vector<std::string> shots;
    const auto shotFile = [&](const std::string& name) {
        const fs::path path = home.Path() / name;
        std::ofstream(path) << name;
        shots.push_back(path.string());
        return path.string();
    };
    for (int j = 0; j < 6; ++j) {
        runner.ShotInfos[j].Shot1 = shotFile("s" + std::to_string(j) + "-1.jpg");
        if (j == 1 || j == 3) {
            runner.ShotInfos[j].Shot2 = shotFile("s" + std::to_string(j) + "-2.jpg");
            runner.ShotInfos[j].Shot3 = shotFile("s" + std::to_string(j) + "-3.jpg");
        }
    }
    TSuperFocusStacking stacking(model, runner);
    stacking.ImageOperations = &operations;
    std::unique_ptr<TMakeImageProgramCommandsCommand> job;
    stacking.QueueJob = [&](std::unique_ptr<TMakeImageProgramCommandsCommand> command) { job = std::move(command); };
    devices->OnDelay = [](int) { QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); };
    stacking.ApplySuperFocus(folder.string());
    devices->OnDelay = nullptr;
    RunUntil([&] { return !stacking.StackingThread(); });

    EXPECT_TRUE(dialogs->Boxes.empty()) << (dialogs->Boxes.empty() ? "" : dialogs->Boxes[0].Text);
    const std::string base = IncludeTrailingPathDelimiter(folder.string());
    std::vector<std::string> lines;
    {
        std::ifstream in(argumentsFile);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
    }
    const std::vector<std::string> wanted = {
        "-p", shots[0], shots[1], shots[4], shots[5], shots[8], shots[9],
        "-p1", shots[2], shots[6],
        "-p2", shots[3], shots[7],
        "-n", "2", "4",
        "-o", base + "1_CliporaOstrivaneOut.jpg", "-o1", base + "2_CliporaOstrivaneOut.jpg",
        "-o2", base + "3_CliporaOstrivaneOut.jpg"};
    EXPECT_EQ(lines, wanted);

    ASSERT_NE(job, nullptr);
    const TBackgroundRemovalInfo& info = job->AdditionalInfo.BackgroundRemovalInfo;
    EXPECT_EQ(info.Shot1, base + "1_CliporaOstrivaneOut.jpg");
    EXPECT_EQ(info.Shot3, base + "3_CliporaOstrivaneOut.jpg");
    EXPECT_EQ(info.OutputFile, base + "OstrivaneOut.png");
    EXPECT_EQ(info.WorkFolder, folder.string());
    EXPECT_EQ(job->AdditionalInfo.Step, 6);
    EXPECT_FALSE(job->AdditionalInfo.SeriesNumbering);
    EXPECT_EQ(job->PictureInfo.Name, "OstrivaneOut");
    EXPECT_EQ(job->PictureInfo.PictureType, 6);
    EXPECT_EQ(job->PictureInfo.Width, 40);
    EXPECT_FALSE(job->MaskStream);
    EXPECT_EQ(job->PictureStream.size(), fs::file_size(picture));
    for (const std::string& shot : shots) {
        EXPECT_FALSE(fs::exists(shot)) << "temporary set pictures are deleted: " << shot;
    }
    EXPECT_TRUE(runner.ShotInfos.empty());
    EXPECT_EQ(devices->Waits.back(), TSuperFocusStacking::JobWait);
}

} // namespace
