#include "camera/tests/fake_camera.h"
#include "core/message_box.h"
#include "core/picture_files.h"
#include "core/testing/temp_home.h"
#include "imaging/jpeg_codec.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

std::vector<std::int32_t> Ports(TCameraManager& manager) {
    std::vector<std::int32_t> ports;
    for (std::int32_t i = 0; i < manager.GetCameraCount(); ++i) {
        ports.push_back(manager.GetCameraByIndex(i)->GetPortNumber());
    }
    return ports;
}

TFakeListener& ListenerOf(TCamera* camera) {
    return static_cast<TFakeListener&>(*camera->EventListener());
}

TEST(CameraEvent, NamesAndArguments) {
    EXPECT_EQ(CameraEventTypeName(static_cast<TCameraEventType>(42)), "CEV_CANCEL_VIDEO_RECORDING");
    EXPECT_EQ(TCameraEvent(CEV_ZOOM_IN).GetEventTypeName(), "CEV_ZOOM_IN");
    EXPECT_EQ(TCameraEvent::CreateWithParam(CEV_SET_LIVE_VIEW_SPEED, 0)->Value, 0);
    EXPECT_EQ(TCameraEvent::CreateWithParam(CEV_SET_LIVE_VIEW_SPEED, 250)->Value, 250);
    EXPECT_EQ(TCameraZoomMoveToEvent(TRect{1, 2, 3, 4}).Target, (TRect{1, 2, 3, 4}));
}

TEST(CameraManager, RoutesToTheCurrentCameraOrToAllUntilOneRefuses) {
    TCameraManager manager;
    EXPECT_TRUE(manager.SendEvent(std::make_unique<TCameraEvent>(CEV_ZOOM_IN))); // nobody there

    TFakeCamera* a = AddFakeCamera(manager, "a");
    TFakeCamera* b = AddFakeCamera(manager, "b", nullptr, false);
    TFakeCamera* c = AddFakeCamera(manager, "c");
    EXPECT_EQ(manager.GetCurrentCamera(), c); // the last added is current

    manager.SetCurrentCameraIndex(0);
    EXPECT_TRUE(manager.SendEvent(std::make_unique<TCameraEvent>(CEV_ZOOM_IN)));
    EXPECT_EQ(ListenerOf(a).Seen.size(), 1u);
    EXPECT_TRUE(ListenerOf(b).Seen.empty());

    EXPECT_FALSE(manager.SendEvent(std::make_unique<TCameraEvent>(CEV_ZOOM_OUT), b));

    manager.SetCurrentCameraIndex(TCameraManager::AllCamerasIndex);
    EXPECT_TRUE(manager.AllCamerasSelected());
    EXPECT_EQ(manager.GetCurrentCamera(), nullptr);
    EXPECT_EQ(manager.GetCurrentCameraPortNumber(), -1);
    EXPECT_FALSE(manager.SendEvent(std::make_unique<TCameraEvent>(CEV_ZOOM_RESET)));
    EXPECT_EQ(ListenerOf(a).Seen.back(), CEV_ZOOM_RESET);
    EXPECT_EQ(ListenerOf(b).Seen.back(), CEV_ZOOM_RESET);
    EXPECT_TRUE(ListenerOf(c).Seen.empty());
}

