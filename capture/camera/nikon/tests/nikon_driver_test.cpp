// The Nikon driver end to end: the detector loads the simulated module from the module list, and
// its objects, commands and listener drive the simulated cameras.
#include "nikon/nikon_camera_commands.h"
#include "nikon/nikon_camera_detector.h"
#include "nikon/nikon_object.h"

#include "camera/tests/fake_camera.h"
#include "core/config_folder.h"
#include "core/logger.h"
#include "core/testing/temp_home.h"
#include "maid/module_library.h"
#include "maid/simulated_module.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace maid;

namespace {

const std::string kModule = sim::kSimulatedModuleName;

class NikonDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetProgramFolder(KAVENDA_PROGRAM_DIR);
        SetNikonPassSleep([](std::chrono::milliseconds) {});
        InitLogger();
        Logger()->SetLogStrings(&logLines);
        Logger()->SetLogTarget(TLogger::TargetStrings);
        LoadError error;
        library = ModuleLibrary::Open(kModule + ".md3", KAVENDA_PROGRAM_DIR, error);
        ASSERT_TRUE(library) << error.text;
        control = reinterpret_cast<sim::ControlProc>(library->Find(sim::kControlSymbol, error))();
        control->Reset();
        InitCameraManager();
        recorder = std::make_shared<TUIRecorder>();
        CameraManager()->UIEventManager().AddListener(recorder);
        WriteModuleList(kModule + "=Simulated camera\n");
        detector = std::make_unique<TNikonCameraDetector>();
    }

    void TearDown() override
    {
        detector.reset();
        FinalizeCameraManager();
        if (control)
            control->Reset();
        library.reset();
        FinalizeLogger();
        SetNikonPassSleep(nullptr);
        SetProgramFolder("");
    }

    void WriteModuleList(const std::string& text)
    {
        fs::create_directories(home.ConfigFolder());
        std::ofstream(home.ConfigFolder() / "NikonModulesList.ini") << text;
    }

    // One 100 ms turn of the GUI thread: each executor runs a command; every tenth turn the
    // objects' one-second pass timers fire too. Posted UI events arrive.
    void Round()
    {
        const bool passTimers = ++turns % 10 == 0;
        const auto turn = [&](TNikonObject* object) {
            object->CommandExecutor()->SetSleep([this](std::chrono::milliseconds d) { sleeps.push_back(d); });
            if (passTimers && object->AsyncTimerEnabled())
                object->OnAsyncTimer();
            object->CommandExecutor()->OnTimer();
        };
        for (const auto& module : detector->Modules())
            turn(module.get());
        // A pass may let go of a closed camera: each one is looked up again when its turn comes.
        TCameraManager& manager = *CameraManager();
        std::vector<std::string> names;
        for (std::int32_t i = 0; i < manager.GetCameraCount(); ++i)
            names.push_back(manager.GetCameraByIndex(i)->GetCameraName());
        for (const std::string& name : names) {
            if (auto* object = static_cast<TNikonObject*>(manager.FindCameraByName(name)))
                turn(object);
        }
        while (manager.UIEventManager().QueuedCount() > 0)
            manager.UIEventManager().OnTimer();
    }

    void Settle(int rounds = 60)
    {
        for (int i = 0; i < rounds; ++i)
            Round();
    }

    TNikonObject* Source(std::int32_t index = 0)
    {
        return dynamic_cast<TNikonObject*>(CameraManager()->GetCameraByIndex(index));
    }

    TNikonObject* Connect(const sim::CameraConfig& config = {})
    {
        cameraId = control->AttachCamera(config);
        detector->Initialize();
        Settle();
        TNikonObject* source = Source();
        EXPECT_TRUE(source);
        return source;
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

    bool Logged(const std::string& text) const
    {
        return std::any_of(logLines.begin(), logLines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    std::vector<std::uint32_t> CapturesStarted() const
    {
        std::vector<std::uint32_t> started;
        for (const sim::CallRecord& call : control->Calls())
            if (call.command == cmd::CapStart && call.objectType == object::Source)
                started.push_back(call.param);
        return started;
    }

    TTempHome home;
    std::vector<std::string> logLines;
    std::unique_ptr<ModuleLibrary> library;
    sim::Control* control = nullptr;
    uint32_t cameraId = 0;
    std::shared_ptr<TUIRecorder> recorder;
    std::unique_ptr<TNikonCameraDetector> detector;
    std::vector<std::chrono::milliseconds> sleeps;
    int turns = 0;
};

TEST_F(NikonDriverTest, TheModuleListDecidesWhatIsLoaded)
{
    WriteModuleList("#Disabled=off\n" + kModule + "=first\nMissing=gone\n" + kModule + "=again\n");
    detector->Initialize();
    EXPECT_TRUE(detector->Initialized());
    EXPECT_EQ(detector->Modules().size(), 2u) << "a name listed twice gives two module objects";
    EXPECT_EQ(detector->LibraryCount(), 2u);
    EXPECT_EQ(detector->CurrentModule(), detector->Modules().back().get());
    EXPECT_TRUE(Logged("InitializeNikonModules: loading module \"" + kModule + "\" success"));
    EXPECT_TRUE(Logged("InitializeNikonModules: exception loading module \"Missing\"!: LoadLibrary Failed. "
                       "GetLastError: "));
    EXPECT_TRUE(Logged("Missing.md3"));
    EXPECT_FALSE(Logged("Disabled"));
    Settle(20);
    EXPECT_EQ(detector->Modules()[0]->DeviceName(), sim::kDefaultModuleName);

    // Loading again starts from nothing.
    WriteModuleList("#" + kModule + "=all disabled\n");
    detector->Initialize();
    EXPECT_TRUE(detector->Modules().empty());
    EXPECT_EQ(detector->LibraryCount(), 0u);
    EXPECT_EQ(control->OpenObjects(), 0u) << "freed module objects are closed";
}

TEST_F(NikonDriverTest, ACameraIsFoundOpenedAndAnnouncedWithItsNameAndPort)
{
    TNikonObject* source = Connect();
    ASSERT_EQ(CameraManager()->GetCameraCount(), 1);
    EXPECT_EQ(source->Object.type, object::Source);
    EXPECT_EQ(source->Object.clientRef, 100u + cameraId);
    EXPECT_EQ(source->DeviceName(), "Nikon Simulated Body");
    ASSERT_EQ(recorder->Connections.size(), 1u);
    EXPECT_EQ(recorder->Connections[0].first, "Nikon Simulated Body");
    EXPECT_EQ(recorder->Connections[0].second, 1);
    EXPECT_EQ(source->GetCameraName().rfind("TNikonObject:Source[Nikon Simulated Body]:", 0), 0u);

    EXPECT_EQ(recorder->Lists[UEV_CAMERA_IMAGE_QUALITY_LIST].at(2).Text, "JPEG Fine");
    EXPECT_EQ(recorder->Lists[UEV_CAMERA_SHUTTER_SPEED_LIST].size(), 13u);
    EXPECT_EQ(recorder->Lists[UEV_CAMERA_ISO_SPEED_LIST].at(0).Text, "100");
    EXPECT_EQ(recorder->Lists.size(), 6u);
    EXPECT_EQ(recorder->Count(UEV_CAMERA_WHITE_BALANCE_RESOLUTION), 1);
    EXPECT_EQ(recorder->Count(UEV_CAMERA_AF_STATUS_INFO), 1);
    EXPECT_TRUE(recorder->Errors.empty());
    EXPECT_EQ(source->GetBatteryLevel(), "80%");
    EXPECT_EQ(source->GetCameraModeKind(), TCameraModeRec::KindManual);
    EXPECT_FALSE(detector->Modules()[0]->AsyncTimerEnabled()) << "the module rests while its camera is open";
}

TEST_F(NikonDriverTest, LoadingAgainWhileACommandRunsLeavesEverythingInPlace)
{
    TNikonObject* source = Connect();
    // A box opened inside a command lets the user press the detect button meanwhile.
    std::string refused;
    auto command = std::make_unique<TScriptedCommand>(source, std::deque<std::int32_t>{0});
    command->OnExecute = [&] {
        try {
            detector->Initialize();
        } catch (const std::runtime_error& e) {
            refused = e.what();
        }
    };
    source->CommandExecutor()->AddCommand(std::move(command));
    Settle(2);
    EXPECT_EQ(refused, "Can not initialize Nikon SDK");
    ASSERT_EQ(CameraManager()->GetCameraCount(), 1);
    EXPECT_EQ(Source(), source);
    EXPECT_EQ(detector->Modules().size(), 1u);

    detector->Initialize(); // once the command has ended
    EXPECT_EQ(CameraManager()->GetCameraCount(), 0);
}

TEST_F(NikonDriverTest, PropertiesAndTheWhiteBalanceShiftAreSetAndReadBack)
{
    Connect();
    Send(TCameraEvent::CreateWithParam(CEV_SET_CAMERA_ISO_SPEED, 3));
    Send(TCameraEvent::CreateWithParam(CEV_SET_CAMERA_SHUTTER_SPEED, 8));
    Send(std::make_unique<TCameraWhiteBalanceChangeEvent>(-4, 9));
    Send(std::make_unique<TCameraGetWhiteBalanceEvent>());
    // Payload types sent as plain events carry nothing and change nothing.
    Send(std::make_unique<TCameraEvent>(CEV_SET_CAMERA_WHITE_BALANCE_SHIFT));
    Send(std::make_unique<TCameraEvent>(CEV_ZOOM_MOVE_TO));
    Settle(20);
    EXPECT_TRUE(recorder->Errors.empty());
    EXPECT_EQ(control->EnumIndex(cameraId, cap::IsoSpeed), 3u);
    EXPECT_EQ(control->EnumIndex(cameraId, cap::ShutterSpeed), 8u);
    // This family's grid is 25 wide; what is written reads back the same.
    EXPECT_EQ(control->RangeIndex(cameraId, cap::WhiteBalanceShiftAuto), 25u * (9 + 24) + (-4 + 12));
    ASSERT_EQ(recorder->Shifts.size(), 2u);
    EXPECT_EQ(recorder->Shifts.back().ShiftA, -4);
    EXPECT_EQ(recorder->Shifts.back().ShiftB, 9);

    control->FailNext(cmd::CapSet, cap::IsoSpeed, result::DeviceBusy, 4);
    Send(TCameraEvent::CreateWithParam(CEV_SET_CAMERA_ISO_SPEED, 1));
    Settle(20);
    EXPECT_TRUE(recorder->Errors.empty());
    EXPECT_EQ(control->EnumIndex(cameraId, cap::IsoSpeed), 1u);
    control->FailNext(cmd::CapSet, cap::IsoSpeed, result::DeviceBusy, 5);
    Send(TCameraEvent::CreateWithParam(CEV_SET_CAMERA_ISO_SPEED, 2));
    Settle(20);
    ASSERT_EQ(recorder->Errors.size(), 1u);
    EXPECT_EQ(recorder->Errors[0].ErrorText, "Device busy");
}

TEST_F(NikonDriverTest, TheCoarseGridCentreIs84)
{
    control->Reset("Type0009 Module");
    Connect();
    Send(std::make_unique<TCameraWhiteBalanceChangeEvent>(0, 0));
    Settle(20);
    EXPECT_EQ(control->RangeIndex(cameraId, cap::WhiteBalanceShiftAuto), 84u);
}

TEST_F(NikonDriverTest, APictureIsTakenAndDownloadedInBlocksUnderItsSeriesName)
{
    sim::CameraConfig config;
    config.blockSize = 16 * 1024;
    TNikonObject* source = Connect(config);
    SetPictureDestination("Vase_[c]");
    Send(std::make_unique<TCameraTakePictureEvent>());
    EXPECT_EQ(recorder->Count(UEV_BEFORE_TAKE_PICTURE), 1);
    Settle(20);
    EXPECT_EQ(CapturesStarted(), std::vector<std::uint32_t>{cap::CaptureWithAutofocus});
    EXPECT_EQ(control->UnsignedValue(cameraId, cap::PreCapture), 1u);
    EXPECT_EQ(recorder->Count(UEV_TAKE_PICTURE_SUCCESS), 1);
    ASSERT_EQ(recorder->SavedFiles.size(), 1u);
    EXPECT_EQ(fs::path(recorder->SavedFiles[0]).filename(), "Vase_001.jpg");
    EXPECT_GT(source->PictureStream.size(), config.blockSize) << "more than one block";
    EXPECT_EQ(fs::file_size(recorder->SavedFiles[0]), source->PictureStream.size());
    EXPECT_EQ(recorder->Count(UEV_DOWNLOAD_PICTURE_SUCCESS), 1);
    EXPECT_EQ(control->ShotsWaiting(cameraId), 0);
    EXPECT_TRUE(recorder->Errors.empty());

    // A sample picture is shown, not stored.
    Send(std::make_unique<TCameraEvent>(CEV_TAKE_SAMPLE_PICTURE));
    Settle(20);
    EXPECT_EQ(recorder->SavedFiles.size(), 1u);
    EXPECT_EQ(recorder->Count(UEV_DOWNLOAD_SAMPLE_PICTURE_SUCCESS), 1);
    EXPECT_FALSE(source->SamplePicture);
}

TEST_F(NikonDriverTest, CaptureChoicesFollowLiveViewAndTheCamerasAnswers)
{
    TNikonObject* source = Connect();
    Send(std::make_unique<TCameraEvent>(CEV_START_LIVE_VIEW));
    Settle(20);
    ASSERT_TRUE(source->LiveView());

    Send(std::make_unique<TCameraEvent>(CEV_TAKE_PICTURE_NOAF));
    Settle(20);
    EXPECT_EQ(CapturesStarted(), std::vector<std::uint32_t>{cap::Capture});
    EXPECT_TRUE(source->LiveView()) << "live view keeps running";

    control->ClearCalls();
    Send(std::make_unique<TCameraTakePictureEvent>());
    Round();
    EXPECT_EQ(CapturesStarted(), std::vector<std::uint32_t>{cap::CaptureWithAutofocus});
    EXPECT_FALSE(source->LiveView());
    Settle(20);
    EXPECT_TRUE(source->LiveView()) << "live view comes back after the picture";

    control->ClearCalls();
    control->FailNext(cmd::CapStart, cap::CaptureWithAutofocus, 150);
    Send(std::make_unique<TCameraTakePictureEvent>());
    Settle(20);
    EXPECT_EQ(CapturesStarted(), (std::vector<std::uint32_t>{cap::CaptureWithAutofocus, cap::Capture}));
    EXPECT_TRUE(Logged("Capture not available: 150"));
    EXPECT_EQ(recorder->Count(UEV_TAKE_PICTURE_SUCCESS), 3);
    EXPECT_TRUE(recorder->Errors.empty());
    EXPECT_EQ(control->ShotsTaken(cameraId), 3);
}

TEST_F(NikonDriverTest, LiveViewFramesZoomAndFocus)
{
    TNikonObject* source = Connect();
    Send(std::make_unique<TCameraEvent>(CEV_START_LIVE_VIEW));
    Settle(20);
    EXPECT_EQ(recorder->Count(UEV_BEGIN_LIVE_VIEW), 1);
    source->OnLiveViewTimer();
    ASSERT_EQ(recorder->Frames.size(), 1u);
    EXPECT_EQ(recorder->Frames[0].at(0), 0xFF) << "the header is not part of the frame";
    EXPECT_EQ(source->LiveViewImageRect, (TRect{0, 0, 6000, 4000}));

    for (int i = 0; i < 6; ++i)
        Send(std::make_unique<TCameraEvent>(CEV_ZOOM_IN));
    Settle(20);
    std::vector<bool> zoomed;
    for (const TUIRecorder::Zoom& zoom : recorder->Zooms)
        zoomed.push_back(zoom.Zoomed);
    EXPECT_EQ(zoomed, (std::vector<bool>{true, true, true, true, true, false})) << "from 100% back to full";

    source->MultiFocusStepSize = 2;
    Send(TCameraEvent::CreateWithParam(CEV_SET_CAMERA_FOCUS_NEAR_MULTI, 2));
    Settle(20);
    EXPECT_EQ(control->FocusPosition(cameraId), 5000 - 3 * 100) << "Count 2 drives three steps";
    EXPECT_EQ(std::count(sleeps.begin(), sleeps.end(), std::chrono::milliseconds(source->MultiFocusStepDelay)), 3);

    Send(std::make_unique<TCameraEvent>(CEV_STOP_LIVE_VIEW));
    EXPECT_FALSE(source->LiveView()) << "stopping runs at once";
    EXPECT_EQ(control->UnsignedValue(cameraId, cap::LiveViewStatus), 0u);
}

TEST_F(NikonDriverTest, AMovieIsRecordedAndStored)
{
    sim::CameraConfig config;
    config.recordMovies = false;  // a stand-in of several transfer blocks
    config.movieBytes = 9 * 1024 * 1024;
    Connect(config);
    SetPictureDestination("Turn");
    Send(std::make_unique<TCameraEvent>(CEV_INITIALIZE_VIDEO_RECORDING));
    Send(std::make_unique<TCameraEvent>(CEV_START_VIDEO_RECORDING));
    Send(std::make_unique<TCameraEvent>(CEV_STOP_VIDEO_RECORDING));
    Settle(20);
    ASSERT_EQ(recorder->SavedMovies.size(), 1u);
    EXPECT_EQ(fs::path(recorder->SavedMovies[0]).extension(), ".mov");
    EXPECT_EQ(fs::file_size(recorder->SavedMovies[0]), config.movieBytes);
    EXPECT_EQ(recorder->Count(UEV_DOWNLOAD_MOVIE_SUCCESS), 1);
    EXPECT_TRUE(recorder->Errors.empty());

    // A card that cannot take a movie makes the preparation answer false.
    control->Reset();
    sim::CameraConfig full;
    full.movieCardStatus = 2;
    detector->Initialize();
    cameraId = control->AttachCamera(full);
    Settle();
    Send(std::make_unique<TCameraEvent>(CEV_INITIALIZE_VIDEO_RECORDING), false);
}

TEST_F(NikonDriverTest, UnpluggingClosesTheSourceAndItsPollingStops)
{
    TNikonObject* source = Connect();
    ASSERT_TRUE(source->AsyncTimerEnabled());
    bool closedBeforeRemoval = false;
    recorder->OnEvent = [&](const TUIEvent& event) {
        if (event.EventType == UEV_CAMERA_DISCONNECTED)
            closedBeforeRemoval = source->State() == TCamera::StateNotConnected && !source->AsyncTimerEnabled() &&
                                  CameraManager()->GetCameraCount() == 1;
    };
    control->DetachCamera(cameraId);
    Settle(20);
    EXPECT_TRUE(closedBeforeRemoval) << "closed, not polling, and still registered while its event is shown";
    EXPECT_EQ(recorder->Count(UEV_CAMERA_DISCONNECTED), 1);
    EXPECT_TRUE(detector->Modules()[0]->AsyncTimerEnabled()) << "the module polls again";
    EXPECT_EQ(CameraManager()->GetCameraCount(), 0) << "the closed camera is let go, as the Canon driver does";
    EXPECT_TRUE(Logged("Destroying TNikonObject:Source[Nikon Simulated Body]"));
}

TEST_F(NikonDriverTest, TenReplugsInARowEachGetTheFirstPort)
{
    Connect();
    for (int plug = 1; plug <= 10; ++plug) {
        control->DetachCamera(cameraId);
        Settle(20);
        cameraId = control->AttachCamera();
        Settle();
        ASSERT_EQ(CameraManager()->GetCameraCount(), 1) << "plug " << plug;
        TNikonObject* source = Source();
        EXPECT_EQ(source->State(), TCamera::StateConnected) << "plug " << plug;
        EXPECT_EQ(source->GetPortNumber(), 1) << "plug " << plug;
    }
    ASSERT_EQ(recorder->Connections.size(), 11u);
    EXPECT_EQ(recorder->Connections.back().second, 1);
    EXPECT_EQ(recorder->Count(UEV_CAMERA_DISCONNECTED), 10);
    EXPECT_FALSE(Logged("no free ports"));
}

TEST_F(NikonDriverTest, TwoBodiesAtOnceTakeTwoPortsAndUnpluggingOneKeepsTheOther)
{
    const std::uint32_t first = control->AttachCamera();
    const std::uint32_t second = control->AttachCamera();
    detector->Initialize();
    Settle();
    ASSERT_EQ(CameraManager()->GetCameraCount(), 2);
    TNikonObject* one = Source(0);
    TNikonObject* two = Source(1);
    EXPECT_NE(one->GetCameraName(), two->GetCameraName());
    EXPECT_EQ(CameraManager()->FindCameraByName(one->GetCameraName()), one);
    std::vector<std::int32_t> ports{one->GetPortNumber(), two->GetPortNumber()};
    std::sort(ports.begin(), ports.end());
    EXPECT_EQ(ports, (std::vector<std::int32_t>{1, 2}));
    ASSERT_EQ(recorder->Connections.size(), 2u);

    const std::uint32_t firstId = one->Object.id;
    control->DetachCamera(one->Object.id == first ? first : second);
    Settle(20);
    ASSERT_EQ(CameraManager()->GetCameraCount(), 1);
    TNikonObject* left = Source(0);
    EXPECT_EQ(left, two);
    EXPECT_NE(left->Object.id, firstId);
    EXPECT_EQ(left->State(), TCamera::StateConnected);
    const std::int32_t kept = left->GetPortNumber();
    control->AttachCamera();
    Settle();
    ASSERT_EQ(CameraManager()->GetCameraCount(), 2);
    EXPECT_EQ(Source(0)->GetPortNumber(), kept) << "the camera still plugged in keeps its port";
    EXPECT_NE(Source(1)->GetPortNumber(), kept);
}

TEST_F(NikonDriverTest, UnopenedObjectsHaveNamesOfTheirOwn)
{
    TNikonObject module(nullptr, nullptr, 1);
    TNikonObject a(nullptr, &module, 1);
    TNikonObject b(nullptr, &module, 2);
    EXPECT_EQ(a.GetCameraName().rfind("TNikonObject:Unknown (0)[]:", 0), 0u);
    EXPECT_NE(a.GetCameraName(), b.GetCameraName());
    EXPECT_NE(module.GetCameraName(), a.GetCameraName());
}

TEST_F(NikonDriverTest, ACameraVanishingDuringADownloadLeavesNoPicture)
{
    sim::CameraConfig config;
    config.blockSize = 4096;
    config.vanishAfterBlocks = 2;
    Connect(config);
    SetPictureDestination("Lost");
    Send(std::make_unique<TCameraTakePictureEvent>());
    Settle(20);
    EXPECT_TRUE(recorder->SavedFiles.empty());
    EXPECT_FALSE(fs::exists(home.Path() / "pictures"));
    EXPECT_EQ(recorder->Count(UEV_DOWNLOAD_PICTURE_SUCCESS), 0);
    EXPECT_EQ(recorder->Count(UEV_CAMERA_DISCONNECTED), 1);
}

TEST_F(NikonDriverTest, ACaptureSlowerThanTheWaitIsStillDownloaded)
{
    sim::CameraConfig config;
    config.captureLatency = 130;
    Connect(config);
    SetPictureDestination("Slow");
    Send(std::make_unique<TCameraTakePictureEvent>());
    Round();
    EXPECT_TRUE(Logged("DoAsyncLoop: stopped due to maxLoopCounter limit!"));
    EXPECT_TRUE(recorder->Errors.empty()) << "a capture under way is no failure";
    Settle(400);
    EXPECT_EQ(recorder->SavedFiles.size(), 1u);
    EXPECT_EQ(control->OutstandingWork(), 0u);
}

TEST_F(NikonDriverTest, ClosingTheProgramStopsLiveView)
{
    TNikonObject* source = Connect();
    Send(std::make_unique<TCameraEvent>(CEV_START_LIVE_VIEW));
    Settle(20);
    Send(std::make_unique<TApplicationCloseCameraEvent>());
    Settle(20);
    EXPECT_EQ(recorder->Count(UEV_APPLICATION_CLOSE), 1);
    EXPECT_FALSE(source->LiveView());
    EXPECT_EQ(control->UnsignedValue(cameraId, cap::LiveViewStatus), 0u);
}

TEST_F(NikonDriverTest, ObjectAnswersWithoutACamera)
{
    TNikonObject module(nullptr, nullptr, 1);
    EXPECT_EQ(module.Object.clientRef, 1u);
    TNikonObject source(nullptr, &module, 3);
    EXPECT_EQ(source.Object.clientRef, 103u);
    TCameraWhiteBalanceResolution resolution;
    module.SetDeviceName("TYPE0015 MODULE");
    source.GetWhiteBalanceResolution(resolution);
    EXPECT_EQ(resolution.ScaleA, 5000);
    EXPECT_EQ(resolution.ScaleB, 2500);
    EXPECT_EQ(source.GetErrorText(155), "Unknown error");
    EXPECT_EQ(source.CheckCapabilityOperation(cap::LiveViewStatus, op::Get), result::NotSupported);
    source.SetCapabilities({MaidCapInfo{cap::LiveViewStatus, captype::Unsigned, 1, op::Get, {}}});
    EXPECT_EQ(source.CheckCapabilityOperation(cap::LiveViewStatus, op::Get), result::Ok);
    EXPECT_EQ(source.CheckCapabilityOperation(cap::LiveViewStatus, op::Get | op::Set), result::NotSupported);
    std::uint32_t value = 0;
    EXPECT_EQ(NikonGetUnsignedValue(source, cap::LiveViewStatus, value), result::UnexpectedError)
        << "allowed, so the module is asked: without an entry point that fails";
    EXPECT_EQ(NikonSetUnsignedValue(source, cap::LiveViewStatus, 1), result::NotSupported);
    MaidPoint point{};
    EXPECT_EQ(NikonGetPointValue(source, cap::LiveViewStatus, point), result::UnexpectedDataType);
}

}  // namespace
