#include "core/common_exceptions.h"
#include "core/config_folder.h"
#include "core/picture_files.h"
#include "core/testing/fake_camera_access.h"
#include "core/testing/fake_tool.h"
#include "core/testing/log_capture.h"
#include "core/testing/temp_home.h"
#include "core/uievent_manager.h"
#include "core/uievents.h"
#include "imaging/edit_commands.h"
#include "imaging/image_handlers_manager.h"
#include "imaging/image_processor.h"
#include "imaging/picture_files.h"
#include "imaging/tests/test_pictures.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Waits for worker threads (not for timers): true once Done holds.
template <class T> bool WaitFor(T done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// A command that runs once its gate opens and then does its body.
class TGateCommand : public TBaseImageProcessorCommand {
public:
    TGateCommand(std::shared_future<void> gate, std::function<void()> body = {})
        : gate_(std::move(gate)), body_(std::move(body)) {}
    std::int32_t GetCommandType() const override { return 7; }

protected:
    void Execute() override {
        gate_.wait();
        if (body_) {
            body_();
        }
    }

private:
    std::shared_future<void> gate_;
    std::function<void()> body_;
};

class TRecorder : public IUIEventListener {
public:
    void ProcessEvent(const TUIEvent& event) override {
        if (const auto* saved = dynamic_cast<const TCameraSavePictureSuccessUIEvent*>(&event)) {
            Saved.push_back(saved->FileName);
        } else if (const auto* finished =
                       dynamic_cast<const TImageProcessorCommandFinishedUIEvent*>(&event)) {
            Finished.push_back(*finished);
        }
    }
    std::vector<std::string> Saved;
    std::vector<TImageProcessorCommandFinishedUIEvent> Finished;
};

class ImageProcessorQueue : public ::testing::Test {
protected:
    ImageProcessorQueue() {
        processor.OnError = [this](TImageProcessor&, const std::exception_ptr& e) { errors.push_back(e); };
    }
    ~ImageProcessorQueue() override {
        if (!gateOpen) {
            gate.set_value();
        }
    }
    void Open() {
        gate.set_value();
        gateOpen = true;
    }

    std::unique_ptr<TGateCommand> Gated(std::function<void()> body = {}) {
        return std::make_unique<TGateCommand>(opened, std::move(body));
    }
    std::size_t DoneCount() const { return done; }

    TLogCapture log;
    std::promise<void> gate;
    bool gateOpen = false;
    std::shared_future<void> opened = gate.get_future().share();
    std::atomic<std::size_t> done{0};
    TUIEventManager events;
    TImageProcessor processor{TImageProcessorSettings{2, 3, 10}, &events};
    std::vector<std::exception_ptr> errors;
};

TEST_F(ImageProcessorQueue, AtMostThreeRunAndTheOthersFollow) {
    std::vector<std::promise<void>> gates(5);
    for (std::promise<void>& each : gates) {
        processor.AddImageCommand(
            std::make_unique<TGateCommand>(each.get_future().share(), [this] { ++done; }));
    }
    processor.OnTimer();
    EXPECT_EQ(processor.RunningCount, 3);
    processor.OnTimer(); // nothing has finished: no command gets a second thread
    EXPECT_EQ(processor.RunningCount, 3);

    gates[1].set_value();
    // The command's work ends a moment before its thread does: the reaper takes it on a later tick.
    ASSERT_TRUE(WaitFor([&] {
        processor.OnTimer();
        return processor.GetQueueCount() == 4u;
    }));
    EXPECT_EQ(done, 1u);
    EXPECT_EQ(processor.RunningCount, 3);

    for (std::size_t i = 0; i < gates.size(); ++i) {
        if (i != 1) {
            gates[i].set_value();
        }
    }
    ASSERT_TRUE(WaitFor([&] {
        processor.OnTimer();
        return processor.GetQueueCount() == 0;
    }));
    EXPECT_EQ(done, 5u);
    EXPECT_EQ(processor.GetQueueCount(), 0u);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(events.QueuedCount(), 5u);
}

// A queued command starts, and a finished one is reaped, as soon as the GUI thread handles its events,
// not at the next 500 ms tick.
TEST_F(ImageProcessorQueue, WorkStartsAndIsReapedWithoutWaitingForTheTimer) {
    using Clock = std::chrono::steady_clock;
    const auto timer = Clock::now() + std::chrono::milliseconds(TImageProcessor::TimerInterval);
    processor.AddImageCommand(Gated([this] { ++done; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(processor.RunningCount, 1);

    Open();
    ASSERT_TRUE(WaitFor([this] { return DoneCount() == 1; }));
    const auto finished = Clock::now();
    while (Clock::now() < timer && processor.GetQueueCount() > 0) {
        QCoreApplication::processEvents();
    }
    if (processor.GetQueueCount() > 0 && finished > timer - std::chrono::milliseconds(200)) {
        GTEST_SKIP() << "the machine is too busy to tell the reaping from the timer's";
    }
    EXPECT_EQ(processor.GetQueueCount(), 0u);
    EXPECT_EQ(events.QueuedCount(), 1u); // the finished event, posted by the reaping
}

TEST_F(ImageProcessorQueue, NoThreadsNoWork) {
    processor.SetSettings(TImageProcessorSettings{2, 0, 10});
    processor.AddImageCommand(Gated());
    processor.OnTimer();
    processor.OnTimer();
    EXPECT_EQ(processor.RunningCount, 0);
    EXPECT_EQ(processor.GetQueueCount(), 1u);
}

TEST_F(ImageProcessorQueue, AFullQueueWaitsForTheReaperOrGivesUp) {
    Open();
    processor.SetSettings(TImageProcessorSettings{2, 3, 2});
    processor.AddImageCommand(Gated([this] { ++done; }));
    processor.AddImageCommand(Gated([this] { ++done; }));
    processor.OnTimer();
    int steps = 0;
    processor.WaitStep = [&] {
        ++steps;
        WaitFor([&] { return done == 2; });
        processor.OnTimer();
    };
    processor.AddImageCommand(Gated());
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(processor.GetQueueCount(), 1u);

    // Commands that never finish: after 60 s the new one is refused.
    processor.SetSettings(TImageProcessorSettings{2, 0, 1});
    std::uint64_t now = 0;
    processor.TickCount = [&] { return now; };
    processor.WaitStep = [&] { now += 10000; };
    try {
        processor.AddImageCommand(Gated());
        ADD_FAILURE();
    } catch (const TImageProcessorException& error) {
        EXPECT_STREQ(error.what(), "Too many image processing commands in the queue.");
    }
    EXPECT_EQ(processor.GetQueueCount(), 1u);
}

TEST_F(ImageProcessorQueue, FailuresReachTheErrorHandlerAsThreadExceptions) {
    Open();
    processor.AddImageCommand(
        Gated([] { throw TIntendedException("Error executing external process: \r\n\r\n"); }));
    processor.AddImageCommand(Gated([] { throw std::runtime_error("Open CV Error"); }));
    processor.OnTimer();
    ASSERT_TRUE(WaitFor([&] {
        processor.OnTimer();
        return processor.GetQueueCount() == 0;
    }));
    ASSERT_EQ(errors.size(), 2u);
    std::vector<std::string> kinds;
    for (const std::exception_ptr& error : errors) {
        try {
            std::rethrow_exception(error);
        } catch (const TIntendedImageProcessorThreadException& e) {
            kinds.push_back(std::string("intended: ") + e.what());
        } catch (const TImageProcessorThreadException& e) {
            kinds.push_back(std::string("thread: ") + e.what());
        }
    }
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<std::string>{"intended: Error executing external process: \r\n\r\n",
                                               "thread: Open CV Error"}));
    EXPECT_EQ(log.Count("TGateCommand error: Open CV Error"), 1);
    EXPECT_EQ(events.QueuedCount(), 0u); // no finished event for a failure
}

// --- Image-program commands on captured pictures

class ImageProgramQueue : public ::testing::Test {
protected:
    ImageProgramQueue() {
        RegisterVyxImageHandlers();
        cameras.Events.AddListener(recorder);
        processor.OnError = [this](TImageProcessor&, const std::exception_ptr& error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                errors.push_back(e.what());
            }
        };
        fs::create_directories(folder);
    }
    ~ImageProgramQueue() override { SetProgramFolder(std::string()); }

    std::unique_ptr<TMakeImageProgramCommandsCommand> Command(std::vector<TURCommandPtr> commands, int step,
                                                              bool series = true, int width = 80,
                                                              int height = 60) {
        TPictureData picture{JpegBytes(width, height, BGRA(200, 60, 40), BGRA(40, 60, 200)),
                             TPictureInfo{"Shoe_[c]", PictureTypeJpeg, folder.string(), width, height}};
        additional.SeriesNumbering = series;
        additional.StepsPerRow = 8;
        additional.Row = 2;
        additional.Step = step;
        return std::make_unique<TMakeImageProgramCommandsCommand>(
            nullptr, &operations,
            TakeImageProgram(operations, std::move(commands), TSize{40, 30}, TPoint{300, 300}), picture,
            nullptr, nullptr, additional);
    }

    // Ticks the queue and the event manager until the queue is empty.
    void RunAll() {
        ASSERT_TRUE(WaitFor([&] {
            processor.OnTimer();
            return processor.GetQueueCount() == 0;
        }));
        while (cameras.Events.QueuedCount() > 0) {
            cameras.Events.OnTimer();
        }
    }

    TTempHome home;
    TLogCapture log;
    TFakeCameraAccess cameras;
    std::shared_ptr<TRecorder> recorder = std::make_shared<TRecorder>();
    TImageOperations operations;
    TImageProcessor processor{TImageProcessorSettings{2, 3, 10}};
    TImageProgramCommandAdditionalInfo additional;
    fs::path folder = home.Path() / "pictures";
    std::vector<std::string> errors;
};

TEST_F(ImageProgramQueue, EditedPicturesAreSavedUnderTheirSeriesNamesThreeAtATime) {
    TColorAdjustRecord adjust;
    adjust.Contrast = 40;
    const std::vector<TURCommandPtr> program = {
        std::make_shared<TURCropCommand>(TRect{0, 0, 40, 60}, false, true, "", -1),
        std::make_shared<TURRotateCommand>(90.0f, 0, 0, 0, 0, true, "", -1),
        std::make_shared<TURAdjustCommand>(adjust, true, "", -1)};
    for (int step = 1; step <= 10; ++step) {
        processor.AddImageCommand(Command(program, step));
    }
    processor.OnTimer();
    EXPECT_EQ(processor.RunningCount, 3);
    RunAll();

    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(recorder->Finished.size(), 10u);
    ASSERT_EQ(recorder->Saved.size(), 10u);
    for (int step = 1; step <= 10; ++step) {
        char name[32];
        std::snprintf(name, sizeof name, "Shoe_%03d.jpg", 8 + step);
        const fs::path saved = folder / name;
        ASSERT_TRUE(fs::exists(saved)) << name;
        const TSize size = GetImageFileSize(saved);
        EXPECT_EQ(size, (TSize{60, 40})) << name; // the left 40 x 60, turned
        EXPECT_FALSE(fs::exists(saved.string() + ".mask"));
    }
    EXPECT_EQ(recorder->Finished.front().CommandType, 1);
    EXPECT_EQ(recorder->Finished.front().CommandResult, 0);
    EXPECT_EQ(recorder->Finished.front().PictureInfo.PictureType, PictureTypeJpeg);
    EXPECT_EQ(log.Count("Forcing picture number to: 17"), 1);
}

TEST_F(ImageProgramQueue, APictureOutsideASeriesTakesTheSaversNumber) {
    processor.AddImageCommand(Command({}, 1, false));
    RunAll();
    EXPECT_TRUE(fs::exists(folder / "Shoe_001.jpg"));
    EXPECT_EQ(log.Count("Forcing picture number"), 0);
}

TEST_F(ImageProgramQueue, AFailedReplayKeepsTheCaptureAndStopsTheWaitingSeries) {
    SetProgramFolder((home.Path() / "program").string());
    InstallFakeTool(home.Path() / "program" / "CLIPORA" / "clipora", {"err ERROR: ERR_OPEN_CV | x", "hang"});
    additional.BackgroundRemovalInfo.ToolType = brtQev;
    additional.BackgroundRemovalInfo.OutputFile = (folder / "out.png").string();
    processor.SetSettings(TImageProcessorSettings{2, 1, 10});
    processor.AddImageCommand(Command({std::make_shared<TURBackgroundRemovalCommand>()}, 1));
    processor.AddImageCommand(Command({}, 2));
    processor.AddImageCommand(Command({}, 3, false));
    RunAll();

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Open CV Error");
    // The failed picture was kept unedited; the waiting series picture was dropped, the other one saved.
    EXPECT_TRUE(fs::exists(folder / "Shoe_009.jpg"));
    EXPECT_EQ(GetImageFileSize(folder / "Shoe_009.jpg"), (TSize{80, 60}));
    EXPECT_FALSE(fs::exists(folder / "Shoe_010.jpg"));
    EXPECT_TRUE(fs::exists(folder / "Shoe_001.jpg"));
    EXPECT_EQ(recorder->Finished.size(), 1u);
    EXPECT_EQ(log.Count("Removing command from queue: TMakeImageProgramCommandsCommand"), 1);
}

TEST_F(ImageProgramQueue, PicturesOfChangingSizesComeOutAsAReplayAloneMakesThem) {
    // The workers hand their picture storage on from picture to picture: what a larger, smaller or
    // turned picture left in it must not show in the next one, not even under its transparent corners.
    TColorAdjustRecord adjust;
    adjust.Sharpen = 5;
    adjust.Hue = 60;
    adjust.HueMax = 100;
    adjust.Contrast = 30;
    const std::vector<TURCommandPtr> program = {
        std::make_shared<TURCropCommand>(TRect{8, 6, 600, 470}, false, true, "", -1),
        std::make_shared<TURRotateCommand>(30.0f, 0, 0, 0, 0, true, "", -1),
        std::make_shared<TURAdjustCommand>(adjust, true, "", -1),
        std::make_shared<TURResizeCommand>(TRect{0, 0, 620, 801}, TPoint{72, 72}, TPoint{300, 300}, true, "",
                                           -1)};
    const TSize sizes[] = {{1000, 760}, {640, 480}, {1200, 560}, {700, 700}, {640, 480}, {1000, 760}, {800, 600}};
    std::vector<TBytes> expected;
    for (const TSize& size : sizes) {
        TBytes stream = TexturedJpeg(size.cx, size.cy);
        TPictureInfo info{"Shoe_[c]", PictureTypeJpeg, folder.string(), size.cx, size.cy};
        TImageProgram alone = TakeImageProgram(operations, program, TSize{40, 30}, TPoint{300, 300});
        TImageProgramCommandAdditionalInfo context;
        PreEditOperations(operations, nullptr, stream, info, nullptr, TPictureInfo{}, context, nullptr, alone);
        expected.push_back(stream);
    }
    processor.SetSettings(TImageProcessorSettings{2, 3, 10});
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        TPictureData picture{TexturedJpeg(sizes[i].cx, sizes[i].cy),
                             TPictureInfo{"Shoe_[c]", PictureTypeJpeg, folder.string(), sizes[i].cx, sizes[i].cy}};
        additional.SeriesNumbering = true;
        additional.StepsPerRow = 8;
        additional.Row = 1;
        additional.Step = int(i) + 1;
        processor.AddImageCommand(std::make_unique<TMakeImageProgramCommandsCommand>(
            nullptr, &operations, TakeImageProgram(operations, program, TSize{40, 30}, TPoint{300, 300}),
            picture, nullptr, nullptr, additional));
    }
    RunAll();
    ASSERT_TRUE(errors.empty());
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Shoe_%03d.png", int(i) + 1);
        EXPECT_EQ(ReadFileBytes(folder / name), expected[i]) << name;
    }
}

