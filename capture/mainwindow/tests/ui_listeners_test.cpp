#include "camera/camera_manager.h"
#include "camera/tests/fake_camera.h"
#include "core/message_box.h"
#include "core/testing/log_capture.h"
#include "core/ui_model.h"
#include "imaging/jpeg_codec.h"
#include "mainwindow/camera_ui_listener.h"
#include "mainwindow/platform_ui_listeners.h"
#include "mainwindow/tests/main_form_recorder.h"
#include "platform/tests/platform_test_support.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Records the boxes instead of showing them.
class TRecordingDialogs : public IDialogService {
public:
    int MessageBox(const std::string& text, const std::string& caption, int) override {
        Boxes.push_back(caption + "|" + text);
        return IDOK;
    }
    int ShowInfoWindow(const TInfoWindowRequest& request) override {
        Boxes.push_back(request.Caption + "|" + request.Text);
        return IDOK;
    }
    void SetWaitCursor(bool) override {}
    std::vector<std::string> Boxes;
};

TBytes JpegOf(int width, int height) {
    TBGRABitmap picture(width, height, BGRA(10, 20, 30));
    std::ostringstream out;
    TVyxWriterJPEG().ImageWrite(out, picture);
    const std::string text = out.str();
    return TBytes(text.begin(), text.end());
}

// The listeners on a simulated turntable, a camera manager with fake cameras and a recording main window.
class UIListeners : public platform_test::PlatformHarness {
protected:
    void SetUp() override {
        PlatformHarness::SetUp();
        devices = std::make_unique<TMainWindowDevices>(TMainWindowDevices{model, cameraManager, *manager, *arm});
        SetDialogService(dialogs);
        cameraListener = std::make_shared<TCameraUIEventListener>(form, *devices);
        platformListener = std::make_shared<TPlatformUIEventListener>(form, *devices);
    }
    void TearDown() override {
        SetDialogService(nullptr);
        PlatformHarness::TearDown();
    }

    TFakeCamera* AddCamera(const std::string& name) {
        auto camera = std::make_unique<TFakeCamera>(&cameraManager, name);
        TFakeCamera* raw = camera.get();
        camera->SetEventListener(std::make_unique<TFakeListener>(raw));
        cameraManager.AddCamera(std::move(camera));
        return raw;
    }
    static const std::vector<TCameraEventType>& Seen(TCamera* camera) {
        return static_cast<TFakeListener*>(camera->EventListener())->Seen;
    }
    // A connected turntable whose program stands at step 1 of Steps.
    TPlatformSettings& RunningProgram(int steps) {
        turntable = Attach("TT01", "GRANDO3");
        Detect();
        Run(300);
        TPlatformSettings& s = *manager->Platform->Settings;
        s.Steps = steps;
        s.SetCurrentStep(1);
        s.ProgramRunning = true;
        return s;
    }
    void Downloaded(TCamera* camera, std::int32_t pictureType = 5) {
        TCameraDownloadPictureSuccessUIEvent event(camera, TBytes{1, 2}, pictureType);
        cameraListener->ProcessEvent(event);
    }

    TUIModel model;
    TCameraManager cameraManager;
    TMainFormRecorder form;
    std::unique_ptr<TMainWindowDevices> devices;
    std::shared_ptr<TRecordingDialogs> dialogs = std::make_shared<TRecordingDialogs>();
    std::shared_ptr<TCameraUIEventListener> cameraListener;
    std::shared_ptr<TPlatformUIEventListener> platformListener;
    std::shared_ptr<d2xx::SimDevice> turntable;
};

} // namespace

