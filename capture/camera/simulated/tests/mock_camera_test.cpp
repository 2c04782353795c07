#include "camera/camera_command_executor.h"
#include "camera/camera_manager.h"
#include "camera/simulated/mock_camera.h"
#include "camera/simulated/mock_camera_detector.h"
#include "camera/tests/fake_camera.h"
#include "core/testing/temp_home.h"
#include "core/ui_model.h"
#include "imaging/jpeg_codec.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <filesystem>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

TSize DecodedSize(const TBytes& jpeg) {
    TVyxReaderJPEG reader;
    TBGRABitmap picture;
    reader.ImageRead(jpeg, picture);
    return TSize{picture.Width(), picture.Height()};
}

class MockCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager.UIEventManager().AddListener(recorder);
        folder = home.Path() / "Pictures" / "Shoe";
    }

    // Announces a camera as the detector does 2 s after its start, and makes its executor tick by hand.
    TMockCamera* Announce() {
        detectors.push_back(std::make_unique<TMockCameraDetector>(manager));
        detectors.back()->StartDetection();
        EXPECT_TRUE(detectors.back()->Timer().isActive());
        detectors.back()->OnTimer();
        EXPECT_FALSE(detectors.back()->Timer().isActive());
        auto* camera = static_cast<TMockCamera*>(manager.GetCameraByIndex(manager.GetCameraCount() - 1));
        camera->CommandExecutor()->Timer().stop();
        camera->CommandExecutor()->SetSleep([this](std::chrono::milliseconds d) { sleeps.push_back(d); });
        return camera;
    }
    void Send(std::unique_ptr<TCameraEvent> event) { manager.SendEvent(std::move(event)); }
    void Send(TCameraEventType type, std::int64_t value = 0) {
        Send(TCameraEvent::CreateWithParam(type, value));
    }
    // Runs the executor until its queue is empty.
    void RunCommands(TMockCamera* camera) {
        for (int i = 0; i < 20 && camera->CommandExecutor()->CommandCount() > 0; ++i) {
            camera->CommandExecutor()->OnTimer();
        }
    }
    void DrainPosted() {
        while (manager.UIEventManager().QueuedCount() > 0) {
            manager.UIEventManager().OnTimer();
        }
    }
    void TakePicture(TMockCamera* camera) {
        Send(std::make_unique<TCameraTakePictureEvent>());
        RunCommands(camera);
        DrainPosted();
    }

    TTempHome home;
    TCameraManager manager;
    std::vector<std::unique_ptr<TMockCameraDetector>> detectors;
    std::shared_ptr<TUIRecorder> recorder = std::make_shared<TUIRecorder>();
    std::vector<std::chrono::milliseconds> sleeps;
    fs::path folder;
};

TEST_F(MockCameraTest, ATakePictureEventStoresAJpegUnderTheSeriesName) {
    TMockCamera* camera = Announce();
    EXPECT_EQ(camera->GetCameraName().size(), 38u);
    EXPECT_EQ(camera->GetVendorName(), "Mock");
    EXPECT_EQ(recorder->Count(UEV_CAMERA_AF_STATUS_INFO), 1);
    EXPECT_EQ(recorder->Count(UEV_CAMERA_ISO_SPEED_LIST), 1);
    EXPECT_EQ(recorder->Count(UEV_CAMERA_SHUTTER_SPEED_LIST), 1);
    EXPECT_EQ(recorder->Count(UEV_CAMERA_APERTURE_SIZE_LIST), 1);
    EXPECT_EQ(recorder->Count(UEV_CAMERA_CONNECTED), 1);
    EXPECT_EQ(recorder->Count(UEV_BEGIN_LIVE_VIEW), 1);
    EXPECT_EQ(camera->GetPortNumber(), 1);
    EXPECT_EQ(camera->CommandExecutor()->CommandCount(), 1u); // the property reading

    Send(std::make_unique<TCameraSetPicturePathEvent>(folder.string()));
    Send(std::make_unique<TCameraSetPictureNameEvent>("Shoe_[c]"));
    TakePicture(camera);

    EXPECT_EQ(recorder->Count(UEV_CAMERA_IMAGE_SIZE_LIST), 1);
    EXPECT_EQ(recorder->Count(UEV_TAKE_PICTURE_SUCCESS), 1);
    EXPECT_EQ(recorder->Count(UEV_CAMERA_ITEM_AVAILABLE), 1);
    EXPECT_EQ(recorder->Count(UEV_DOWNLOAD_PICTURE_SUCCESS), 1);
    ASSERT_EQ(recorder->SavedFiles.size(), 1u);
    const fs::path first = folder / "Shoe_001.jpg";
    EXPECT_EQ(recorder->SavedFiles[0], first.string());
    EXPECT_TRUE(fs::exists(first));
    EXPECT_EQ(camera->PictureInfo.Width, 1072);
    EXPECT_EQ(camera->PictureInfo.Height, 712);
    EXPECT_EQ(DecodedSize(TBytes(camera->PictureStream)), (TSize{1072, 712}));
    EXPECT_TRUE(recorder->Errors.empty());

    TakePicture(camera); // the same name again: the next free one
    ASSERT_EQ(recorder->SavedFiles.size(), 2u);
    EXPECT_EQ(recorder->SavedFiles[1], (folder / "Shoe_002.jpg").string());
}

