#include "camera/tests/fake_camera.h"
#include "core/testing/log_capture.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

class CameraExecutorTest : public ::testing::Test {
protected:
    void SetUp() override {
        recorder = std::make_shared<TUIRecorder>();
        manager.UIEventManager().AddListener(recorder);
        camera = AddFakeCamera(manager, "cam", &sleeps);
    }
    TCameraCommandExecutor& Executor() { return *camera->CommandExecutor(); }
    void Queue(std::deque<std::int32_t> codes, int* runs = nullptr, bool* freed = nullptr) {
        Executor().AddCommand(std::make_unique<TScriptedCommand>(camera, std::move(codes), runs, freed));
    }

    TLogCapture log;
    TCameraManager manager;
    std::shared_ptr<TUIRecorder> recorder;
    std::vector<std::chrono::milliseconds> sleeps;
    TFakeCamera* camera = nullptr;
};

TEST_F(CameraExecutorTest, RunsOneHeadCommandATickInQueueOrder) {
    Executor().OnTimer(); // empty queue
    EXPECT_FALSE(Executor().Busy());

    int first = 0;
    int second = 0;
    Queue({0}, &first);
    Queue({0}, &second);
    Executor().OnTimer();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    Executor().OnTimer();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(Executor().CommandCount(), 0u);
    EXPECT_TRUE(sleeps.empty());
    EXPECT_TRUE(recorder->Errors.empty());
    EXPECT_EQ(log.Count("Excecuting command TScriptedCommand from cam"), 2);
    EXPECT_EQ(log.Count("TScriptedCommand excecution result: [00000000]: "), 2);
}

TEST_F(CameraExecutorTest, DisconnectedCameraHoldsTheQueueUntilItConnects) {
    int runs = 0;
    int behind = 0;
    Queue({0}, &runs);
    Queue({0}, &behind);
    camera->SetState(TCamera::StateNotConnected);
    Executor().OnTimer();
    Executor().OnTimer();
    EXPECT_EQ(runs + behind, 0);
    EXPECT_EQ(Executor().CommandCount(), 2u);

    camera->SetState(TCamera::StateConnected);
    Executor().OnTimer();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(behind, 0);
}

TEST_F(CameraExecutorTest, BusyCameraIsRetriedFiveTimesHalfASecondApart) {
    const auto busy = TFakeCamera::BusyCode;
    int runs = 0;
    Queue({busy, busy, busy, busy, 0}, &runs);
    Executor().OnTimer();
    EXPECT_EQ(runs, 5);
    EXPECT_EQ(sleeps, std::vector<std::chrono::milliseconds>(4, 500ms));
    EXPECT_EQ(log.Count("TScriptedCommand returned busy result on execution attempt: "), 4);
    EXPECT_TRUE(recorder->Errors.empty());

    runs = 0;
    sleeps.clear();
    Queue({busy, busy, busy, busy, busy, 0}, &runs);
    Executor().OnTimer();
    EXPECT_EQ(runs, 5);
    EXPECT_EQ(sleeps, std::vector<std::chrono::milliseconds>(5, 500ms));
    ASSERT_EQ(recorder->Errors.size(), 1u);
    EXPECT_EQ(recorder->Errors[0].ResultCode, busy);
    EXPECT_EQ(recorder->Errors[0].ErrorText, "Device busy");
    EXPECT_EQ(log.Count("execution attempt: 5, retrying..."), 1);
}

TEST_F(CameraExecutorTest, OtherFailuresAndExceptionsBecomeOneErrorEventWithoutRetry) {
    int runs = 0;
    Queue({-2}, &runs);
    Queue({TScriptedCommand::Throw}, &runs);
    int next = 0;
    Queue({0}, &next);

    Executor().OnTimer();
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(recorder->Errors.size(), 1u);
    EXPECT_EQ(recorder->Errors[0].ResultCode, -2);
    EXPECT_EQ(recorder->Errors[0].ErrorText, ""); // the camera has no text for it
    EXPECT_EQ(log.Count("excecution result: [FFFFFFFE]: "), 1);

    Executor().OnTimer();
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(recorder->Errors.size(), 2u);
    EXPECT_EQ(recorder->Errors[1].ResultCode, -999999);
    EXPECT_EQ(recorder->Errors[1].ErrorText, "lens jammed");
    EXPECT_EQ(sleeps.size(), 2u);

    Executor().OnTimer();
    EXPECT_EQ(next, 1);
}

TEST_F(CameraExecutorTest, ACommandQueuedByARunningCommandRunsAtALaterTick) {
    int later = 0;
    auto first = std::make_unique<TScriptedCommand>(camera, std::deque<std::int32_t>{0});
    first->OnExecute = [&] {
        Executor().AddCommand(
            std::make_unique<TScriptedCommand>(camera, std::deque<std::int32_t>{0}, &later));
    };
    Executor().AddCommand(std::move(first));
    Executor().OnTimer();
    EXPECT_EQ(later, 0);
    EXPECT_EQ(Executor().CommandCount(), 1u);
    Executor().OnTimer();
    EXPECT_EQ(later, 1);
}

TEST_F(CameraExecutorTest, DestroyingTheExecutorFreesQueuedCommandsUnrun) {
    int runs = 0;
    bool freed = false;
    Queue({0}, &runs, &freed);
    camera->SetCommandExecutor(nullptr);
    EXPECT_TRUE(freed);
    EXPECT_EQ(runs, 0);
}

TEST(CameraCommand, TakePictureCommandMarksTheNextDownload) {
    TCameraManager manager;
    TFakeCamera* camera = AddFakeCamera(manager, "cam");
    camera->PictureStream = {1, 2, 3};

    class TTake : public TCameraTakePictureCommand {
    public:
        using TCameraTakePictureCommand::TCameraTakePictureCommand;
    };
    TTake sample(camera, true);
    EXPECT_TRUE(camera->SamplePicture);
    EXPECT_EQ(sample.Kind(), 3);
    TTake ordinary(camera, false);
    EXPECT_FALSE(camera->SamplePicture);
    TCameraCommandResult result;
    ordinary.Execute(result);
    EXPECT_EQ(result.Kind, 1);
    EXPECT_TRUE(camera->PictureStream.empty());
}

} // namespace