TEST_F(UIListeners, AJpegDownloadMovesTheSeriesOnOnceThePositionHasAllItsPictures) {
    struct TCase {
        const char* Name;
        int Cameras;
        bool AllSelected;
        int ShotsPerCamera; // 0: background removal off
        int PicturesToMove;
    };
    for (const TCase& c : {TCase{"one camera", 1, false, 0, 1}, TCase{"two cameras together", 2, true, 0, 2},
                           TCase{"three background-removal shots", 1, false, 3, 3}}) {
        SCOPED_TRACE(c.Name);
        TearDown();
        SetUp();
        while (cameraManager.GetCameraCount() > 0) {
            cameraManager.RemoveCameraByIndex(0);
        }
        cameraManager.SetCurrentCameraIndex(0);
        std::vector<TFakeCamera*> added;
        for (int i = 0; i < c.Cameras; ++i) {
            added.push_back(AddCamera("Cam" + std::to_string(i)));
        }
        if (c.AllSelected) {
            cameraManager.SetCurrentCameraIndex(TCameraManager::AllCamerasIndex);
        }
        if (c.ShotsPerCamera > 0) {
            model.SetBackgroundRemoval(true);
            model.OnGetBackgroundRemovalStatus = [&](TUIModel&, std::int32_t& status, TBackgroundRemovalCounts* counts) {
                status = 2;
                counts->CommonShotsNeeded = c.ShotsPerCamera;
            };
        }
        TPlatformSettings& s = RunningProgram(8);
        for (int i = 1; i < c.PicturesToMove; ++i) {
            Downloaded(added[static_cast<std::size_t>(i % c.Cameras)]);
            EXPECT_EQ(s.CurrentStep, 1) << "picture " << i;
            EXPECT_EQ(s.PicsForCurStep, i);
        }
        Downloaded(added.back(), 1); // a RAW picture never counts
        EXPECT_EQ(s.CurrentStep, 1);
        Downloaded(added.back());
        EXPECT_EQ(s.CurrentStep, 2);
        EXPECT_EQ(s.PicsForCurStep, 0);
    }
}

TEST_F(UIListeners, ADownloadWhileFinalizingIsCountedAndLoggedButMovesNothing) {
    AddCamera("Cam");
    TPlatformSettings& s = RunningProgram(4);
    s.FinalizeRequested = true;
    TLogCapture log;
    Downloaded(cameraManager.GetCameraByIndex(0));
    EXPECT_EQ(s.PicsForCurStep, 1);
    EXPECT_EQ(s.CurrentStep, 1);
    EXPECT_EQ(log.Count("Program status: Steps: 4, CurStep: 1, PicsForCurStep: 1, Finalizing: True"), 1);
}

TEST_F(UIListeners, ASingleShotEndsTheBusyStateUnlessShotsAreStillBeingTaken) {
    TFakeCamera* camera = AddCamera("Cam");
    model.SetBusy(true);
    Downloaded(camera);
    EXPECT_FALSE(model.Busy());

    model.SetBusy(true);
    model.SetBackgroundRemoval(true);
    std::int32_t flags = 2;
    model.OnGetBackgroundRemovalStatus = [&](TUIModel&, std::int32_t& status, TBackgroundRemovalCounts* counts) {
        status = flags;
        counts->CommonShotsNeeded = 3;
    };
    Downloaded(camera);
    EXPECT_TRUE(model.Busy()) << "the runner is still taking shots";
    flags = 4;
    Downloaded(camera);
    EXPECT_FALSE(model.Busy());
}

TEST_F(UIListeners, ASavedPictureMovesTheBrowserAndOpensThePreviewOnlyWhenAsked) {
    TFakeCamera* camera = AddCamera("Cam");
    struct TCase {
        const char* File;
        const char* OpenPreview;
        bool Program, SuperFocus, NoPreview;
        bool Preview;
    };
    for (const TCase& c : {TCase{"/p/s/a.jpg", "-1", false, false, false, true},
                           TCase{"/p/s/a.CR2", "-1", false, false, false, false},
                           TCase{"/p/s/a.jpg", "0", false, false, false, false},
                           TCase{"/p/s/a.jpg", "-1", true, false, false, false},
                           TCase{"/p/s/a.jpg", "-1", false, true, false, false},
                           TCase{"/p/s/a.jpg", "-1", false, false, true, false}}) {
        SCOPED_TRACE(c.File + std::string(" ") + c.OpenPreview);
        form.Calls.clear();
        SetSettingValue(model.Switches, "OpenPicturePreview", c.OpenPreview);
        model.SetSuperFocusActive(c.SuperFocus);
        if (c.Program && !manager->IsConnected()) {
            RunningProgram(4);
        }
        if (manager->IsConnected()) {
            manager->Platform->Settings->ProgramRunning = c.Program;
        }
        TCameraSavePictureSuccessUIEvent event(camera, TBytes{}, c.File, c.NoPreview);
        cameraListener->ProcessEvent(event);
        EXPECT_EQ(model.PictureExplorerPath(), "/p/s");
        EXPECT_EQ(form.Called(std::string("Preview ") + c.File), c.Preview);
        EXPECT_TRUE(form.Called("SelectNewestPicture"));
    }
    // The browser opens on the first saved picture and is refreshed keeping its tiles afterwards.
    EXPECT_TRUE(form.Called("RefreshThumbnails keep"));
    EXPECT_FALSE(form.Called("OpenPictureBrowser"));
}