TEST_F(ImageProgramQueue, TheRealSecondToolLeavesTheMaskFolderBesideThePicture) {
    SetProgramFolder(KAVENDA_PROGRAM_DIR);
    TBackgroundRemovalInfo& removal = additional.BackgroundRemovalInfo;
    removal.ToolType = brtNew;
    removal.WorkFolder = folder.string();
    removal.Shot1 = (folder / "s1.jpg").string();
    removal.Shot2 = (folder / "s2.jpg").string();
    removal.OutputFile = (folder / "out.png").string();
    removal.Params.UseDefaultParams = true;
    removal.Params.Opacity = removal.Params.Density = 12345;
    {
        TBGRABitmap front(360, 240, BGRA(200, 200, 200));
        TBGRABitmap backlit(360, 240, BGRA(245, 245, 245));
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 360; ++x) {
                const double dx = (x - 180) / 72.0, dy = (y - 132) / 60.0;
                if (dx * dx + dy * dy <= 1) {
                    front.SetPixel(x, y, BGRA(40, 90, 180));
                    backlit.SetPixel(x, y, BGRA(25, 25, 30));
                }
            }
        }
        SaveImageToFile(front, removal.Shot1, 95, "default", 0, 0);
        SaveImageToFile(backlit, removal.Shot2, 95, "default", 0, 0);
    }
    processor.AddImageCommand(Command({std::make_shared<TURBackgroundRemovalCommand>()}, 3, true, 360, 240));
    RunAll();

    ASSERT_TRUE(errors.empty()) << errors.front();
    const fs::path saved = folder / "Shoe_011.png";
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_EQ(GetImageFileSize(saved), (TSize{360, 240}));
    const fs::path mask = saved.string() + ".mask";
    for (const char* name : {"s1.jpg", "s2.jpg", "out-mask.png", "out.par"}) {
        EXPECT_TRUE(fs::exists(mask / name)) << name;
    }
    EXPECT_FALSE(fs::exists(folder / "out.png"));
    ASSERT_EQ(recorder->Finished.size(), 1u);
    const TBackgroundRemovalParams& params =
        recorder->Finished[0].AdditionalInfo.BackgroundRemovalInfo.Params;
    EXPECT_NE(params.Opacity, 12345);
    EXPECT_NE(params.Density, 12345);
    EXPECT_EQ(recorder->Finished[0].PictureInfo.PictureType, PictureTypePng);
    std::ifstream par(mask / "out.par");
    std::string line;
    bool found = false;
    while (std::getline(par, line)) {
        if (line == "-opa\r") {
            std::getline(par, line);
            found = line == std::to_string(params.Opacity) + "\r";
        }
    }
    EXPECT_TRUE(found);
}

} // namespace
