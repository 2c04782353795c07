// The Canon driver end to end: detector, camera, commands and listener against simulated bodies.
#include "canon/canon_camera.h"
#include "canon/canon_camera_commands.h"
#include "canon/canon_camera_detector.h"

#include "camera/tests/fake_camera.h"
#include "core/logger.h"
#include "core/testing/full_folder.h"
#include "core/testing/temp_home.h"
#include "edsdk/simulator.h"
#include "simbody/studio.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace eds;

namespace {

class CanonDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::Reset();
        InitCameraManager();
        recorder = std::make_shared<TUIRecorder>();
        CameraManager()->UIEventManager().AddListener(recorder);
        detector = std::make_unique<TCanonCameraDetector>();
    }

    void TearDown() override
    {
        detector.reset();
        FinalizeCameraManager();
        sim::Reset();
    }

    // One turn of the GUI thread: each camera's executor ticks, then the SDK's callbacks and the
    // posted UI events are delivered.
    void Round()
    {
        TCameraManager& manager = *CameraManager();
        for (std::int32_t i = 0; i < manager.GetCameraCount(); ++i) {
            TCameraCommandExecutor* executor = manager.GetCameraByIndex(i)->CommandExecutor();
            executor->SetSleep([this](std::chrono::milliseconds d) { sleeps.push_back(d); });
            executor->OnTimer();
        }
        sim::PumpAllEvents();
        while (manager.UIEventManager().QueuedCount() > 0)
            manager.UIEventManager().OnTimer();
    }

    void Settle(int rounds = 30)
    {
        for (int i = 0; i < rounds; ++i)
            Round();
    }

    TCanonCamera* Camera(std::int32_t index = 0)
    {
        return dynamic_cast<TCanonCamera*>(CameraManager()->GetCameraByIndex(index));
    }

    // Finds the attached body and opens its session.
    TCanonCamera* Connect()
    {
        detector->Initialize();
        detector->OnTimer();
        Settle();
        TCanonCamera* camera = Camera();
        EXPECT_TRUE(camera);
        return camera;
    }

    void Send(std::unique_ptr<TCameraEvent> event, bool expected = true)
    {
        EXPECT_EQ(CameraManager()->SendEvent(std::move(event)), expected);
    }

    void SetPictureDestination(const std::string& name)
    {
        Send(std::make_unique<TCameraSetPicturePathEvent>((home.Path() / "pictures").string()));
        Send(std::make_unique<TCameraSetPictureNameEvent>(name));
    }

    static TBytes ReadFile(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return TBytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }

    TTempHome home;
    std::shared_ptr<TUIRecorder> recorder;
    std::unique_ptr<TCanonCameraDetector> detector;
    std::vector<std::chrono::milliseconds> sleeps;
};

TEST(CanonCamera, NamesPictureTypesAndFocusPoints)
{
    EXPECT_EQ(TCanonCamera::MakeCameraName(reinterpret_cast<EdsCameraRef>(std::uintptr_t{0x1200ABCDEF})),
              "TCanonCamera:00ABCDEF");

    struct Case {
        std::uint32_t format;
        const char* name;
        std::int32_t type;
    };
    for (const Case& c : {Case{0x0001, "a.mov", 5}, Case{0xB103, "b", 3}, Case{0x0008, "c", 4}, Case{0x0002, "d", 7},
                          Case{0, "e.mov", 0}, Case{0xB982, "MVI_1.MOV ", 9}, Case{0xB982, "x.Mp4", 12},
                          Case{0xB982, "x.wav", 0}})
        EXPECT_EQ(CanonPictureType(c.format, c.name), c.type) << c.name;

    EdsFocusInfo info{};
    info.pointCount = 3;
    info.points[0] = {1, 0, 0x12, {10, 20, 30, 40}, 0};
    info.points[1] = {0, 0, 2, {1, 1, 1, 1}, 0};
    info.points[2] = {1, 1, 4, {5, 6, 7, 8}, 0};
    TCameraFocusInfo focus = CanonFocusInfo(info);
    ASSERT_EQ(focus.Count, 2);
    EXPECT_EQ(focus.Points[0].Right, 40);
    EXPECT_EQ(focus.Points[0].Bottom, 60);
    EXPECT_EQ(focus.Points[0].State, 2);
    EXPECT_EQ(focus.Points[1].Left, 5);
    EXPECT_EQ(focus.Points[1].State, 4);

    // More accepted points than the record holds: the record is filled and no more.
    info.pointCount = kEdsMaxFocusPoints;
    for (auto& point : info.points)
        point = {1, 0, 3, {1, 1, 2, 2}, 0};
    focus = CanonFocusInfo(info);
    EXPECT_EQ(focus.Count, TCameraFocusInfo::MaxPoints);
    EXPECT_EQ(focus.Points[0].State, 0);
}