TEST_F(UIListeners, TheLiveViewTimerIsRestartedWhenSavingFails) {
    TFakeCamera* camera = AddCamera("Cam");
    form.BrowserOpen = true;
    form.OnRefresh = [] { throw std::runtime_error("browser failed"); };
    TCameraSavePictureSuccessUIEvent event(camera, TBytes{}, "/p/a.jpg", false);
    EXPECT_THROW(cameraListener->ProcessEvent(event), std::runtime_error);
    EXPECT_EQ(Seen(camera), (std::vector<TCameraEventType>{CEV_STOP_LIVE_VIEW_TIMER, CEV_START_LIVE_VIEW_TIMER}));
}

TEST_F(UIListeners, TheFirstProcessedPictureTellsThePictureSizeAndWarnsAboutLargeOnes) {
    TFakeCamera* camera = AddCamera("Cam");
    camera->PictureStream = JpegOf(4800, 3200);
    camera->PictureInfo.PictureType = 5;
    model.SetLiveViewRotation(1);
    TCameraBeforeProcessingOriginalPictureUIEvent event(camera, 5);
    cameraListener->ProcessEvent(event);
    EXPECT_EQ(form.Width, 3200) << "turned a quarter: width and height swap";
    EXPECT_EQ(form.Height, 4800);
    ASSERT_EQ(dialogs->Boxes.size(), 0u) << "3200 wide is not above 4000";

    form.SetCameraImageDimension(0, 0);
    model.SetLiveViewRotation(0);
    cameraListener->ProcessEvent(event);
    ASSERT_EQ(dialogs->Boxes.size(), 1u);
    EXPECT_EQ(dialogs->Boxes[0].rfind("Picture Size|Camera picture size is currently set to high resolution (4800x3200).", 0), 0u);

    form.SetCameraImageDimension(0, 0);
    SetSettingValue(model.Switches, "PictureSizeWarning", "0");
    TCameraDownloadSamplePictureSuccessUIEvent sample(camera);
    cameraListener->ProcessEvent(sample);
    EXPECT_EQ(form.Width, 4800);
    ASSERT_EQ(dialogs->Boxes.size(), 2u) << "only the sample picture's notice";
    EXPECT_EQ(dialogs->Boxes[1], "Sample Picture|Sample Picture taken successfully.\r\nFull application functionality is now available");
    EXPECT_TRUE(form.Called("ReopenActiveRightTool"));
}

TEST_F(UIListeners, CameraCommandErrorsEndTheBusyStateAndGoToTheHandlerOfTheirKind) {
    std::vector<std::string> handled;
    model.OnCameraCommandError1 = [&](TUIModel&, const TCameraCommandResult&) { handled.push_back("1"); };
    model.OnCameraCommandError3 = [&](TUIModel&, const TCameraCommandResult&) { handled.push_back("3"); };
    model.OnCameraCommandError = [&](TUIModel&, const TCameraCommandResult& r) {
        handled.push_back("other " + std::to_string(r.Kind));
    };
    for (int kind : {1, 2, 3, 0, 4}) {
        model.SetBusy(true);
        TCameraCommandResult result;
        result.Kind = kind;
        TCameraCommandErrorUIEvent event(nullptr, result);
        cameraListener->ProcessEvent(event);
        EXPECT_FALSE(model.Busy());
    }
    EXPECT_EQ(handled, (std::vector<std::string>{"1", "3", "other 0", "other 4"}));
}

TEST(CameraErrorMessages, TakePictureErrorsGiveAdviceUnlessTheCameraSaysItAll) {
    TCameraCommandResult result;
    result.ResultCode = 0x8D01;
    result.ErrorText = "Out of focus";
    const TMessageBoxText box = TakePictureErrorMessage(result);
    EXPECT_EQ(box.Caption, "Take Picture Error");
    EXPECT_EQ(box.Text.rfind("Taking picture has failed with following error:\r\n\r\n\"[00008D01]: Out of focus\"", 0), 0u);
    EXPECT_NE(box.Text.find("4) Restart the Kavenda application and retry."), std::string::npos);
    for (int code : {36103, 36108}) {
        result.ResultCode = code;
        EXPECT_EQ(TakePictureErrorMessage(result).Text, "Out of focus");
    }
    result.ResultCode = 255;
    EXPECT_EQ(CameraCommandErrorMessage(result), "\"[000000FF]: Out of focus\"");
}

