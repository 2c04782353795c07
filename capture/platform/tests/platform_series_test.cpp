#include "platform_test_support.h"

namespace platform_test {
namespace {

class Series : public PlatformHarness {
protected:
    std::shared_ptr<d2xx::SimDevice> Connect(const std::string& profile) {
        auto device = Attach("TT01", profile);
        Detect();
        EXPECT_TRUE(manager->IsConnected());
        Run(300);
        Received(device);
        listener->Events.clear();
        return device;
    }
    // Asks the device for a work angle (the new-communication value travels with the command).
    void ChooseWorkAngle(int degrees) {
        manager->SendEvent(std::make_unique<TPlatformNextWorkAngleEvent>(degrees));
        Run(300);
        ASSERT_EQ(manager->Platform->Settings->WorkAngle, degrees);
    }
    void Start(const std::vector<int>& selectedAngles = {}) {
        TPlatformSettings& s = *manager->Platform->Settings;
        s.PictureName = "shoe";
        s.PicturePath = "/pictures/shoe";
        s.SelectedAngles = selectedAngles;
        manager->StartProgram();
    }
    static std::vector<int> Moves(const std::vector<Bytes>& rotations) {
        std::vector<int> moves;
        for (const Bytes& f : rotations)
            moves.push_back(f.size() == 5 ? f[2] + 256 * f[3] : -1);
        return moves;
    }
};

TEST_F(Series, FullTurnOfEightStepsTakesOnePictureAtEachPosition) {
    auto device = Connect("GRANDO3");
    Start();
    RunProgram(60000);
    EXPECT_FALSE(manager->IsProgramRunning());
    EXPECT_EQ(PicturePositions, (std::vector<int>{0, 450, 900, 1350, 1800, 2250, 2700, 3150}));
    const auto frames = Received(device);
    const auto rotations = WithCommand(frames, 0x0D);
    ASSERT_EQ(rotations.size(), 8u) << "seven steps and the return to the start";
    for (const Bytes& f : rotations)
        EXPECT_EQ(f, (Bytes{0x3A, 0x0D, 0, 0, 0}));
    EXPECT_EQ(WithCommand(frames, 0x1B).size(), 1u);
    EXPECT_EQ(listener->Count(UEV_PLATFORM_PROGRAM_START), 1);
    EXPECT_EQ(listener->Count(UEV_PLATFORM_PROGRAM_SERIE_START), 1);
    EXPECT_EQ(listener->Count(UEV_PLATFORM_PROGRAM_END), 1);
    EXPECT_EQ(listener->Count(UEV_PLATFORM_COMMAND_ERROR), 0);
    EXPECT_EQ(cameras->Names.front(), "shoe");
    EXPECT_EQ(cameras->Paths.front(), "/pictures/shoe");
    std::lock_guard<std::recursive_mutex> lock(device->Mutex);
    EXPECT_EQ(device->PositionTenths(), 0);
}

// The main window sends the shown work angle again at every series start; the device answers with the
// angle it already has, which must neither step it to another angle nor keep the series from ending.
TEST_F(Series, ResendingTheUnchangedWorkAngleKeepsItAndTheSeriesEnds) {
    auto device = Connect("GRANDO3");
    ASSERT_EQ(manager->Platform->Settings->WorkAngle, 360);
    manager->SendEvent(std::make_unique<TPlatformNextWorkAngleEvent>(360));
    Run(300);
    EXPECT_EQ(manager->Platform->Settings->WorkAngle, 360);
    EXPECT_TRUE(WithCommand(Received(device), 0x29).empty()) << "no step back to the previous angle";
    for (int serie = 0; serie < 2; ++serie) {
        Start();
        manager->SendEvent(std::make_unique<TPlatformNextWorkAngleEvent>(360));
        RunProgram(60000);
        EXPECT_FALSE(manager->IsProgramRunning()) << serie;
        EXPECT_EQ(manager->Platform->Settings->WorkAngle, 360) << serie;
    }
    EXPECT_EQ(listener->Count(UEV_PLATFORM_PROGRAM_END), 2);
    EXPECT_EQ(PicturePositions.size(), 16u);
}

TEST_F(Series, TwoPicturesAPositionWaitForBoth) {
    Connect("GRANDO3");
    PicturesPerPosition = 2;
    const int perShot = cameras->DownloadTicks;
    cameras->DownloadTicks = perShot;
    // Each shot asks for one picture; a second camera delivers the second one.
    struct TwoCameras : CameraStandIn {
        void TakePicture() override {
            Pending.push_back(DownloadTicks);
            Pending.push_back(DownloadTicks + 2);
        }
    };
    auto two = std::make_shared<TwoCameras>();
    manager->CameraLink = two;
    cameras = two;
    Start();
    RunProgram(60000);
    EXPECT_FALSE(manager->IsProgramRunning());
    EXPECT_EQ(PicturePositions.size(), 16u);
}

TEST_F(Series, QuarterTurnStartsWithARotation) {
    auto device = Connect("GRANDO3");
    ChooseWorkAngle(90);
    Received(device);
    Start();
    const auto first = Received(device, false);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.back(), (Bytes{0x3A, 0x0D, 0, 0, 0})) << "no picture before the first step";
    EXPECT_TRUE(cameras->Pending.empty());
    RunProgram(60000);
    EXPECT_FALSE(manager->IsProgramRunning());
    // 8 steps of 11.25 degrees (the device rounds a step to whole tenths).
    ASSERT_EQ(PicturePositions.size(), 8u);
    EXPECT_EQ(PicturePositions.front(), 112);
    EXPECT_EQ(PicturePositions.back(), 896);
    std::lock_guard<std::recursive_mutex> lock(device->Mutex);
    EXPECT_EQ(device->PositionTenths(), 0) << "the turntable returns to the start";
}

TEST_F(Series, SelectedAnglesMoveBetweenThemAndReturnTheShortWay) {
    auto device = Connect("GRANDO3");
    Start({0, 900, 1800, 2700});
    RunProgram(60000);
    EXPECT_FALSE(manager->IsProgramRunning());
    EXPECT_EQ(PicturePositions, (std::vector<int>{0, 900, 1800, 2700}));
    const auto rotations = WithCommand(Received(device), 0x0D);
    EXPECT_EQ(Moves(rotations), (std::vector<int>{900, 900, 900, 900}));
    ASSERT_EQ(rotations.size(), 4u);
    EXPECT_EQ(rotations.back()[4], 1) << "the return to the start carries flag 1";
    EXPECT_EQ(manager->Platform->Settings->CurrentStepAngle, 0);
    {
        std::lock_guard<std::recursive_mutex> lock(device->Mutex);
        EXPECT_EQ(device->PositionTenths(), 0);
    }

    // A last position of 1800 goes back by -1800, sent as 5400; a second program starts from 0 again.
    PicturePositions.clear();
    Start({0, 1800});
    RunProgram(60000);
    EXPECT_EQ(PicturePositions, (std::vector<int>{0, 1800}));
    EXPECT_EQ(Moves(WithCommand(Received(device), 0x0D)), (std::vector<int>{1800, 5400}));
}

TEST_F(Series, OldGenerationRunsTheSameSeries) {
    auto device = Connect("RX");
    Start();
    RunProgram(90000);
    EXPECT_FALSE(manager->IsProgramRunning());
    EXPECT_EQ(PicturePositions, (std::vector<int>{0, 450, 900, 1350, 1800, 2250, 2700, 3150}));
    const auto frames = Received(device);
    EXPECT_EQ(WithCommand(frames, 0x0D, false).size(), 8u);
    for (const Bytes& f : frames)
        EXPECT_EQ(f.size(), 1u) << "old communication writes single bytes";
    EXPECT_EQ(listener->Count(UEV_PLATFORM_PROGRAM_END), 1);
}

TEST_F(Series, SeveralSeriesEndEachAndTheLastEndsTheProgram) {
    Connect("GRANDO3");
    manager->SendEvent(std::make_unique<TPlatformSetProgramSeriesEvent>(3));
    EXPECT_EQ(listener->Count(UEV_PLATFORM_UPDATE_PROGRAM_SERIES), 1);
    Start();
    for (int serie = 1; serie <= 3; ++serie) {
        for (int t = 0; t < 60000 && listener->Count(UEV_PLATFORM_PROGRAM_SERIE_END) < serie &&
                        manager->IsProgramRunning();
             t += 50)
            Run(50);
        if (serie < 3) {
            EXPECT_EQ(listener->Count(UEV_PLATFORM_PROGRAM_SERIE_END), serie);
            manager->SendEvent(std::make_unique<TPlatformNextProgramSerieEvent>());
        }
    }
    EXPECT_FALSE(manager->IsProgramRunning());
    EXPECT_EQ(listener->Count(UEV_PLATFORM_PROGRAM_SERIE_END), 2);
    EXPECT_EQ(listener->Count(UEV_PLATFORM_PROGRAM_END), 1);
    EXPECT_EQ(PicturePositions.size(), 24u);
}

TEST_F(Series, ForceStopEndsTheProgramAtTheNextStop) {
    auto device = Connect("GRANDO3");
    manager->SendEvent(std::make_unique<TPlatformSetProgramSeriesEvent>(3));
    Start();
    Run(2000);
    manager->SendEvent(std::make_unique<TPlatformForceStopEvent>());
    EXPECT_FALSE(manager->IsProgramRunning());
    EXPECT_EQ(listener->Count(UEV_PLATFORM_PROGRAM_END), 1);
    EXPECT_EQ(listener->Count(UEV_PLATFORM_PROGRAM_SERIE_END), 0);
}

TEST_F(Series, PauseHoldsAtTheNextStepUntilReleased) {
    Connect("GRANDO3");
    Start();
    Run(1500);
    manager->SendEvent(std::make_unique<TPlatformProgramPauseEvent>());
    EXPECT_EQ(listener->Count(UEV_PLATFORM_PAUSE_ON), 1);
    Run(5000);
    ASSERT_TRUE(manager->Platform->Settings->Paused);
    const std::size_t held = PicturePositions.size();
    Run(5000);
    EXPECT_EQ(PicturePositions.size(), held) << "no picture while paused";
    manager->SendEvent(std::make_unique<TPlatformProgramUnPauseEvent>());
    EXPECT_EQ(listener->Count(UEV_PLATFORM_PAUSE_OFF), 1);
    RunProgram(60000);
    EXPECT_EQ(PicturePositions.size(), 8u);
    EXPECT_EQ(listener->Count(UEV_PLATFORM_PROGRAM_END), 1);
}

TEST_F(Series, TurntableVanishingMidSeriesIsReportedAndNothingHangs) {
    Connect("GRANDO3");
    Start();
    Run(2500);
    const std::size_t taken = PicturePositions.size();
    adapter->Detach("TT01");
    Run(3000);
    manager->OnLinkCheckTimer();
    DeliverPosted();
    EXPECT_FALSE(manager->IsConnected());
    EXPECT_EQ(listener->Count(UEV_PLATFORM_DISCONNECTED), 1);
    EXPECT_GE(PicturePositions.size(), taken) << "pictures already asked for still arrive";
}

TEST_F(Series, TurntableVanishingDuringAStepDelayLeavesNothingDangling) {
    Connect("GRANDO3");
    Start();
    Run(1500);
    manager->SendEvent(std::make_unique<TPlatformProgramPauseEvent>());
    Run(5000);
    ASSERT_TRUE(manager->Platform->Settings->Paused);
    manager->Platform->Settings->StepDelay = 2;
    // The step delay processes messages: the link check runs inside it and finds the device gone.
    SetPlatformWaitFunction([&](int ms, TPlatformWaitKind kind) {
        clock->Advance(ms);
        if (kind == TPlatformWaitKind::WithMessages && adapter->Detach("TT01"))
            manager->OnLinkCheckTimer();
    });
    listener->Events.clear();
    manager->SendEvent(std::make_unique<TPlatformProgramUnPauseEvent>());
    EXPECT_FALSE(manager->IsConnected());
    EXPECT_EQ(listener->Count(UEV_PLATFORM_PAUSE_OFF), 1) << "the release still ends on its platform";
    EXPECT_EQ(listener->Count(UEV_PLATFORM_COMMAND_ERROR), 0);
    DeliverPosted();
    EXPECT_EQ(listener->Count(UEV_PLATFORM_DISCONNECTED), 1);
}

TEST_F(Series, VideoProgramOnOldCommunicationFollowsItsTimetable) {
    Connect("RX");
    TPlatformSettings& s = *manager->Platform->Settings;
    s.VideoAngle = 180;
    std::vector<int> states;
    manager->OnMovieProgramStep = [&](TPlatformManager&, int state) { states.push_back(state); };
    ASSERT_TRUE(manager->SendEvent(std::make_unique<TPlatformStartVideoProgramEvent>()));
    EXPECT_TRUE(manager->MovieProgramTimerEnabled());
    int leftSeconds = 0;
    for (int second = 0; second < 120 && manager->IsVideoProgramRunning(); ++second) {
        manager->OnMovieProgramTimer();
        leftSeconds += manager->MovieProgramState == 1;
    }
    EXPECT_FALSE(manager->IsVideoProgramRunning());
    EXPECT_FALSE(manager->MovieProgramTimerEnabled());
    EXPECT_EQ(states, (std::vector<int>{1, 2, 4, 3, 7, 6, 5, 8}));
    EXPECT_EQ(leftSeconds, 11) << "T = 17, H = 8: the first left turn lasts H + 3 s";
    EXPECT_EQ(cameras->Video, (std::vector<TPlatformVideoRequest>{TPlatformVideoRequest::Initialize,
                                                                  TPlatformVideoRequest::Start,
                                                                  TPlatformVideoRequest::Stop}));
}

TEST_F(Series, VideoProgramOnNewCommunicationIsDrivenByTheDevice) {
    Connect("GRANDO3");
    ASSERT_TRUE(manager->SendEvent(std::make_unique<TPlatformStartVideoProgramEvent>()));
    EXPECT_FALSE(manager->MovieProgramTimerEnabled());
    EXPECT_EQ(listener->Count(UEV_PLATFORM_FREE_ROTATE_START), 2) << "free mode and the program start";
    for (int t = 0; t < 20000 && manager->IsVideoProgramRunning(); t += 50)
        Run(50);
    EXPECT_FALSE(manager->IsVideoProgramRunning());
    EXPECT_EQ(cameras->Video, (std::vector<TPlatformVideoRequest>{TPlatformVideoRequest::Initialize,
                                                                  TPlatformVideoRequest::Start,
                                                                  TPlatformVideoRequest::Stop}));

    cameras->AcceptVideo = false;
    EXPECT_FALSE(manager->SendEvent(std::make_unique<TPlatformStartVideoProgramEvent>()))
        << "cameras that refuse keep the video program from starting";
}

} // namespace
} // namespace platform_test