TEST_F(MockCameraTest, ImageSizeChangesSavedPicturesButNotLiveView) {
    TMockCamera* camera = Announce();
    RunCommands(camera);
    Send(std::make_unique<TCameraSetPicturePathEvent>(folder.string()));
    Send(std::make_unique<TCameraSetPictureNameEvent>("P"));
    Send(CEV_SET_CAMERA_IMAGE_SIZE, 1);
    TakePicture(camera);
    ASSERT_EQ(recorder->SavedFiles.size(), 1u);
    EXPECT_EQ(camera->PictureInfo.Width, 4288);
    EXPECT_EQ(camera->PictureInfo.Height, 2848);

    Send(CEV_START_LIVE_VIEW);
    RunCommands(camera);
    EXPECT_TRUE(camera->LiveView());
    EXPECT_TRUE(camera->LiveViewTimer().isActive());
    camera->OnLiveViewTimer();
    ASSERT_EQ(recorder->Frames.size(), 1u);
    EXPECT_EQ(DecodedSize(recorder->Frames[0]), (TSize{1072, 712}));

    // The live-view timer events of the base listener pause the frames; stopping live view is ignored.
    Send(CEV_STOP_LIVE_VIEW);
    EXPECT_TRUE(camera->LiveViewTimer().isActive());
    Send(CEV_STOP_LIVE_VIEW_TIMER);
    EXPECT_FALSE(camera->LiveViewTimer().isActive());
}

TEST_F(MockCameraTest, TheFailSizeAndZoomResetBecomeErrorEvents) {
    TMockCamera* camera = Announce();
    RunCommands(camera);
    Send(std::make_unique<TCameraSetPicturePathEvent>(folder.string()));
    Send(CEV_SET_CAMERA_IMAGE_SIZE, TMockCamera::FailImageSizeIndex);
    TakePicture(camera);
    ASSERT_EQ(recorder->Errors.size(), 1u);
    EXPECT_EQ(recorder->Errors[0].ErrorText, "Error taking picture");
    EXPECT_EQ(recorder->Errors[0].Kind, TCameraCommandResult::KindTakePicture);
    EXPECT_EQ(recorder->Count(UEV_DOWNLOAD_PICTURE_SUCCESS), 0);
    EXPECT_FALSE(fs::exists(folder));

    Send(CEV_ZOOM_RESET);
    RunCommands(camera);
    ASSERT_EQ(recorder->Errors.size(), 2u);
    EXPECT_EQ(recorder->Errors[1].ResultCode, -2);
    EXPECT_EQ(recorder->Errors[1].ErrorText, "Not supported!");
    EXPECT_EQ(sleeps, (std::vector<std::chrono::milliseconds>{500ms, 500ms})); // one try each
}

TEST_F(MockCameraTest, FocusCommandsMoveThePosition) {
    TMockCamera* camera = Announce();
    RunCommands(camera);
    Send(CEV_SET_CAMERA_FOCUS_FAR, 2);
    RunCommands(camera);
    EXPECT_EQ(camera->FocusPosition, 5);
    Send(CEV_AUTOFOCUS_START);
    RunCommands(camera);
    EXPECT_EQ(camera->FocusPosition, 0);
    Send(CEV_SET_CAMERA_FOCUS_NEAR_MULTI, 3);
    RunCommands(camera);
    EXPECT_EQ(camera->FocusPosition, -15);
    EXPECT_EQ(sleeps, std::vector<std::chrono::milliseconds>(3, 200ms));
    Send(CEV_SET_CAMERA_FOCUS_NEAR, 7);
    RunCommands(camera);
    EXPECT_EQ(camera->FocusPosition, -15);
    Send(std::make_unique<TCameraSetExtraParamsEvent>(TCameraExtraParams{3, 50}));
    Send(CEV_SET_CAMERA_FOCUS_FAR_MULTI, 2);
    RunCommands(camera);
    EXPECT_EQ(camera->FocusPosition, 5);
    EXPECT_EQ(sleeps.back(), 50ms);
    EXPECT_TRUE(recorder->Errors.empty());
}