TEST_F(UIListeners, TheSharedListsComeFromTheCameraOnShow) {
    TFakeCamera* shown = AddCamera("Shown");
    TFakeCamera* other = AddCamera("Other");
    shown->SetState(TCamera::StateConnected);
    other->SetState(TCamera::StateConnected);
    cameraManager.SetCurrentCameraIndex(0);
    const auto list = [this](TCamera* camera, TUIEventType type, const std::string& entry) {
        auto values = std::make_unique<TPropertyList>(TPropertyList{{entry, 1}});
        cameraListener->ProcessEvent(TCameraPropertiesListUIEvent(camera, std::move(values), 1, type));
    };
    for (const TUIEventType type :
         {UEV_CAMERA_IMAGE_SIZE_LIST, UEV_CAMERA_IMAGE_QUALITY_LIST, UEV_CAMERA_WHITE_BALANCE_PROGRAM_LIST}) {
        list(shown, type, "mine");
        list(other, type, "theirs");
    }
    for (const TPropertyList* kept : {&model.ImageSizeList(), &model.ImageQualityList(), &model.WhiteBalanceProgramList()}) {
        ASSERT_EQ(kept->size(), 1u);
        EXPECT_EQ(kept->front().Text, "mine");
    }
    // The other camera's tab chosen: its lists, asked again, are shown.
    cameraManager.SetCurrentCameraIndex(1);
    list(other, UEV_CAMERA_IMAGE_SIZE_LIST, "theirs");
    EXPECT_EQ(model.ImageSizeList().front().Text, "theirs");
}

TEST_F(UIListeners, AFinishedSeriesAsksWhatToDoWithItsFolder) {
    AddCamera("Cam");
    TPlatformSettings& s = RunningProgram(2);
    s.PicturePath = "/p/Serie_001_1V2H";
    TImageProgramCommandAdditionalInfo info;
    info.SeriesNumbering = true;
    info.Rows = 1;
    info.Row = 1;
    info.StepsPerRow = 2;
    for (int step : {1, 2}) {
        info.Step = step;
        TImageProcessorCommandFinishedUIEvent event(nullptr, 1, 0, TPictureInfo{}, info);
        cameraListener->ProcessEvent(event);
    }
    EXPECT_EQ(form.Calls, (std::vector<std::string>{"RefreshThumbnails keep", "RefreshThumbnails fresh",
                                                    "AskPresentation /p/Serie_001_1V2H"}));
    EXPECT_EQ(s.ProcessedPictures, 0);

    form.Calls.clear();
    model.PresentationPicturesInCurrentDir = true;
    TImageProcessorCommandFinishedUIEvent event(nullptr, 1, 0, TPictureInfo{}, info);
    cameraListener->ProcessEvent(event);
    EXPECT_EQ(form.Calls, (std::vector<std::string>{"RefreshThumbnails fresh"}));
}

TEST_F(UIListeners, ResettingTheImageDimensionResetsTheToolsAndForgetsTheSize) {
    form.SetCameraImageDimension(100, 50);
    form.Calls.clear();
    TResetImageDimensionUIEvent event(nullptr);
    cameraListener->ProcessEvent(event);
    EXPECT_EQ(form.Calls, (std::vector<std::string>{"ResetEditingTools", "CloseRightTools", "Dimension 0x0"}));
}

TEST_F(UIListeners, MaskAndPhotoShotsSwitchTheShotSettings) {
    TFakeCamera* camera = AddCamera("Cam");
    model.SetMaskAndPictureMode(1);
    struct TCase {
        TUIEventType Type;
        int State;
        TMaskAndPhotoTab Tab;
        const char* Call;
    };
    for (const TCase& c : {TCase{UEV_BEFORE_TAKE_PICTURE, 1, mptMask, "ApplyMaskShotSettings"},
                           TCase{UEV_BEFORE_TAKE_PICTURE, 0, mptMask, "RestorePictureShotSettings"},
                           TCase{UEV_BEFORE_TAKE_PICTURE, 0, mptPicture, nullptr},
                           TCase{UEV_TAKE_PICTURE_SUCCESS, 2, mptPicture, "RestorePictureShotSettings"},
                           TCase{UEV_TAKE_PICTURE_SUCCESS, 2, mptMask, nullptr}}) {
        form.Calls.clear();
        form.MaskAndPictureState = c.State;
        form.Tab = c.Tab;
        if (c.Type == UEV_BEFORE_TAKE_PICTURE) {
            TCameraBeforeTakePictureUIEvent event(camera);
            cameraListener->ProcessEvent(event);
        } else {
            TCameraTakePictureSuccessUIEvent event(camera);
            cameraListener->ProcessEvent(event);
        }
        EXPECT_EQ(form.Calls, c.Call ? std::vector<std::string>{c.Call} : std::vector<std::string>{})
            << UIEventTypeName(c.Type) << " " << c.State << " " << c.Tab;
    }
}