TEST_F(CanonDriverTest, FindsABodyOpensItsSessionAndReadsItsLists)
{
    sim::Body body = sim::Attach();
    detector->Initialize();
    detector->Initialize();
    EXPECT_TRUE(detector->SDKInitialized());
    detector->OnTimer();
    ASSERT_EQ(CameraManager()->GetCameraCount(), 1);
    TCanonCamera* camera = Camera();
    EXPECT_EQ(camera->CommandExecutor()->CommandCount(), 7u);
    EXPECT_EQ(camera->State(), TCamera::StateConnected);
    Settle();

    EXPECT_TRUE(body.SessionOpen());
    EXPECT_TRUE(body.CapacityAnnounced());
    EXPECT_EQ(body.Value(prop::SaveTo), value::SaveToHost);
    ASSERT_EQ(recorder->Connections.size(), 1u);
    EXPECT_EQ(recorder->Connections[0].first, "Canon Simulated Body");
    EXPECT_EQ(recorder->Connections[0].second, 1);
    EXPECT_EQ(camera->PortName(), "usb:001,001");
    ASSERT_EQ(recorder->Lists.count(UEV_CAMERA_SHUTTER_SPEED_LIST), 1u);
    const TPropertyList& shutter = recorder->Lists[UEV_CAMERA_SHUTTER_SPEED_LIST];
    ASSERT_FALSE(shutter.empty());
    EXPECT_EQ(shutter[0].Text, "30s");
    EXPECT_EQ(shutter[0].Value, 0x10);
    EXPECT_EQ(recorder->Lists[UEV_CAMERA_IMAGE_SIZE_LIST][0].Text, " JPEG, Large, Fine Quality");
    EXPECT_EQ(recorder->Lists.size(), 5u);
    ASSERT_EQ(recorder->Shifts.size(), 1u);
    EXPECT_FALSE(recorder->Shifts[0].NotAvailable);
    EXPECT_EQ(camera->GetBatteryLevel(), "80%");
    EXPECT_EQ(camera->GetCameraModeName(), "Manual");

    // The same body at the next poll is the same camera.
    detector->OnTimer();
    EXPECT_EQ(CameraManager()->GetCameraCount(), 1);
    EXPECT_EQ(camera->GetCameraName(), TCanonCamera::MakeCameraName(camera->CameraRef));
}

TEST_F(CanonDriverTest, TwoBodiesBecomeTwoCamerasInOnePoll)
{
    sim::Attach();
    sim::Attach();
    detector->Initialize();
    detector->OnTimer();
    ASSERT_EQ(CameraManager()->GetCameraCount(), 2);
    EXPECT_EQ(CameraManager()->GetCurrentCamera(), Camera(1));
    EXPECT_EQ(Camera(0)->CommandExecutor()->CommandCount(), 7u);
    EXPECT_EQ(Camera(1)->CommandExecutor()->CommandCount(), 7u);
    Settle();
    EXPECT_EQ(recorder->Connections.size(), 2u);
}