TEST(CameraManager, PortsAreTheLowestFreeOnesAndMoveWithTheTabs) {
    TCameraManager manager;
    std::vector<TFakeCamera*> cams;
    for (const char* name : {"a", "b", "c"}) {
        cams.push_back(AddFakeCamera(manager, name));
    }
    EXPECT_EQ(Ports(manager), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(cams[1]->ToString(), "b[2]");

    manager.MoveCamera(1, 3);
    EXPECT_EQ(Ports(manager), (std::vector<std::int32_t>{3, 1, 2}));
    manager.MoveCamera(3, 1);
    EXPECT_EQ(Ports(manager), (std::vector<std::int32_t>{1, 2, 3}));

    // Ports 1, 2, 4: the next camera takes 3; without port 1 the one after takes 1.
    cams[2]->SetPortNumber(4);
    EXPECT_EQ(AddFakeCamera(manager, "d")->GetPortNumber(), 3);
    ASSERT_TRUE(manager.RemoveCamera("a"));
    EXPECT_EQ(AddFakeCamera(manager, "e")->GetPortNumber(), 1);
    AddFakeCamera(manager, "f")->GetPortNumber(); // takes 5

    TFakeCamera* sixth = AddFakeCamera(manager, "g");
    EXPECT_THROW(
        {
            try {
                sixth->GetPortNumber();
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Cannot set Port Number - no free ports");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_EQ(manager.GetFreePortNumber(""), -1);
    EXPECT_EQ(sixth->ToString(), "g[-1]");
}

TEST(CameraManager, RemovingKeepsTheCurrentIndexOnARegisteredCamera) {
    TCameraManager manager;
    int changes = 0;
    manager.SetOnCurrentCameraChanged([&](TCameraManager&) { ++changes; });
    TFakeCamera* a = AddFakeCamera(manager, "a");
    AddFakeCamera(manager, "b");
    TFakeCamera* c = AddFakeCamera(manager, "c");
    EXPECT_EQ(changes, 3);

    EXPECT_FALSE(manager.RemoveCamera("nobody"));
    EXPECT_EQ(manager.CurrentCameraIndex(), 2);

    ASSERT_TRUE(manager.RemoveCamera("b")); // before the current one
    EXPECT_EQ(manager.GetCurrentCamera(), c);

    changes = 0;
    ASSERT_TRUE(manager.RemoveCamera("c")); // the current one: the first becomes current
    EXPECT_EQ(manager.GetCurrentCamera(), a);
    EXPECT_EQ(changes, 2);
    ASSERT_TRUE(manager.RemoveCamera("a"));
    EXPECT_EQ(manager.CurrentCameraIndex(), -1);
    EXPECT_EQ(manager.GetCameraCount(), 0);
}

TEST(CameraManager, ACameraIsNotRemovedWhileOneOfItsCommandsRuns) {
    TCameraManager manager;
    TFakeCamera* camera = AddFakeCamera(manager, "a");
    auto command = std::make_unique<TScriptedCommand>(camera, std::deque<std::int32_t>{0});
    bool removedInside = true;
    command->OnExecute = [&] { removedInside = manager.RemoveCamera("a"); };
    camera->CommandExecutor()->AddCommand(std::move(command));
    camera->CommandExecutor()->OnTimer();
    EXPECT_FALSE(removedInside);
    EXPECT_EQ(manager.GetCameraCount(), 1);
    EXPECT_TRUE(manager.RemoveCamera("a")) << "once the command has ended";
    EXPECT_EQ(manager.GetCameraCount(), 0);
}

// An unplugged camera's disconnect report is posted; the detector may free the camera before the
// queue hands the report on.
TEST(CameraManager, AReportStillQueuedWhenItsCameraIsRemovedArrivesWithoutIt) {
    TCameraManager manager;
    TFakeCamera* camera = AddFakeCamera(manager, "a");
    auto recorder = std::make_shared<TUIRecorder>();
    std::vector<TObject*> senders;
    recorder->OnEvent = [&senders](const TUIEvent& event) { senders.push_back(event.Sender); };
    manager.UIEventManager().AddListener(recorder);
    manager.UIEventManager().PostEvent(std::make_unique<TCameraDisconnectedUIEvent>(camera, "a", 1));
    ASSERT_TRUE(manager.RemoveCamera("a"));
    manager.UIEventManager().OnTimer();
    ASSERT_EQ(recorder->Count(UEV_CAMERA_DISCONNECTED), 1);
    EXPECT_EQ(senders, (std::vector<TObject*>{nullptr}));
    manager.UIEventManager().RemoveListener(recorder);
}

TEST(CameraManager, BaseListenerHandlesTimerPathNameAndFocusSettings) {
    TTempHome home;
    TCameraManager manager;
    TFakeCamera* camera = AddFakeCamera(manager, "a");

    manager.SendEvent(TCameraEvent::CreateWithParam(CEV_SET_LIVE_VIEW_SPEED, 250));
    EXPECT_EQ(camera->LiveViewTimer().interval(), 250);
    manager.SendEvent(std::make_unique<TCameraEvent>(CEV_START_LIVE_VIEW_TIMER));
    EXPECT_TRUE(camera->LiveViewTimer().isActive());
    EXPECT_FALSE(camera->LiveView()); // the timer events leave the flag alone
    manager.SendEvent(std::make_unique<TCameraEvent>(CEV_STOP_LIVE_VIEW_TIMER));
    EXPECT_FALSE(camera->LiveViewTimer().isActive());

    const std::string folder = (home.Path() / "pictures").string();
    manager.SendEvent(std::make_unique<TCameraSetPicturePathEvent>(folder));
    manager.SendEvent(std::make_unique<TCameraSetPictureNameEvent>("Shoe_[c]"));
    manager.SendEvent(std::make_unique<TCameraSetExtraParamsEvent>(TCameraExtraParams{3, 50}));
    EXPECT_EQ(camera->PicturePath(), folder);
    EXPECT_EQ(camera->PictureName(), "Shoe_[c]");
    EXPECT_EQ(camera->MultiFocusStepSize, 3);
    EXPECT_EQ(camera->MultiFocusStepDelay, 50);

    // A text a path cannot hold is refused and the old one stays; the exception reaches the sender.
    struct {
        std::unique_ptr<TCameraEvent> event;
        const char* message;
    } refused[] = {
        {std::make_unique<TCameraSetPicturePathEvent>(folder + "/a|b"),
         "Provided Direcotry name contains unsupported characters!"},
        {std::make_unique<TCameraSetPictureNameEvent>("../../escape"),
         "Provided File name contains unsupported characters!"},
        {std::make_unique<TCameraSetPictureNameEvent>(std::string("bad\x01name")),
         "Provided File name contains unsupported characters!"},
    };
    for (auto& item : refused) {
        try {
            manager.SendEvent(std::move(item.event));
            ADD_FAILURE() << item.message;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), item.message);
        }
    }
    EXPECT_EQ(camera->PicturePath(), folder);
    EXPECT_EQ(camera->PictureName(), "Shoe_[c]");
}

// Looks at the cameras' live-view timers while a box is open.
class TTimerWatchingDialogs : public IDialogService {
public:
    explicit TTimerWatchingDialogs(std::vector<TFakeCamera*> cameras) : cameras_(std::move(cameras)) {}
    int MessageBox(const std::string&, const std::string&, int) override {
        for (TFakeCamera* camera : cameras_) {
            TimersWhileOpen.push_back(camera->LiveViewTimer().isActive());
        }
        return IDOK;
    }
    int ShowInfoWindow(const TInfoWindowRequest&) override { return IDOK; }
    void SetWaitCursor(bool) override {}
    std::vector<bool> TimersWhileOpen;

private:
    std::vector<TFakeCamera*> cameras_;
};

TEST(CameraManager, AMessageBoxStopsTheLiveViewTimerWhileItIsOpen) {
    TCameraManager manager;
    TFakeCamera* a = AddFakeCamera(manager, "a");
    TFakeCamera* b = AddFakeCamera(manager, "b");
    a->SetLiveView(true);
    b->SetLiveView(true);
    auto dialogs = std::make_shared<TTimerWatchingDialogs>(std::vector<TFakeCamera*>{a, b});
    SetDialogService(dialogs);

    AppMessageBox("Continue?", "", MB_OK, true); // b is current
    EXPECT_EQ(dialogs->TimersWhileOpen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(b->LiveViewTimer().isActive());

    manager.SetCurrentCameraIndex(TCameraManager::AllCamerasIndex);
    dialogs->TimersWhileOpen.clear();
    AppMessageBox("Continue?", "", MB_OK, true);
    EXPECT_EQ(dialogs->TimersWhileOpen, (std::vector<bool>{false, false}));
    EXPECT_TRUE(a->LiveViewTimer().isActive());
    EXPECT_TRUE(b->LiveViewTimer().isActive());
    SetDialogService(nullptr);
}

TEST(CameraBase, OnlyTheCurrentCameraStreamsUnlessAllAreSelected) {
    TCameraManager manager;
    TFakeCamera* a = AddFakeCamera(manager, "a");
    TFakeCamera* b = AddFakeCamera(manager, "b");
    a->SetLiveView(true);
    b->SetLiveView(true);
    EXPECT_TRUE(a->LiveViewTimer().isActive());

    a->OnLiveViewTimer();
    b->OnLiveViewTimer();
    EXPECT_EQ(a->Frames, 0);
    EXPECT_EQ(b->Frames, 1);

    manager.SetCurrentCameraIndex(TCameraManager::AllCamerasIndex);
    a->OnLiveViewTimer();
    b->OnLiveViewTimer();
    EXPECT_EQ(a->Frames, 1);
    EXPECT_EQ(b->Frames, 2);

    b->SetLiveView(false);
    b->OnLiveViewTimer();
    EXPECT_EQ(b->Frames, 2);
    EXPECT_FALSE(b->LiveViewTimer().isActive());
}

TEST(CameraBase, ChangingThePortClearsTheOldPortsLiveViewPicture) {
    TCameraManager manager;
    auto recorder = std::make_shared<TUIRecorder>();
    manager.UIEventManager().AddListener(recorder);
    TFakeCamera* camera = AddFakeCamera(manager, "a");
    camera->SetPortNumber(camera->GetPortNumber());
    EXPECT_TRUE(recorder->Frames.empty());
    camera->SetPortNumber(4);
    ASSERT_EQ(recorder->Frames.size(), 1u);
    EXPECT_TRUE(recorder->Frames[0].empty());
    EXPECT_EQ(camera->GetPortNumber(), 4);
}

TBytes Jpeg(int width, int height) {
    TVyxWriterJPEG writer;
    return writer.ImageWrite(TBGRABitmap(width, height, TBGRAPixel{10, 20, 30, 255}));
}

TEST(CameraBase, DownloadedItemsAreStoredOrHandedToTheCallbackByType) {
    TTempHome home;
    TCameraManager manager;
    auto recorder = std::make_shared<TUIRecorder>();
    manager.UIEventManager().AddListener(recorder);
    TFakeCamera* camera = AddFakeCamera(manager, "a");
    camera->SetPicturePath((home.Path() / "shots").string());
    camera->SetPictureName("P");
    int handed = 0;
    TPictureInfo handedInfo;
    camera->OnPictureDownloaded = [&](TCamera&, const TBytes&, const TPictureInfo& info, std::int64_t,
                                      std::int32_t x, std::int32_t y) {
        ++handed;
        handedInfo = info;
        EXPECT_EQ(x, -10000);
        EXPECT_EQ(y, -10000);
    };

    camera->PictureStream = {1, 2, 3};
    const std::string raw = camera->SaveDownloadedItem(3); // a raw picture is stored directly
    EXPECT_EQ(raw, (home.Path() / "shots" / "P001.cr2").string());
    EXPECT_EQ(camera->PictureInfo.Width, 0);
    EXPECT_EQ(handed, 0);

    camera->ClearDownloadedPicture();
    camera->PictureStream = Jpeg(64, 48);
    EXPECT_EQ(camera->SaveDownloadedItem(5), "");
    EXPECT_EQ(handed, 1);
    EXPECT_EQ(handedInfo.Width, 64);
    EXPECT_EQ(handedInfo.Height, 48);
    EXPECT_EQ(handedInfo.Name, "P");
    EXPECT_EQ(handedInfo.Folder, (home.Path() / "shots").string());
    EXPECT_FALSE(fs::exists(home.Path() / "shots" / "P001.jpg"));
    EXPECT_EQ(recorder->Count(UEV_BEFORE_PROCESSING_ORIGINAL_PICTURE), 2);

    camera->ClearDownloadedPicture();
    camera->PictureStream = {1, 2, 3}; // no JPEG
    EXPECT_THROW(camera->SaveDownloadedItem(5), std::runtime_error);
}

TEST(CameraBase, APictureSavedAfterItsCameraWasRemovedIsStoredWithoutTouchingIt) {
    TTempHome home;
    TCameraManager manager;
    auto recorder = std::make_shared<TUIRecorder>();
    std::vector<const TObject*> senders;
    recorder->OnEvent = [&](const TUIEvent& event) {
        if (event.EventType == UEV_SAVE_PICTURE_SUCCESS) {
            senders.push_back(event.Sender);
        }
    };
    manager.UIEventManager().AddListener(recorder);
    TFakeCamera* kept = AddFakeCamera(manager, "a");
    TFakeCamera* gone = AddFakeCamera(manager, "b");
    AddFakeCamera(manager, "c");
    manager.SetCurrentCameraIndex(TCameraManager::AllCamerasIndex);
    EXPECT_EQ(manager.GetCameraPortNumber(kept), 1);
    EXPECT_EQ(manager.GetCameraPortNumber(gone), 2);
    ASSERT_TRUE(manager.RemoveCamera("b")); // unplugged while its picture was being edited
    EXPECT_FALSE(manager.IsRegisteredCamera(gone));
    EXPECT_EQ(manager.GetCameraPortNumber(gone), -1);

    TPictureInfo info;
    info.Name = "P";
    info.PictureType = PictureTypeJpeg;
    info.Folder = (home.Path() / "shots").string();
    EXPECT_EQ(SavePictureOrMovieToDisk(gone, TBytes{1, 2, 3}, info, false, -1, ""),
              (home.Path() / "shots" / "P001.jpg").string());
    EXPECT_EQ(SavePictureOrMovieToDisk(kept, TBytes{1, 2, 3}, info, false, -1, ""),
              (home.Path() / "shots" / "C1_P001.jpg").string());
    while (manager.UIEventManager().QueuedCount() > 0) {
        manager.UIEventManager().OnTimer();
    }
    EXPECT_EQ(recorder->SavedFiles.size(), 2u);
    EXPECT_EQ(senders, (std::vector<const TObject*>{nullptr, kept}));
}

} // namespace
