// The main road without hardware: a turntable series on the simulated turntable, shot by the simulated
// camera through the camera manager, counted by the main window's camera listener.
#include "camera/camera_command_executor.h"
#include "camera/camera_manager.h"
#include "camera/simulated/mock_camera.h"
#include "camera/simulated/mock_camera_detector.h"
#include "camera/tests/fake_camera.h"
#include "core/picture_files.h"
#include "core/testing/temp_home.h"
#include "core/ui_model.h"
#include "imaging/jpeg_codec.h"
#include "mainwindow/camera_ui_listener.h"
#include "mainwindow/tests/main_form_recorder.h"
#include "platform/platform_camera_manager_link.h"
#include "platform/tests/platform_test_support.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

using platform_test::Bytes;

// Records where the turntable stood at each downloaded picture.
class TPositionListener : public IUIEventListener {
public:
    void ProcessEvent(const TUIEvent& event) override {
        if (event.EventType == UEV_DOWNLOAD_PICTURE_SUCCESS && OnPicture) {
            OnPicture();
        }
    }
    std::function<void()> OnPicture;
};

TSize DecodedSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const TBytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    TVyxReaderJPEG reader;
    TBGRABitmap picture;
    reader.ImageRead(bytes, picture);
    return TSize{picture.Width(), picture.Height()};
}

class MainRoad : public platform_test::PlatformHarness {
protected:
    void SetUp() override {
        PlatformHarness::SetUp();
        manager->CameraLink = std::make_shared<TCameraManagerLink>([this] { return &cameraManager; });
        cameraManager.UIEventManager().AddListener(cameraEvents);
        auto positionListener = std::make_shared<TPositionListener>();
        positionListener->OnPicture = [this] {
            std::lock_guard<std::recursive_mutex> lock(turntable->Mutex);
            positions.push_back(turntable->PositionTenths());
        };
        cameraManager.UIEventManager().AddListener(positionListener);
        devices = std::make_unique<TMainWindowDevices>(TMainWindowDevices{model, cameraManager, *manager, *arm});
        cameraManager.UIEventManager().AddListener(std::make_shared<TCameraUIEventListener>(form, *devices));
    }

    // The simulated camera, announced as its detector does, its executor ticked by hand.
    TMockCamera* ConnectCamera() {
        cameraDetector = std::make_unique<TMockCameraDetector>(cameraManager);
        cameraDetector->StartDetection();
        cameraDetector->OnTimer();
        auto* camera = dynamic_cast<TMockCamera*>(cameraManager.GetCameraByIndex(0));
        EXPECT_NE(camera, nullptr);
        if (camera) {
            camera->CommandExecutor()->Timer().stop();
            camera->CommandExecutor()->SetSleep(
                [this](std::chrono::milliseconds d) { cameraSleeps.push_back(d); });
        }
        return camera;
    }
    void ConnectTurntable() {
        turntable = Attach("TT01", "GRANDO3");
        Detect();
        ASSERT_TRUE(manager->IsConnected());
        Run(300);
        Received(turntable);
        listener->Events.clear();
    }

    // 50 ms of the GUI thread: the turntable reader every tick, the camera executor every 100 ms, and
    // the posted UI events of both layers.
    void Tick() {
        clock->Advance(TPlatformManager::ReadInterval);
        manager->OnReadTimer();
        if (++ticks % 2 == 0) {
            for (std::int32_t i = 0; i < cameraManager.GetCameraCount(); ++i) {
                cameraManager.GetCameraByIndex(i)->CommandExecutor()->OnTimer();
            }
        }
        DeliverPosted();
        while (cameraManager.UIEventManager().QueuedCount() > 0) {
            cameraManager.UIEventManager().OnTimer();
        }
    }

    TTempHome home;
    TCameraManager cameraManager;
    std::unique_ptr<TMockCameraDetector> cameraDetector;
    std::shared_ptr<TUIRecorder> cameraEvents = std::make_shared<TUIRecorder>();
    TUIModel model;
    TMainFormRecorder form;
    std::unique_ptr<TMainWindowDevices> devices;
    std::shared_ptr<d2xx::SimDevice> turntable;
    std::vector<int> positions;
    std::vector<std::chrono::milliseconds> cameraSleeps;
    int ticks = 0;
};

TEST_F(MainRoad, AFullTurnOfEightStepsStoresEightPicturesUnderTheSeriesNames) {
    TMockCamera* camera = ConnectCamera();
    ASSERT_NE(camera, nullptr);
    ConnectTurntable();

    const fs::path pictures = home.Path() / "Pictures";
    const std::string serie = GetNextSeriesName(pictures.string(), "Serie", 1, 8);
    const fs::path folder = pictures / serie;
    TPlatformSettings& s = *manager->Platform->Settings;
    ASSERT_EQ(s.WorkAngle, 360);
    ASSERT_EQ(s.Steps, 8);
    s.PicturePath = folder.string();
    s.PictureName = "Shoe_[c3]";
    manager->StartProgram();
    ASSERT_TRUE(manager->IsProgramRunning());
    for (int t = 0; t < 120000 && listener->Count(UEV_PLATFORM_PROGRAM_END) == 0;
         t += TPlatformManager::ReadInterval) {
        Tick();
    }

    EXPECT_EQ(serie, "Serie_001_1V8H");
    EXPECT_FALSE(manager->IsProgramRunning());
    EXPECT_EQ(listener->Count(UEV_PLATFORM_PROGRAM_START), 1);
    EXPECT_EQ(listener->Count(UEV_PLATFORM_PROGRAM_END), 1);
    EXPECT_EQ(listener->Count(UEV_PLATFORM_COMMAND_ERROR), 0);
    EXPECT_TRUE(cameraEvents->Errors.empty());
    EXPECT_TRUE(cameraSleeps.empty()) << "no command of the camera was busy";

    // One picture at each position, the first where the turntable stands.
    EXPECT_EQ(positions, (std::vector<int>{0, 450, 900, 1350, 1800, 2250, 2700, 3150}));
    std::vector<std::string> expected;
    for (int i = 1; i <= 8; ++i) {
        expected.push_back((folder / ("Shoe_00" + std::to_string(i) + ".jpg")).string());
    }
    EXPECT_EQ(cameraEvents->SavedFiles, expected);
    std::vector<std::string> stored;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        stored.push_back(entry.path().string());
    }
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, expected);
    for (const std::string& file : stored) {
        EXPECT_EQ(DecodedSize(file), (TSize{1072, 712})) << file;
    }

    // Seven steps and the return to the start, each a rotation frame; the turntable is back at 0.
    const std::vector<Bytes> rotations = WithCommand(Received(turntable), 0x0D);
    ASSERT_EQ(rotations.size(), 8u);
    for (const Bytes& frame : rotations) {
        EXPECT_EQ(frame, (Bytes{0x3A, 0x0D, 0, 0, 0}));
    }
    std::lock_guard<std::recursive_mutex> lock(turntable->Mutex);
    EXPECT_EQ(turntable->PositionTenths(), 0);
}

} // namespace