TEST_F(CanonDriverTest, APictureIsTakenDownloadedAndStoredUnderItsSeriesName)
{
    sim::Body body = sim::Attach();
    TCanonCamera* camera = Connect();
    SetPictureDestination("Shoe_[c2]");
    std::vector<bool> downloading;
    recorder->OnEvent = [&](const TUIEvent& event) {
        if (event.EventType == UEV_CAMERA_ITEM_AVAILABLE || event.EventType == UEV_DOWNLOAD_PICTURE_SUCCESS) {
            downloading.push_back(camera->DownloadInProgress);
        }
    };

    Send(std::make_unique<TCameraTakePictureEvent>());
    EXPECT_EQ(recorder->Count(UEV_BEFORE_TAKE_PICTURE), 1);
    Settle();
    EXPECT_EQ(downloading, (std::vector<bool>{true, true})) << "set for the whole download";
    EXPECT_FALSE(camera->DownloadInProgress);
    EXPECT_EQ(body.Calls(sim::Call::SendCommand).at(0).param, cmd::ShutterFully);
    EXPECT_EQ(recorder->Count(UEV_TAKE_PICTURE_SUCCESS), 1);
    EXPECT_EQ(recorder->Count(UEV_CAMERA_ITEM_AVAILABLE), 1);
    ASSERT_EQ(recorder->SavedFiles.size(), 1u);
    const fs::path saved = recorder->SavedFiles[0];
    EXPECT_EQ(saved.filename(), "Shoe_01.jpg");
    const TBytes bytes = ReadFile(saved.string());
    EXPECT_EQ(bytes, camera->PictureStream);
    EXPECT_EQ(camera->PictureInfo.Width, 960);
    EXPECT_EQ(recorder->Count(UEV_DOWNLOAD_PICTURE_SUCCESS), 1);
    EXPECT_TRUE(recorder->Errors.empty());
    EXPECT_EQ(body.ItemsForHost(), 0u);

    // The item and the stream of the download are let go.
    const size_t live = sim::LiveObjectCount();
    Send(std::make_unique<TCameraTakePictureEvent>());
    Settle();
    EXPECT_EQ(sim::LiveObjectCount(), live);
    ASSERT_EQ(recorder->SavedFiles.size(), 2u);
    EXPECT_EQ(fs::path(recorder->SavedFiles[1]).filename(), "Shoe_02.jpg");
}

TEST_F(CanonDriverTest, AFullLogFolderDoesNotStopTheDownload)
{
    const TFullFolder full(home.ConfigFolder() / "log");
    InitLogger();
    sim::Body body = sim::Attach();
    TCanonCamera* camera = Connect();
    SetPictureDestination("Shoe_[c2]");
    Send(std::make_unique<TCameraTakePictureEvent>());
    Settle();
    ASSERT_EQ(recorder->SavedFiles.size(), 1u);
    EXPECT_EQ(ReadFile(recorder->SavedFiles[0]), camera->PictureStream);
    EXPECT_TRUE(recorder->Errors.empty());
    EXPECT_GT(LostLogLineCount(), 0);
    FinalizeLogger();
}

TEST_F(CanonDriverTest, ASamplePictureIsShownNotStored)
{
    sim::Body body = sim::Attach();
    TCanonCamera* camera = Connect();
    SetPictureDestination("Sample");
    Send(std::make_unique<TCameraEvent>(CEV_TAKE_SAMPLE_PICTURE));
    Settle();
    EXPECT_EQ(body.Calls(sim::Call::SendCommand).at(0).param, cmd::ShutterFullyNoAutofocus);
    EXPECT_TRUE(recorder->SavedFiles.empty());
    EXPECT_EQ(recorder->Count(UEV_DOWNLOAD_SAMPLE_PICTURE_SUCCESS), 1);
    EXPECT_EQ(recorder->Count(UEV_DOWNLOAD_PICTURE_SUCCESS), 1);
    EXPECT_FALSE(camera->SamplePicture);
    EXPECT_FALSE(camera->PictureStream.empty());
}

TEST_F(CanonDriverTest, BusyAnswersAreRetriedThenReported)
{
    sim::Body body = sim::Attach();
    Connect();
    body.FailNext(sim::Call::SendCommand, err::DeviceBusy, 4);
    Send(std::make_unique<TCameraTakePictureEvent>());
    Settle();
    EXPECT_TRUE(recorder->Errors.empty());
    EXPECT_EQ(recorder->SavedFiles.size(), 0u) << "no picture folder set: the picture goes nowhere";
    EXPECT_EQ(body.ShotsTaken(), 1);

    body.FailNext(sim::Call::SendCommand, err::DeviceBusy, 5);
    Send(std::make_unique<TCameraTakePictureEvent>());
    Settle();
    ASSERT_EQ(recorder->Errors.size(), 1u);
    EXPECT_EQ(recorder->Errors[0].ResultCode, 129);
    EXPECT_EQ(recorder->Errors[0].ErrorText, "Device busy");
    EXPECT_EQ(recorder->Errors[0].Kind, TCameraCommandResult::KindTakePicture);
    EXPECT_EQ(body.ShotsTaken(), 1);
}