TEST_F(MockCameraTest, ASamplePictureIsShownButNotSaved) {
    TMockCamera* camera = Announce();
    RunCommands(camera);
    Send(std::make_unique<TCameraSetPicturePathEvent>(folder.string()));
    Send(std::make_unique<TCameraSetPictureNameEvent>("P"));
    Send(CEV_TAKE_SAMPLE_PICTURE);
    RunCommands(camera);
    DrainPosted();
    EXPECT_EQ(recorder->Count(UEV_DOWNLOAD_SAMPLE_PICTURE_SUCCESS), 1);
    EXPECT_EQ(recorder->Count(UEV_DOWNLOAD_PICTURE_SUCCESS), 1);
    EXPECT_TRUE(recorder->SavedFiles.empty());
    EXPECT_FALSE(camera->SamplePicture);

    TakePicture(camera);
    EXPECT_EQ(recorder->SavedFiles, (std::vector<std::string>{(folder / "P001.jpg").string()}));
}

TEST_F(MockCameraTest, TheZoomSquareStartsInTheCentreAndMoves) {
    TMockCamera* camera = Announce();
    TRect reported;
    recorder->OnEvent = [&](const TUIEvent& event) {
        if (const auto* zoom = dynamic_cast<const TCameraPictureZoomInfoUIEvent*>(&event)) {
            reported = TRect{zoom->X, zoom->Y, zoom->Width, zoom->Height};
        }
    };
    camera->SetLiveView(true);
    camera->OnLiveViewTimer();
    EXPECT_EQ(reported, (TRect{486, 306, 100, 100}));
    Send(std::make_unique<TCameraZoomMoveToEvent>(TRect{20, 30, 0, 0}));
    RunCommands(camera);
    camera->OnLiveViewTimer();
    EXPECT_EQ(reported, (TRect{20, 30, 100, 100}));
}

TEST_F(MockCameraTest, VideoEventsChangeTheStatusAndReportTheMovie) {
    TMockCamera* camera = Announce();
    RunCommands(camera);
    Send(std::make_unique<TCameraSetPicturePathEvent>(folder.string()));
    Send(CEV_INITIALIZE_VIDEO_RECORDING);
    RunCommands(camera);
    EXPECT_EQ(camera->StatusText, "VIDEO INITIALIZED");
    Send(CEV_START_VIDEO_RECORDING);
    RunCommands(camera);
    EXPECT_EQ(camera->StatusText, "VIDEO STARTED");

    int movieType = 0;
    std::string movieName;
    recorder->OnEvent = [&](const TUIEvent& event) {
        if (const auto* item = dynamic_cast<const TCameraItemAvailableUIEvent*>(&event)) {
            movieType = item->PictureType;
        } else if (const auto* movie = dynamic_cast<const TCameraDownloadMovieSuccessUIEvent*>(&event)) {
            movieName = movie->FileName;
        }
    };
    Send(CEV_STOP_VIDEO_RECORDING);
    Send(CEV_FINALIZE_VIDEO_RECORDING);
    RunCommands(camera);
    EXPECT_EQ(camera->StatusText, "VIDEO FINALIZED");
    EXPECT_EQ(movieType, 0); // posted: they arrive at the queue's ticks
    DrainPosted();
    EXPECT_EQ(movieType, 12);
    EXPECT_EQ(movieName, folder.string());

    Send(std::make_unique<TApplicationCloseCameraEvent>());
    EXPECT_EQ(recorder->Count(UEV_APPLICATION_CLOSE), 1);
}

TEST_F(MockCameraTest, EachDetectorAddsOneCameraOnTheNextFreePort) {
    TMockCamera* first = Announce();
    TMockCamera* second = Announce();
    EXPECT_NE(first->GetCameraName(), second->GetCameraName());
    EXPECT_EQ(second->GetPortNumber(), 2);
    EXPECT_EQ(manager.GetCurrentCamera(), second);

    for (int i = 0; i < 3; ++i) {
        Announce();
    }
    detectors.push_back(std::make_unique<TMockCameraDetector>(manager));
    try {
        detectors.back()->OnTimer();
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Cannot set Port Number - no free ports");
    }
    EXPECT_EQ(manager.GetCameraCount(), 5); // the sixth is not kept
    EXPECT_FALSE(detectors.back()->Timer().isActive());
}

TEST_F(MockCameraTest, TheModeAndTheLightsText) {
    TMockCamera* camera = Announce();
    EXPECT_EQ(camera->GetCameraModeName(), "Manual");
    EXPECT_EQ(camera->GetCameraModeKind(), TCameraModeRec::KindManual);
    EXPECT_EQ(recorder->Count(UEV_CAMERA_PICTURE_FOCUS_INFO), 1);
    EXPECT_EQ(camera->GetErrorText(5), "Some fancy error occured! ;)");

    InitUIModel();
    UIModel()->SetPlatformLightsState("BB=40,BC=60");
    EXPECT_NO_THROW(camera->PaintTestPicture(true));
    FinalizeUIModel();
    EXPECT_EQ(camera->Picture().Width(), 1072);
    EXPECT_EQ(camera->Picture().GetPixel(0, 700), BGRA(255, 255, 255)); // white ground
}

} // namespace