TEST_F(UIListeners, TurntableReportsReachTheModelAndTheProgramPanel) {
    struct TCase {
        std::function<std::unique_ptr<TUIEvent>()> Make;
        std::function<bool()> Check;
        const char* Call;
    };
    model.AfterProgram = true;
    const std::vector<TCase> cases = {
        {[] { return std::make_unique<TPlatformProgramStartUIEvent>(nullptr); },
         [&] { return model.PlatformProgramRunning() && !model.AfterProgram; }, "ProgramStarted"},
        {[] { return std::make_unique<TPlatformProgramSerieStartUIEvent>(nullptr); },
         [&] { return model.PlatformProgramSerieRunning() && !model.PlatformProgramSerieEnded(); }, "SerieStarted"},
        {[] { return std::make_unique<TPlatformProgramSerieEndUIEvent>(nullptr); },
         [&] { return !model.PlatformProgramSerieRunning() && model.PlatformProgramSerieEnded(); }, "SerieEnded"},
        {[] { return std::make_unique<TPlatformProgramEndUIEvent>(nullptr); },
         [&] { return !model.PlatformProgramRunning() && model.AfterProgram; }, "ProgramEnded"},
        {[] { return std::make_unique<TPlatformLaserCenteringStatusUIEvent>(nullptr, 1); },
         [&] { return model.LaserCentering(); }, nullptr},
        {[] { return std::make_unique<TPlatformUpdateStepsUIEvent>(nullptr, 24); },
         [&] { return model.PlatformSteps() == 24; }, nullptr},
        {[] { return std::make_unique<TPlatformPausedUIEvent>(nullptr); }, [] { return true; }, "Paused"},
    };
    for (const TCase& c : cases) {
        form.Calls.clear();
        const std::unique_ptr<TUIEvent> event = c.Make();
        platformListener->ProcessEvent(*event);
        EXPECT_TRUE(c.Check()) << event->GetEventTypeName();
        EXPECT_EQ(form.Calls, c.Call ? std::vector<std::string>{c.Call} : std::vector<std::string>{});
    }
}

TEST_F(UIListeners, BothLayersClosingLetTheWindowClose) {
    int canClose = 0;
    model.OnCanClose = [&](TUIModel&) { ++canClose; };
    AddCamera("Cam");
    model.SetCameraConnected(TCameraConnected{true, "Cam", 1});
    model.SetPlatformConnected(true);
    TApplicationCloseUIEvent closed(nullptr);
    cameraListener->ProcessEvent(closed);
    EXPECT_EQ(canClose, 0);
    platformListener->ProcessEvent(closed);
    EXPECT_EQ(canClose, 1);
}

TEST(BoomtrakListener, ArmReportsGoIntoTheModel) {
    TUIModel model;
    auto listener = std::make_shared<TBoomtrakUIEventListener>(model);
    listener->ProcessEvent(TPlatformConnectedUIEvent(nullptr));
    listener->ProcessEvent(TPlatformArmAngleUIEvent(nullptr, 45));
    listener->ProcessEvent(TPlatformArmHeightUIEvent(nullptr, 120));
    listener->ProcessEvent(TPlatformArmAngularStateUIEvent(nullptr, 2));
    listener->ProcessEvent(TPlatformArmVerticalStateUIEvent(nullptr, 1));
    listener->ProcessEvent(TPlatformStandbyStatusUIEvent(nullptr, 1)); // ignored
    EXPECT_TRUE(model.ArmConnected());
    EXPECT_EQ(model.ArmAngle(), 45);
    EXPECT_EQ(model.ArmHeight(), 120);
    EXPECT_EQ(model.ArmAngularState(), 2);
    EXPECT_EQ(model.ArmVerticalState(), 1);
    listener->ProcessEvent(TPlatformDisconnectedUIEvent(nullptr, pfBoomtrak));
    EXPECT_FALSE(model.ArmConnected());
}