TEST_F(CanonDriverTest, LiveViewDeliversFramesWhileItIsOn)
{
    sim::BodyConfig config;
    config.rollPitch = true;
    sim::Body body = sim::Attach(config);
    TCanonCamera* camera = Connect();
    Send(std::make_unique<TCameraEvent>(CEV_START_LIVE_VIEW));
    Settle(2);
    EXPECT_EQ(recorder->Count(UEV_BEGIN_LIVE_VIEW), 1);
    EXPECT_TRUE(camera->LiveView());
    EXPECT_TRUE(camera->LiveViewTimer().isActive());

    camera->OnLiveViewTimer();
    simbody::TheStudio().SetAngle(30);  // the turntable turns between the frames
    camera->OnLiveViewTimer();
    ASSERT_EQ(recorder->Frames.size(), 2u);
    EXPECT_NE(recorder->Frames[0], recorder->Frames[1]);
    EXPECT_EQ(recorder->Count(UEV_CAMERA_PICTURE_SIZE_INFO), 2);
    EXPECT_EQ(recorder->Count(UEV_CAMERA_PICTURE_ZOOM_INFO), 2);
    EXPECT_EQ(recorder->Count(UEV_CAMERA_POSITION_INFO), 2) << "the level sensor was switched on";

    Send(std::make_unique<TCameraEvent>(CEV_ZOOM_IN));
    Send(std::make_unique<TCameraEvent>(CEV_ZOOM_IN));
    Send(std::make_unique<TCameraEvent>(CEV_ZOOM_OUT));
    Settle(4);
    EXPECT_EQ(recorder->Zooms, (std::vector<TUIRecorder::Zoom>{{true, true, false}, {true, true, false}, {false, false, true}}));

    Send(std::make_unique<TCameraEvent>(CEV_STOP_LIVE_VIEW));
    Settle(2);
    EXPECT_FALSE(camera->LiveView());
    EXPECT_EQ(body.Value(prop::LiveViewOutput), value::LiveViewOff);
    camera->OnLiveViewTimer();
    EXPECT_EQ(recorder->Frames.size(), 2u);
}

TEST_F(CanonDriverTest, SettingsReachTheBodyAsTheCameraExpectsThem)
{
    sim::Body body = sim::Attach();
    TCanonCamera* camera = Connect();
    recorder->Lists.clear();
    camera->MultiFocusStepSize = 3;
    Send(std::make_unique<TCameraWhiteBalanceChangeEvent>(3, 2));
    Send(std::make_unique<TCameraEvent>(CEV_START_LIVE_VIEW));
    Send(TCameraEvent::CreateWithParam(CEV_SET_CAMERA_FOCUS_FAR, 7));
    Send(TCameraEvent::CreateWithParam(CEV_SET_CAMERA_FOCUS_NEAR_MULTI, 2));
    Send(TCameraEvent::CreateWithParam(CEV_SET_CAMERA_ISO_SPEED, 0x50));
    Send(std::make_unique<TCameraZoomMoveToEvent>(TRect{100, 200, 0, 0}));
    // Payload types sent as plain events carry nothing and change nothing.
    Send(std::make_unique<TCameraEvent>(CEV_SET_CAMERA_WHITE_BALANCE_SHIFT));
    Send(std::make_unique<TCameraEvent>(CEV_ZOOM_MOVE_TO));
    Settle(8);
    EXPECT_TRUE(recorder->Errors.empty());
    EXPECT_EQ(body.Values(prop::WhiteBalanceShift), (std::vector<std::int32_t>{3, -2}));
    EXPECT_EQ(body.Value(prop::IsoSpeed), 0x50);
    EXPECT_EQ(camera->GetZoomPosition().Left, 100);
    EXPECT_EQ(camera->GetZoomPosition().Top, 200);

    std::vector<std::int32_t> drives;
    for (const sim::LoggedCall& call : body.Calls(sim::Call::SendCommand))
        if (call.id == cmd::DriveLens)
            drives.push_back(call.param);
    EXPECT_EQ(drives, (std::vector<std::int32_t>{0x8002, 3, 3}));
    EXPECT_EQ(std::count(sleeps.begin(), sleeps.end(), std::chrono::milliseconds(camera->MultiFocusStepDelay)), 2);
    // Locked writes lock and unlock the camera's controls.
    EXPECT_EQ(body.LockDepth(), 0);
    EXPECT_GT(body.Calls(sim::Call::SendStatusCommand).size(), 4u);
    // Every write reports back: the new ISO list arrives.
    EXPECT_EQ(recorder->Lists.count(UEV_CAMERA_ISO_SPEED_LIST), 1u);
}

