#include "camera/camera_manager.h"
#include "camera/tests/fake_camera.h"
#include "core/app_paths.h"
#include "core/file_utils.h"
#include "core/testing/full_folder.h"
#include "core/ui_model.h"
#include "core/uievents.h"
#include "mainwindow/camera_ui_listener.h"
#include "mainwindow/close_handshake.h"
#include "mainwindow/form1.h"
#include "mainwindow/tests/main_form_recorder.h"
#include "mainwindow/tests/program_fixture.h"
#include "platform/platform_manager.h"

#include <gtest/gtest.h>

#include <QTimer>

namespace {

class CloseHandshake : public ::testing::Test {
protected:
    void SetUp() override {
        SetDialogService(dialogs);
        auto fake = std::make_unique<TFakeCamera>(&cameras, "Cam");
        camera = fake.get();
        fake->SetEventListener(std::make_unique<TFakeListener>(camera));
        cameras.AddCamera(std::move(fake));
        handshake = std::make_unique<TCloseHandshake>(
            devices, [this] { calls.push_back("before save"); }, [this] { calls.push_back("save"); },
            [this] { return now; });
        model.OnCanClose = [this](TUIModel&) { ++canClose; };
    }
    void TearDown() override { SetDialogService(nullptr); }
    const std::vector<TCameraEventType>& Seen() const {
        return static_cast<TFakeListener*>(camera->EventListener())->Seen;
    }
    void After(int milliseconds) {
        now += std::chrono::milliseconds(milliseconds);
        handshake->ApplicationCloseTimer();
    }

    TUIModel model;
    TCameraManager cameras;
    TPlatformManager platforms;
    TBoomtrakManager arm;
    TMainWindowDevices devices{model, cameras, platforms, arm};
    TFakeCamera* camera = nullptr;
    std::shared_ptr<TRecordingDialogs> dialogs = std::make_shared<TRecordingDialogs>();
    std::unique_ptr<TCloseHandshake> handshake;
    std::chrono::system_clock::time_point now{std::chrono::hours(1000)};
    std::vector<std::string> calls;
    int canClose = 0;
};

TEST_F(CloseHandshake, WithNothingConnectedYesClosesAtOnceAfterSavingTheSettings) {
    dialogs->Answers = {IDYES};
    EXPECT_TRUE(handshake->CloseQuery());
    ASSERT_EQ(dialogs->Boxes.size(), 1u);
    EXPECT_EQ(dialogs->Boxes[0].Text, "Are you sure you want to close the application?");
    EXPECT_EQ(dialogs->Boxes[0].Flags, MB_YESNO | MB_ICONINFORMATION);
    EXPECT_EQ(calls, (std::vector<std::string>{"before save", "save"}));
    EXPECT_TRUE(model.ApplicationClosing);
    EXPECT_EQ(handshake->CloseTimer(), nullptr);
    EXPECT_EQ(Seen(), (std::vector<TCameraEventType>{CEV_STOP_LIVE_VIEW_TIMER}));
}

TEST_F(CloseHandshake, NoRestartsTheLiveViewTimerAndChangesNothing) {
    dialogs->Answers = {IDNO};
    EXPECT_FALSE(handshake->CloseQuery());
    EXPECT_FALSE(model.ApplicationClosing);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Seen(), (std::vector<TCameraEventType>{CEV_STOP_LIVE_VIEW_TIMER, CEV_START_LIVE_VIEW_TIMER}));
}

TEST_F(CloseHandshake, AConnectedCameraIsClosedAndItsAnswerLetsTheWindowClose) {
    model.SetCameraConnected(TCameraConnected{true, "Cam", 1});
    dialogs->Answers = {IDYES};
    EXPECT_FALSE(handshake->CloseQuery());
    EXPECT_EQ(Seen(), (std::vector<TCameraEventType>{CEV_STOP_LIVE_VIEW_TIMER, CEV_STOP_LIVE_VIEW,
                                                     CEV_APPLICATION_CLOSE}));
    ASSERT_NE(handshake->CloseTimer(), nullptr);
    EXPECT_TRUE(handshake->CloseTimer()->isActive());

    // The camera layer answers; the listener sets the flag and the model asks the window to close again.
    TMainFormRecorder form;
    TCameraUIEventListener listener(form, devices);
    listener.ProcessEvent(TApplicationCloseUIEvent(camera));
    EXPECT_EQ(canClose, 1);
    EXPECT_TRUE(handshake->CloseQuery());
    EXPECT_EQ(dialogs->Boxes.size(), 1u) << "a close request while closing does not ask again";
    EXPECT_EQ(handshake->CloseTimer(), nullptr);
}

TEST_F(CloseHandshake, ATurntableThatNeverAnswersIsOverriddenAfterMoreThanFiveWholeSeconds) {
    model.SetPlatformConnected(true);
    dialogs->Answers = {IDYES};
    EXPECT_FALSE(handshake->CloseQuery());
    for (int tick = 1; tick <= 5; ++tick) {
        After(1000);
        EXPECT_EQ(canClose, 0) << tick << " s";
    }
    After(999);
    EXPECT_EQ(canClose, 0) << "5.999 s are five whole seconds";
    After(1);
    EXPECT_EQ(canClose, 1);
    EXPECT_TRUE(model.CameraClosed());
    EXPECT_TRUE(model.PlatformClosed());
    EXPECT_TRUE(handshake->CloseQuery());
}

using MainWindowClose = ProgramFixture;

TEST_F(MainWindowClose, TheWindowClosesAfterYesAndSavesItsSettings) {
    TForm1 form(nullptr, answers);
    form.show();
    dialogs->Boxes.clear();
    dialogs->Answers = {IDNO, IDYES};
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    EXPECT_NE(ReadFileText(GetAppSettingsFileName()).find("<AppVersion Value=\"5.1  [64bit]\""), std::string::npos);
}

class MainWindowCloseOnAFullDisk : public MainWindowClose, public ::testing::WithParamInterface<TFullDisk> {};

TEST_P(MainWindowCloseOnAFullDisk, SettingsThatCannotBeSavedAreShownAndTheWindowStillCloses) {
    TForm1 form(nullptr, answers);
    form.show();
    const TFullFolder full(home.ConfigFolder(), GetParam());
    dialogs->Boxes.clear();
    dialogs->Answers = {IDYES};
    EXPECT_TRUE(form.close());
    ASSERT_EQ(dialogs->Boxes.size(), 2u);
    EXPECT_EQ(dialogs->Boxes[1].Text.rfind("The settings could not be saved:\r\n\r\nCannot write the settings file ", 0),
              0u)
        << dialogs->Boxes[1].Text;
    EXPECT_EQ(dialogs->Boxes[1].Flags, MB_OK | MB_ICONERROR);
}

// A small file system where this process may mount one; a limit on file sizes, which needs no mount.
INSTANTIATE_TEST_SUITE_P(Disks, MainWindowCloseOnAFullDisk,
                         ::testing::Values(TFullDisk::Mount, TFullDisk::FileSizeLimit),
                         [](const ::testing::TestParamInfo<TFullDisk>& item) {
                             return item.param == TFullDisk::Mount ? "Mounted" : "FileSizeLimit";
                         });

} // namespace
