#include "core/logger.h"
#include "core/testing/temp_home.h"
#include "platform/platform_models.h"
#include "platform_test_support.h"

namespace platform_test {
namespace {

using Manager = PlatformHarness;

TEST_F(Manager, DetectionConnectsANewGenerationTurntableWithinTwoSeconds) {
    auto device = Attach("TT01", "GRANDO3");
    const auto start = clock->NowMs();
    Detect();
    EXPECT_LE(clock->NowMs() - start, 2000) << "one pass identifies and connects";
    ASSERT_TRUE(manager->IsConnected());
    ASSERT_EQ(listener->Count(UEV_PLATFORM_CONNECTED), 1);
    EXPECT_EQ(listener->Last(UEV_PLATFORM_CONNECTED)->Text, "grando");
    TPlatform& platform = *manager->Platform;
    EXPECT_EQ(platform.GetPlatformName(), "GRANDO3");
    EXPECT_TRUE(platform.NewCommunication);
    ASSERT_TRUE(platform.FunctionsInfo);
    EXPECT_TRUE(platform.HasShadowLight());
    EXPECT_EQ(platform.Lights.size(), 7u);
    EXPECT_EQ(platform.GetLightReactionPercentage(), 1);

    // The connect command makes the device report its program; the reader takes it in.
    Run(300);
    EXPECT_EQ(platform.Settings->Steps, 8);
    EXPECT_EQ(platform.Settings->WorkAngle, 360);
    EXPECT_EQ(listener->Count(UEV_PLATFORM_UPDATE_STEPS), 2) << "the reset to -1 and the report";

    // A connected device is skipped: with one device and one connected manager nothing is opened.
    Received(device);
    Detect();
    EXPECT_TRUE(Received(device).empty());

    adapter->Detach("TT01");
    manager->OnLinkCheckTimer();
    DeliverPosted();
    EXPECT_FALSE(manager->IsConnected());
    EXPECT_EQ(manager->Platform, nullptr);
    ASSERT_EQ(listener->Count(UEV_PLATFORM_DISCONNECTED), 1);
    EXPECT_EQ(listener->Last(UEV_PLATFORM_DISCONNECTED)->Value, pfGrando);

    // Plugged in again, the same device is found again.
    Attach("TT01", "GRANDO3");
    Detect();
    EXPECT_TRUE(manager->IsConnected());
    EXPECT_EQ(listener->Count(UEV_PLATFORM_CONNECTED), 2);
}

TEST_F(Manager, ReportsQueuedBeforeADisconnectionStillReachTheirPlatform) {
    Attach("TT01", "GRANDO3");
    detector->Detect();
    ASSERT_TRUE(manager->IsConnected());
    adapter->Detach("TT01");
    manager->OnLinkCheckTimer();
    EXPECT_FALSE(manager->IsConnected());
    DeliverPosted();
    ASSERT_EQ(listener->Count(UEV_PLATFORM_CONNECTED), 1);
    EXPECT_EQ(listener->Last(UEV_PLATFORM_CONNECTED)->Text, "grando");
    EXPECT_EQ(listener->Count(UEV_PLATFORM_DISCONNECTED), 1);
}

TEST_F(Manager, ADeviceWithoutASerialNumberIsTaken) {
    Attach("", "RX2");
    Detect();
    EXPECT_TRUE(manager->IsConnected());
}

TEST_F(Manager, TheDetectorLeavesADeviceAloneUntilItsDisconnectionHasClosedIt) {
    auto device = Attach("TT01", "GRANDO3");
    Detect();
    Run(300);
    Received(device);
    // The link check fails once while the device stays attached; the detector's next pass falls into
    // the disconnection's light-off sends.
    bool disconnecting = false, passed = false;
    SetPlatformWaitFunction([&](int ms, TPlatformWaitKind) {
        clock->Advance(ms);
        if (disconnecting && !passed) {
            passed = true;
            detector->Detect();
        }
    });
    {
        std::lock_guard<std::recursive_mutex> lock(device->Mutex);
        device->FailNextQueueStatus(1);
    }
    disconnecting = true;
    manager->OnLinkCheckTimer();
    disconnecting = false;
    ASSERT_TRUE(passed);
    EXPECT_FALSE(manager->IsConnected());
    const auto frames = Received(device);
    EXPECT_EQ(WithCommand(frames, 0x71), (std::vector<Bytes>{{0x3A, 0x71, 0, 0, 0}}))
        << "the handle stayed valid to the end: the laser went off last";
    Detect();
    EXPECT_TRUE(manager->IsConnected()) << "closed, the device is found again";
}

TEST_F(Manager, NoCommandRunsOnAPlatformStillBeingConnected) {
    auto device = Attach("TT01", "GRANDO3");
    bool asked = false;
    SetPlatformWaitFunction([&](int ms, TPlatformWaitKind) {
        clock->Advance(ms);
        if (!asked && manager->Platform && !manager->IsConnected()) {
            asked = true;
            manager->StartProgram();
        }
    });
    Detect();
    ASSERT_TRUE(asked);
    EXPECT_TRUE(manager->IsConnected());
    EXPECT_FALSE(manager->IsProgramRunning());
    EXPECT_TRUE(WithCommand(Received(device), 0x0D).empty());
    EXPECT_EQ(listener->Count(UEV_PLATFORM_COMMAND_ERROR), 1);
}

TEST_F(Manager, ConnectingReportsFromTheDetectorThreadArePostedNotDispatched) {
    Attach("TT01", "GRANDO3");
    std::thread worker([&] { detector->Detect(); });
    worker.join();
    EXPECT_TRUE(listener->Events.empty()) << "nothing ran the listeners on the detector's thread";
    DeliverPosted();
    EXPECT_EQ(listener->Count(UEV_PLATFORM_CONNECTED), 1);
    EXPECT_GE(listener->Count(UEV_PLATFORM_UPDATE_STEPS), 1);
}

TEST_F(Manager, OldGenerationIsIdentifiedByItsTypeByte) {
    Attach("OLD1", "RX");
    Detect();
    ASSERT_TRUE(manager->IsConnected());
    EXPECT_EQ(manager->Platform->GetPlatformName(), "RX");
    EXPECT_FALSE(manager->NewCommunication);
    EXPECT_EQ(manager->Platform->FunctionsInfo, nullptr);
    Run(300);
    EXPECT_EQ(manager->Platform->Settings->Steps, 8);
    EXPECT_EQ(manager->Platform->Settings->WorkAngle, 360);
}

TEST_F(Manager, UnknownOrSilentDevicesAreClosedAgain) {
    TTempHome home;
    InitLogger();
    std::vector<std::string> lines;
    Logger()->SetLogStrings(&lines);
    Logger()->SetLogTarget(TLogger::TargetStrings);
    Attach("UNK1", "UNKNOWN");
    Attach("MUTE", "GRANDO3")->DropIdentificationAnswer(true);
    Detect();
    int unknown = 0;
    for (const std::string& line : lines)
        unknown += line.find("[TPlatformDetector]  Detector recieved exception: Unknown platform.") !=
                   std::string::npos;
    EXPECT_EQ(unknown, 2) << "the unknown type and the silent device";
    Logger()->SetLogStrings(nullptr);
    FinalizeLogger();
    EXPECT_FALSE(manager->IsConnected());
    EXPECT_FALSE(arm->IsConnected());
    std::uint32_t count = 0;
    FT_CreateDeviceInfoList(&count);
    for (std::uint32_t i = 0; i < count; ++i) {
        FT_HANDLE handle = 99;
        FT_GetDeviceInfoDetail(i, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &handle);
        EXPECT_EQ(handle, 0u) << "device " << i << " was left open";
    }
    // The next pass meets them closed and tries again, without cycling their ports.
    Detect();
    EXPECT_FALSE(manager->IsConnected());
}

TEST_F(Manager, TwoDevicesAreTakenOnePassEach) {
    Attach("ARM1", "Boomtrak");
    Attach("TT01", "RX2");
    Detect();
    EXPECT_TRUE(arm->IsConnected());
    EXPECT_FALSE(manager->IsConnected());
    Detect();
    EXPECT_TRUE(manager->IsConnected());
    EXPECT_EQ(arm->ConnectedSerialNumber(), "ARM1");
    EXPECT_EQ(manager->ConnectedSerialNumber(), "TT01");
    EXPECT_EQ(armListener->Count(UEV_PLATFORM_CONNECTED), 1);
}

TEST_F(Manager, ASecondTurntableDoesNotTakeOverTheFirst) {
    Attach("TT01", "GRANDO3");
    Detect();
    const FT_HANDLE handle = manager->Platform->Handle;
    auto second = Attach("TT02", "RX2");
    Detect();
    EXPECT_EQ(manager->ConnectedSerialNumber(), "TT01");
    EXPECT_EQ(manager->Platform->Handle, handle);
    std::uint32_t count = 0;
    FT_CreateDeviceInfoList(&count);
    FT_HANDLE listed = 99;
    FT_GetDeviceInfoDetail(1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &listed);
    EXPECT_EQ(listed, 0u) << "the second device is closed again";
}

TEST_F(Manager, EventsWithoutATurntableDoNothing) {
    EXPECT_TRUE(manager->SendEvent(std::make_unique<TApplicationClosePlatformEvent>()));
    EXPECT_TRUE(manager->SendEvent(std::make_unique<TStopPlatformDetectionEvent>()));
    EXPECT_TRUE(manager->SendEvent(std::make_unique<TPlatformStartVideoProgramEvent>()));
    EXPECT_TRUE(manager->SendEvent(std::make_unique<TBoomtrakAngleEvent>(10)));
    EXPECT_TRUE(listener->Events.empty());
}

TEST_F(Manager, LightEventReachesTheDeviceAndIsReportedBack) {
    auto device = Attach("TT01", "RX2");
    Detect();
    Run(300);
    Received(device);
    listener->Events.clear();
    TRequestedLightState entry;
    entry.Channel = 4;
    entry.Level = 60;
    EXPECT_TRUE(manager->SendEvent(std::make_unique<TPlatformChangeLightStateEvent>(entry)));
    EXPECT_EQ(Received(device), (std::vector<Bytes>{{0x3A, 0x34, 6, 0, 0xFF}}))
        << "tenths on a dimming step of 10";
    Run(100);
    EXPECT_EQ(listener->Count(UEV_PLATFORM_UPDATE_LIGHT_STATUS), 1);
    EXPECT_EQ(manager->Platform->GetLightByChannel(4)->Level, 60);
    EXPECT_EQ(listener->Count(UEV_PLATFORM_COMMAND_ERROR), 0);
}

TEST_F(Manager, LightsDimmedInTenthsAreSetWhenTheyComeBackInTheDevicesSteps) {
    auto device = Attach("TT01", "RX2");
    Detect();
    Run(300);
    Received(device);
    listener->Events.clear();
    TPlatform& platform = *manager->Platform;
    ASSERT_GE(platform.Lights.size(), 2u);
    const std::string first = platform.Lights[0]->GetSectionCode();
    const std::string second = platform.Lights[1]->GetSectionCode();
    platform.SetLightsFromString(first + "=45," + second + "=100");
    Run(200);
    EXPECT_EQ(platform.Lights[0]->Level, 40) << "45 travels as 4 tenths";
    EXPECT_EQ(listener->Count(UEV_PLATFORM_ALL_LIGHTS_SET), 1);

    platform.SetLightsFromString(first + "=47");
    Run(200);
    EXPECT_EQ(listener->Count(UEV_PLATFORM_ALL_LIGHTS_SET), 2);
}

TEST_F(Manager, ACommandFailingFiveTimesBecomesOneCommandError) {
    auto device = Attach("TT01", "GRANDO3");
    Detect();
    Run(300);
    listener->Events.clear();
    {
        std::lock_guard<std::recursive_mutex> lock(device->Mutex);
        device->FailNextWrites(5);
    }
    const auto start = clock->NowMs();
    manager->SendEvent(std::make_unique<TPlatformNextProgramEvent>());
    EXPECT_GE(clock->NowMs() - start, 5 * 1000) << "1 s after each failed attempt";
    ASSERT_EQ(listener->Count(UEV_PLATFORM_COMMAND_ERROR), 1);
    EXPECT_NE(listener->Last(UEV_PLATFORM_COMMAND_ERROR)->Value, 0);

    // A light that the model lacks fails the same way, with its channel in the message.
    listener->Events.clear();
    TRequestedLightState entry;
    entry.Channel = 9;
    entry.Level = 50;
    manager->SendEvent(std::make_unique<TPlatformChangeLightStateEvent>(entry));
    ASSERT_EQ(listener->Count(UEV_PLATFORM_COMMAND_ERROR), 1);
    EXPECT_EQ(listener->Last(UEV_PLATFORM_COMMAND_ERROR)->Text, "Can not find light \"9\"");

    // A command that succeeds at once raises no error.
    listener->Events.clear();
    manager->SendEvent(std::make_unique<TPlatformNextProgramEvent>());
    EXPECT_EQ(listener->Count(UEV_PLATFORM_COMMAND_ERROR), 0);
}

TEST_F(Manager, GarbageAndSplitFramesNeitherHangNorCrash) {
    auto device = Attach("TT01", "GRANDO3");
    Detect();
    Run(300);
    listener->Events.clear();
    {
        std::lock_guard<std::recursive_mutex> lock(device->Mutex);
        device->Inject({0x3A, 0x99, 1, 2, 3}, clock->NowMs());
        device->Inject({0x01, 0x02}, clock->NowMs());
    }
    Run(500);
    ASSERT_GE(listener->Count(UEV_PLATFORM_SEND_INFO), 1);
    EXPECT_EQ(listener->Events.front().Text, "99");

    // Frames that arrive in pieces long after each other are read as two short frames.
    {
        std::lock_guard<std::recursive_mutex> lock(device->Mutex);
        device->SplitFrames(2, 400);
    }
    TRequestedLightState entry;
    entry.Channel = 4;
    entry.Level = 30;
    manager->SendEvent(std::make_unique<TPlatformChangeLightStateEvent>(entry));
    Run(1000);
    EXPECT_TRUE(manager->IsConnected());
    // Queue status calls that fail make the link check disconnect.
    {
        std::lock_guard<std::recursive_mutex> lock(device->Mutex);
        device->FailNextQueueStatus(1);
    }
    manager->OnLinkCheckTimer();
    DeliverPosted();
    EXPECT_FALSE(manager->IsConnected());
    EXPECT_EQ(listener->Count(UEV_PLATFORM_DISCONNECTED), 1);
}

TEST_F(Manager, CameraArmMovesAndReportsItsStates) {
    auto device = Attach("ARM1", "Boomtrak");
    Detect();
    ASSERT_TRUE(arm->IsConnected());
    armListener->Events.clear();
    EXPECT_TRUE(arm->SendEvent(std::make_unique<TBoomtrakAngleEvent>(90)));
    EXPECT_EQ(arm->ArmAngularState, 1);
    Run(3000);
    EXPECT_EQ(arm->ArmAngularState, 2);
    ASSERT_NE(armListener->Last(UEV_PLATFORM_ARM_ANGLE), nullptr);
    EXPECT_EQ(armListener->Last(UEV_PLATFORM_ARM_ANGLE)->Value, 90);

    armListener->Events.clear();
    arm->ProcessBuffer({0x3A, 0x11, 0xFF, 0, 0});
    EXPECT_EQ(arm->ArmAngularState, 0);
    EXPECT_EQ(armListener->Count(UEV_PLATFORM_ARM_ANGLE), 0);
}

TEST_F(Manager, ApplicationCloseStopsDetectionAndClosesTheTurntable) {
    auto device = Attach("TT01", "GRANDO3");
    detector->Start();
    for (int i = 0; i < 500 && !manager->IsConnected(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(manager->IsConnected()) << "the detector thread connects the device";
    DeliverPosted();
    EXPECT_EQ(listener->Count(UEV_PLATFORM_CONNECTED), 1);
    manager->SendEvent(std::make_unique<TApplicationClosePlatformEvent>());
    EXPECT_TRUE(detector->Thread->Finished());
    EXPECT_EQ(listener->Count(UEV_APPLICATION_CLOSE), 1);
    std::uint32_t count = 0;
    FT_CreateDeviceInfoList(&count);
    FT_HANDLE listed = 99;
    FT_GetDeviceInfoDetail(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &listed);
    EXPECT_EQ(listed, 0u);
}

} // namespace
} // namespace platform_test