TEST_F(CanonDriverTest, UnpluggingClosesTheCameraAndTheNextPollRemovesIt)
{
    sim::Body body = sim::Attach();
    TCanonCamera* camera = Connect();
    body.Detach();
    Round();
    EXPECT_EQ(camera->State(), TCamera::StateNotConnected);
    EXPECT_EQ(recorder->Count(UEV_CAMERA_DISCONNECTED), 1);
    detector->OnTimer();
    EXPECT_EQ(CameraManager()->GetCameraCount(), 0);
    EXPECT_EQ(sim::LiveObjectCount(), 0u);
}

TEST_F(CanonDriverTest, ABodyVanishingDuringADownloadLeavesNoPicture)
{
    sim::Body body = sim::Attach();
    Connect();
    SetPictureDestination("Lost");
    body.VanishDuringNextDownload();
    Send(std::make_unique<TCameraTakePictureEvent>());
    Settle();
    EXPECT_TRUE(recorder->SavedFiles.empty());
    EXPECT_FALSE(fs::exists(home.Path() / "pictures"));
    ASSERT_EQ(recorder->Errors.size(), 1u);
    EXPECT_EQ(recorder->Errors[0].ErrorText, "Port disconnected");
    EXPECT_EQ(recorder->Count(UEV_CAMERA_DISCONNECTED), 1);
}

TEST_F(CanonDriverTest, MovieRecordingOnBodiesWithAndWithoutTheFixedMovieMode)
{
    for (const bool fixedMovie : {true, false}) {
        SCOPED_TRACE(fixedMovie);
        sim::BodyConfig config;
        config.fixedMovie = fixedMovie;
        sim::Body body = sim::Attach(config);
        TCanonCamera* camera = Connect();
        SetPictureDestination("Spin");

        Send(std::make_unique<TCameraEvent>(CEV_INITIALIZE_VIDEO_RECORDING));
        EXPECT_EQ(body.Value(prop::ShootingMode), value::ModeMovie);
        EXPECT_EQ(body.Value(prop::SaveTo), value::SaveToCamera);
        Send(std::make_unique<TCameraEvent>(CEV_START_VIDEO_RECORDING));
        Send(std::make_unique<TCameraEvent>(CEV_STOP_VIDEO_RECORDING));
        Settle();
        ASSERT_EQ(recorder->SavedMovies.size(), 1u);
        EXPECT_EQ(fs::path(recorder->SavedMovies[0]).extension(), ".mov");
        std::ifstream movie(recorder->SavedMovies[0], std::ios::binary);
        char head[8] = {};
        movie.read(head, sizeof head);
        EXPECT_EQ(std::string(head + 4, head + 8), "ftyp") << "a QuickTime movie of the studio";
        EXPECT_EQ(recorder->Count(UEV_DOWNLOAD_MOVIE_SUCCESS), 1);
        EXPECT_EQ(body.ItemsOnCard(), 0u) << "the movie is deleted on the camera once stored";

        Send(std::make_unique<TCameraEvent>(CEV_FINALIZE_VIDEO_RECORDING));
        Settle();
        EXPECT_EQ(body.Value(prop::ShootingMode), value::ModeManual);
        if (!fixedMovie) {
            EXPECT_EQ(body.Value(prop::SaveTo), value::SaveToHost);
        }
        EXPECT_TRUE(recorder->Errors.empty());
        EXPECT_EQ(camera->State(), TCamera::StateConnected);

        body.Detach();
        Settle(2);
        detector->OnTimer();
        recorder->SavedMovies.clear();
        recorder->Types.clear();
    }
}

TEST_F(CanonDriverTest, ACancelledRecordingIsDeletedAndAFailedPreparationAnswersFalse)
{
    sim::Body body = sim::Attach();
    Connect();
    SetPictureDestination("Spin");
    Send(std::make_unique<TCameraEvent>(CEV_INITIALIZE_VIDEO_RECORDING));
    Send(std::make_unique<TCameraEvent>(CEV_START_VIDEO_RECORDING));
    Send(std::make_unique<TCameraEvent>(CEV_CANCEL_VIDEO_RECORDING));
    Settle();
    EXPECT_TRUE(recorder->SavedMovies.empty());
    EXPECT_EQ(recorder->Count(UEV_CAMERA_ITEM_CANCELLED), 1);
    EXPECT_EQ(body.ItemsOnCard(), 0u);

    // A body whose mode dial decides: the preparation fails without an error event.
    sim::BodyConfig dial;
    dial.softwareModeSelect = false;
    sim::Body locked = sim::Attach(dial);
    body.Detach();
    Settle(2);
    detector->OnTimer();
    Settle();
    ASSERT_EQ(CameraManager()->GetCameraCount(), 1);
    Send(std::make_unique<TCameraEvent>(CEV_INITIALIZE_VIDEO_RECORDING), false);
    EXPECT_TRUE(recorder->Errors.empty());
    EXPECT_EQ(locked.Value(prop::ShootingMode), value::ModeManual);

    // No card at all: likewise refused.
    sim::BodyConfig noCard;
    noCard.volumes = {sim::Volume{0, 0, 0, ""}};
    sim::Body empty = sim::Attach(noCard);
    locked.Detach();
    Settle(2);
    detector->OnTimer();
    Settle();
    Send(std::make_unique<TCameraEvent>(CEV_INITIALIZE_VIDEO_RECORDING), false);
}

TEST_F(CanonDriverTest, ClosingTheProgramReleasesTheLiveView)
{
    sim::Body body = sim::Attach();
    TCanonCamera* camera = Connect();
    Send(std::make_unique<TCameraEvent>(CEV_START_LIVE_VIEW));
    Settle(2);
    Send(std::make_unique<TApplicationCloseCameraEvent>());
    Settle(2);
    EXPECT_EQ(recorder->Count(UEV_APPLICATION_CLOSE), 1);
    EXPECT_FALSE(camera->LiveView());
    EXPECT_EQ(body.Value(prop::LiveViewOutput), value::LiveViewOff);
}

TEST_F(CanonDriverTest, TheProgramsDetectorGetsItsCallbacksThroughTheEventLoop)
{
    sim::Body body = sim::Attach();
    InitCanonCameraDetector();
    TCanonCameraDetector& program = *CanonCameraDetector();
    program.Initialize();
    program.OnTimer();
    SetPictureDestination("Loop");
    for (int i = 0; i < 10; ++i)
        Round();
    Send(std::make_unique<TCameraTakePictureEvent>());
    for (int i = 0; i < 5; ++i) {
        Round();
        EXPECT_EQ(sim::PumpEvents(), 0u) << "callbacks go through the event loop";
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(recorder->SavedFiles.size(), 1u);
    FinalizeCanonCameraDetector();
    EXPECT_EQ(CanonCameraDetector(), nullptr);
}

TEST_F(CanonDriverTest, SdkThatDoesNotStartIsReported)
{
    sim::FailNext(sim::Call::InitializeSDK, 2);
    try {
        detector->Initialize();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Can not initialize Canon SDK. Error: 2");
    }
    EXPECT_FALSE(detector->SDKInitialized());
    EXPECT_FALSE(detector->Timer().isActive());
}

}  // namespace
