#include "core/message_box.h"
#include "core/ui_model.h"
#include "look/bgra_controls.h"
#include "mainwindow/arm_panel.h"
#include "mainwindow/arrow_edit.h"
#include "mainwindow/lights_panel.h"
#include "mainwindow/lights_standby.h"
#include "mainwindow/platform_calibration_form.h"
#include "mainwindow/platform_ui_listeners.h"
#include "mainwindow/program_panel.h"
#include "mainwindow/tests/main_form_recorder.h"
#include "mainwindow/tests/program_fixture.h"
#include "mainwindow/turntable_logic.h"
#include "mainwindow/turntable_panel.h"
#include "platform/platform.h"
#include "platform/tests/platform_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

namespace {

std::vector<std::string> Texts(const std::vector<TStepAngleEntry>& entries) {
    std::vector<std::string> texts;
    for (const TStepAngleEntry& e : entries) {
        texts.push_back(e.Text);
    }
    return texts;
}

TEST(TurntableLogic, StepAnglesCoverAFullTurnOrAreCentredOnAWorkAngle) {
    EXPECT_EQ(Texts(StepAngleList(4, 360)),
              (std::vector<std::string>{"  1.    0.0°", "  2.   90.0°", "  3.  180.0°", "  4.  270.0°"}));
    const std::vector<TStepAngleEntry> partial = StepAngleList(5, 90);
    std::vector<int> tenths;
    for (const TStepAngleEntry& e : partial) {
        tenths.push_back(e.Tenths);
    }
    EXPECT_EQ(tenths, (std::vector<int>{-450, -225, 0, 225, 450}));
    EXPECT_EQ(partial[1].Text, "  2.  -22.5°");
    ASSERT_EQ(StepAngleList(1, 90).size(), 1u);
    EXPECT_EQ(StepAngleList(1, 90)[0].Tenths, -450);
    EXPECT_TRUE(StepAngleList(0, 360).empty());
    // A third of a turn keeps four decimals before the rounding to tenths.
    EXPECT_EQ(StepAngleList(3, 360)[1].Tenths, 1200);
    EXPECT_EQ(StepAngleList(7, 360)[1].Tenths, 514);
}

TEST(TurntableLogic, ASeriesTellsItsStepAndWhatItWaitsFor) {
    TPlatformSettings settings;
    settings.Steps = 8;
    settings.SeriesCount = 1;
    struct TCase {
        int Step;
        bool Turning, Paused, Finalizing;
        const char* Expected;
    };
    const TCase cases[] = {
        {1, false, false, false, "Step 1 / 8: taking pictures"},
        {3, true, false, false, "Step 3 / 8: turning"},
        {3, true, true, false, "Step 3 / 8: paused"},
        {9, false, false, true, "Step 8 / 8: returning to the start"}, // one past the last position
    };
    for (const TCase& c : cases) {
        settings.CurrentStep = c.Step;
        settings.Turning = c.Turning;
        settings.PauseOn = c.Paused;
        settings.FinalizeRequested = c.Finalizing;
        EXPECT_EQ(SeriesProgressText(SeriesProgressOf(settings)), c.Expected);
    }
    settings.SeriesCount = 3;
    settings.CurrentSerie = 2;
    settings.CurrentStep = 4;
    settings.FinalizeRequested = false;
    settings.Turning = false;
    settings.PauseOn = false;
    EXPECT_EQ(SeriesProgressText(SeriesProgressOf(settings)), "Series 2 / 3, step 4 / 8: taking pictures");
}

TEST(TurntableLogic, SphericalRowsShareAQuarterTurnOrFollowTheArmAngle) {
    EXPECT_EQ(SphericalAngles(3, 40), (std::vector<int>{22, 44, 66})) << "90 / 4 = 22.5 rounds to the even 22";
    EXPECT_EQ(SphericalAngles(1, 35), (std::vector<int>{35}));
    EXPECT_EQ(SphericalAngles(2, 0), (std::vector<int>{30, 60}));
}

TEST(TurntableLogic, LightsTextAndCommonLevel) {
    std::vector<TLightImageState> lights(3);
    lights[0] = TLightImageState{"LIGHT_1", 1, "BB", 40, {}};
    lights[1] = TLightImageState{"LIGHT_2", 2, "L1", -1, {100, 80, 80, 80, 80}};
    lights[2] = TLightImageState{"LIGHT_116", 116, "", 60, {}};
    EXPECT_EQ(BuildLightsText(lights), "BB=40,L1=100;80;80;80;80");
    EXPECT_EQ(CommonLightLevel(lights), 0) << "a light of differing sections";
    lights[1].Level = 40;
    EXPECT_EQ(CommonLightLevel(lights), 40) << "the shadow channel does not count";
    lights[0].Level = 0;
    EXPECT_EQ(CommonLightLevel(lights), 40) << "an unlit light does not count";
    lights[1].Level = 0;
    EXPECT_EQ(CommonLightLevel(lights), 0);
}

TEST(TurntableLogic, APresetSendsALightOnlyWhenItChangesIt) {
    auto light = TPlatformLight::Create<TPlatformRXLight>(3, 0, 0, 0);
    light->Level = 60;
    TRequestedLightState request;
    request.Channel = 3;
    request.Level = 60;
    EXPECT_FALSE(LightRequestChangesLight(light.get(), request, true, 10));
    request.Sections[2] = 10;
    EXPECT_TRUE(LightRequestChangesLight(light.get(), request, true, 10)) << "a section differs";
    request.Sections = {};
    request.Level = 80;
    EXPECT_TRUE(LightRequestChangesLight(light.get(), request, true, 10));
    EXPECT_FALSE(LightRequestChangesLight(light.get(), request, false, 10)) << "old communication: both on";
    request.Level = 0;
    EXPECT_TRUE(LightRequestChangesLight(light.get(), request, false, 10));
    EXPECT_TRUE(LightRequestChangesLight(nullptr, request, true, 10));
}

TEST(TurntableLogic, LightSlidersHaveOnePositionLessAboveTenPercentReaction) {
    EXPECT_EQ(LightSliderMaximum(20), 9);
    EXPECT_EQ(LightSliderMaximum(10), 10);
    EXPECT_EQ(LightSliderMaximum(1), 10);
}

TEST(TurntableLogic, TheArmButtonCalibratesExecutesOrWaits) {
    struct TCase {
        int Angular, Vertical, AngleEdit, Angle, HeightEdit, Height;
        bool Enabled;
        const char* Caption;
    };
    for (const TCase& c : {TCase{2, 2, 30, 30, 100, 50, false, "✓ Execute"},
                           TCase{2, 2, 31, 30, 100, 50, true, "✓ Execute"},
                           TCase{2, 2, 30, 30, 102, 50, true, "✓ Execute"},
                           TCase{1, 2, 31, 30, 100, 50, false, "✓ Execute"},
                           TCase{2, 1, 30, 30, 100, 50, false, "✓ Execute"},
                           TCase{0, 2, 30, 30, 100, 50, true, "✓ Calibrate"},
                           TCase{2, 3, 30, 30, 100, 50, true, "✓ Calibrate"}}) {
        const TArmButtonState s = ArmButtonState(c.Angular, c.Vertical, c.AngleEdit, c.Angle, c.HeightEdit, c.Height);
        EXPECT_EQ(s.Enabled, c.Enabled) << c.Angular << c.Vertical;
        EXPECT_EQ(s.Caption, c.Caption) << c.Angular << c.Vertical;
    }
}

// The panels on a simulated turntable and camera arm.
class TurntablePanels : public platform_test::PlatformHarness {
protected:
    void SetUp() override {
        PlatformHarness::SetUp();
        SetDialogService(dialogs);
        devices = std::make_unique<TMainWindowDevices>(TMainWindowDevices{model, cameraManager, *manager, *arm});
    }
    void TearDown() override {
        SetDialogService(nullptr);
        PlatformHarness::TearDown();
    }
    std::shared_ptr<d2xx::SimDevice> ConnectTurntable(const std::string& profile) {
        auto device = Attach("TT01", profile);
        Detect();
        Run(300);
        Received(device);
        return device;
    }

    TUIModel model;
    TCameraManager cameraManager;
    std::unique_ptr<TMainWindowDevices> devices;
    std::shared_ptr<TRecordingDialogs> dialogs = std::make_shared<TRecordingDialogs>();
    QWidget parent;
};

TEST_F(TurntablePanels, TheArmMovesToTheEditedAngleAndHalfTheItemHeight) {
    TArmPanel panel(&parent, *devices);
    auto armDevice = Attach("ARM01", "Boomtrak");
    Detect();
    Run(300);
    Received(armDevice);
    panel._edtBoomtrakAngularPosition->setValue(40);
    panel._edtBoomtrakItemHeight->setValue(151);
    panel.actBoomtrakSetPositionExecute();
    Run(200);
    const std::vector<platform_test::Bytes> frames = Received(armDevice);
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[frames.size() - 2][2], 40);
    EXPECT_EQ(frames.back()[2], 75) << "151 / 2";
}

TEST_F(TurntablePanels, AnArmAngleReportStartsTheWaitingProgramOnce) {
    TArmPanel panel(&parent, *devices);
    ConnectTurntable("GRANDO3");
    model.StartProgramAfterArmMove = true;
    model.SetArmAngle(30);
    panel.UIModelArmAngleChange();
    EXPECT_FALSE(model.StartProgramAfterArmMove);
    Run(100);
    EXPECT_EQ(listener->Count(UEV_PLATFORM_PROGRAM_START), 1);
    model.SetArmAngle(40);
    panel.UIModelArmAngleChange();
    Run(100);
    EXPECT_EQ(listener->Count(UEV_PLATFORM_PROGRAM_START), 1) << "without the flag only the knobs move";
}

TEST_F(TurntablePanels, StartingWithEveryStepAngleCheckedSendsNoAngleList) {
    TProgramPanel panel(&parent, *devices);
    ConnectTurntable("GRANDO3");
    const int steps = manager->Platform->Settings->Steps;
    model.SetPlatformSteps(steps);
    model.SetPlatformWorkAngle(360);
    panel.RebuildStepAngles();
    ASSERT_EQ(panel._clbSelectedStepAngles->count(), steps);
    int dialogs_shown = 0;
    panel.StartDialog = [&](QWidget*, TStartSeriesRequest& r) {
        ++dialogs_shown;
        EXPECT_EQ(r.Steps, manager->Platform->Settings->Steps);
        r.SeriesFolder = "/p/Serie_001_1V4H";
        r.DialogFolderPrefix = "Shoe";
        r.DialogPicturePattern = "[dp]_[c3]";
        return true;
    };
    panel.actPlatformProgramStartExecute();
    EXPECT_EQ(dialogs_shown, 1);
    const TPlatformSettings& s = *manager->Platform->Settings;
    EXPECT_TRUE(s.SelectedAngles.empty());
    EXPECT_EQ(s.PictureName, "Shoe_[c3]");
    EXPECT_EQ(s.PicturePath, "/p/Serie_001_1V4H");
    EXPECT_EQ(model.PictureExplorerPath(), "/p/Serie_001_1V4H");
}

TEST_F(TurntablePanels, ContinuingWithoutACameraShowsTheCautionAndSendsNothing) {
    TProgramPanel panel(&parent, *devices);
    auto device = ConnectTurntable("GRANDO3");
    panel.actPlatformProgramUnPauseExecute();
    ASSERT_EQ(dialogs->Boxes.size(), 1u);
    EXPECT_EQ(dialogs->Boxes[0].Text, "Please connect camera to continue presentation.");
    EXPECT_EQ(dialogs->Boxes[0].Caption, "CAUTION! Camera disconnected");
    Run(100);
    EXPECT_TRUE(Received(device).empty());
}

TEST_F(TurntablePanels, ProgramMomentsSetTheControlStates) {
    TProgramPanel panel(&parent, *devices);
    ConnectTurntable("GRANDO3");
    model.SetCameraConnected(TCameraConnected{true, "Cam", 1});
    panel.PlatformConnected();
    EXPECT_TRUE(panel.imgPlatformProgramStart->isEnabled());
    EXPECT_FALSE(panel.imgPlatformStop->isEnabled());
    panel.PlatformProgramStarted();
    EXPECT_FALSE(panel.imgPlatformProgramStart->isEnabled());
    EXPECT_TRUE(panel.imgPlatformStop->isEnabled());
    EXPECT_FALSE(panel._edtPlatformProgramSteps->isEnabled());
    EXPECT_FALSE(panel.PauseInContinueState());
    panel.PlatformPaused();
    EXPECT_TRUE(panel.PauseInContinueState());
    panel.PlatformPauseOff();
    EXPECT_FALSE(panel.PauseInContinueState());
    panel.PlatformProgramEnded();
    EXPECT_TRUE(panel.imgPlatformProgramStart->isEnabled());
    EXPECT_FALSE(panel.imgPlatformStop->isEnabled());
    EXPECT_TRUE(panel._edtPlatformProgramSteps->isEnabled());
}

TEST_F(TurntablePanels, LightReportsMakeTheLightPicturesAndTheLightsText) {
    TLightsPanel panel(&parent, *devices, nullptr);
    ConnectTurntable("GRANDO3");
    TPlatform& platform = *manager->Platform;
    ASSERT_FALSE(platform.Lights.empty());
    for (const auto& light : platform.Lights) {
        panel.UIModelUpdateLightStatus(light.get());
    }
    EXPECT_EQ(panel.LightImages().size(), platform.Lights.size());
    TPlatformLight& first = *platform.Lights.front();
    first.Level = 70;
    panel.UIModelUpdateLightStatus(&first);
    EXPECT_NE(model.PlatformLightsState().find(first.GetSectionCode() + "=70"), std::string::npos)
        << model.PlatformLightsState();
    EXPECT_TRUE(panel.rbRadioOn->isChecked());
    TLightImage* image = panel.FindLightImage(first.GetName(), std::string());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(panel.FindLightImage(std::string(), first.GetSectionCode()), image);
    panel.PlatformDisconnected();
    EXPECT_TRUE(panel.LightImages().empty());
}

// In the narrow Mask & Photo column the turntable, its lights and the OFF / ON / ALL row move in to fit.
TEST_F(TurntablePanels, InANarrowColumnTheLightsAndTheirButtonsStayWhole) {
    TLightsPanel panel(&parent, *devices, nullptr);
    ConnectTurntable("GRANDO3");
    panel.PlatformConnected();
    QWidget* lights = panel.PlatformLightsControlPanel;
    parent.show();
    for (const int width : {lights->minimumSizeHint().width(), 270}) {
        lights->resize(width, lights->sizeHint().height());
        QApplication::processEvents();
        for (QWidget* control : lights->findChildren<QWidget*>()) {
            if (!control->isVisibleTo(lights) || control == panel.tbAllLightsValue->parentWidget())
                continue;
            const QRect place(control->mapTo(lights, QPoint(0, 0)), control->size());
            EXPECT_LE(place.right(), lights->width()) << width << " " << control->objectName().toStdString();
        }
    }
    EXPECT_EQ(panel.imgPCFrames->x(), 50) << "back in its place once there is room";
}

// The calibration as the main window runs it: its turntable panel's Calibrate button opens the form
// modally, the turntable's done reply comes back through the platform listener and the UI model.
class CalibrationRoad : public TurntablePanels {
protected:
    void SetUp() override {
        TurntablePanels::SetUp();
        panel = std::make_unique<TTurntablePanel>(&parent, *devices, nullptr);
        manager->EventManager->AddListener(std::make_shared<TPlatformUIEventListener>(form, *devices));
        model.OnPlatformConnected = [this](TUIModel&) { panel->UIModelPlatformConnected(); };
        model.OnPlatformCalibrationDone = [this](TUIModel&) { panel->UIModelPlatformCalibrationDone(); };
    }
    // Clicks Calibrate; Script runs inside the modal form.
    void RunCalibration(const std::function<void(TPlatformCalibrationForm&)>& script) {
        ASSERT_TRUE(panel->bcbPlatformCalibration->isEnabled());
        bool ran = false;
        QTimer::singleShot(0, [&] {
            TPlatformCalibrationForm* calibration = panel->CalibrationForm();
            ASSERT_NE(calibration, nullptr);
            EXPECT_TRUE(calibration->isModal());
            script(*calibration);
            ran = true;
            if (calibration->isVisible()) {
                calibration->done(QDialog::Rejected);
            }
        });
        // The mouse presses and releases the button, as the user clicks it.
        TBCButton* button = panel->bcbPlatformCalibration;
        const QPointF centre(button->width() / 2.0, button->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(button, &press);
        QApplication::sendEvent(button, &release);
        EXPECT_TRUE(ran);
    }
    void CalibrateToDone(const std::string& profile, const std::string& steps, bool magnetLight) {
        auto device = ConnectTurntable(profile);
        ASSERT_TRUE(manager->IsConnected());
        const bool newCommunication = manager->Platform->NewCommunication;
        RunCalibration([&](TPlatformCalibrationForm& calibration) {
            EXPECT_TRUE(calibration.pnlPage1->isVisible());
            EXPECT_EQ(Text(calibration.lblCalibrationSteps).rfind(steps, 0), 0u);
            {
                std::lock_guard<std::recursive_mutex> lock(device->Mutex);
                EXPECT_EQ(device->CalibrationLightOn(), magnetLight) << "the red light only for the magnet";
            }
            Received(device);
            calibration.btnNext->click();
            const std::vector<platform_test::Bytes> sent = Received(device);
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0][newCommunication ? 1 : 0], 0xA1);
            EXPECT_TRUE(calibration.pnlPage2->isVisible());
            EXPECT_EQ(Text(calibration.lblCalibrationProcessInfo), "Calibrating...");
            EXPECT_EQ(Caption(calibration.btnCancel), "Cancel");
            EXPECT_FALSE(calibration.btnNext->isEnabled());

            Run(6000);
            EXPECT_EQ(Text(calibration.lblCalibrationProcessInfo),
                      "Calibration done. Please close this window and restart platform device.");
            EXPECT_EQ(Caption(calibration.btnCancel), "Close");
            calibration.btnCancel->click();
            EXPECT_FALSE(calibration.isVisible());
        });
        std::lock_guard<std::recursive_mutex> lock(device->Mutex);
        EXPECT_FALSE(device->CalibrationLightOn());
        EXPECT_TRUE(dialogs->Boxes.empty());
    }

    static std::string Text(const QLabel* label) { return label->text().toStdString(); }
    static std::string Caption(const QPushButton* button) { return button->text().toStdString(); }

    TMainFormRecorder form;
    std::unique_ptr<TTurntablePanel> panel;
};

TEST_F(CalibrationRoad, AnOldGenerationTurntableCalibratesByTheLaser) {
    CalibrateToDone("RX", "1. Put the laser inside the platform.", false);
}

TEST_F(CalibrationRoad, ANewGenerationTurntableCalibratesByTheMagnet) {
    CalibrateToDone("GRANDO3", "Put the magnet inside the platform over the red light.", true);
}

TEST_F(CalibrationRoad, ACancelledCalibrationSaysSoAndTheDoneReplyNeverComes) {
    auto device = ConnectTurntable("RX");
    RunCalibration([&](TPlatformCalibrationForm& calibration) {
        calibration.btnNext->click();
        Received(device);
        calibration.btnCancel->click();
        EXPECT_EQ(Received(device), (std::vector<platform_test::Bytes>{{0xA2}}));
        EXPECT_EQ(Text(calibration.lblCalibrationProcessInfo), "Calibration cancelled!");
        EXPECT_EQ(Caption(calibration.btnCancel), "Close");
        Run(6000);
        EXPECT_EQ(Text(calibration.lblCalibrationProcessInfo), "Calibration cancelled!");
    });
}

} // namespace

namespace {

// The standby on a simulated turntable, its clock and mouse in the test's hands.
class LightsStandbyTest : public TurntablePanels {
protected:
    std::unique_ptr<TLightsStandby> MakeStandby() {
        TStandbyEnvironment environment;
        environment.Now = [this] { return now; };
        environment.CursorPos = [this] { return cursor; };
        environment.CursorOverActiveMainWindow = [this] { return overWindow; };
        environment.OtherWindowActive = [this] { return dialogOpen; };
        auto standby = std::make_unique<TLightsStandby>(model, *manager, environment);
        standby->LightsOff = [this] { ++lightsOff; };
        standby->RestoreLights = [this] { ++lightsRestored; };
        standby->EnableMainWindow = [this](bool enabled) { windowEnabled = enabled; };
        standby->ShowStandbyWindow = [this] { ++windowsShown; };
        return standby;
    }
    // Half a second passes: both timers tick once.
    void Tick(TLightsStandby& standby) {
        now += 500;
        standby.tmrStandbyDeactivatorTimer();
        standby.tmrStandbyTimer();
    }

    std::int64_t now = 1000;
    QPoint cursor{10, 10};
    bool overWindow = true;
    bool dialogOpen = false;
    int lightsOff = 0;
    int lightsRestored = 0;
    int windowsShown = 0;
    bool windowEnabled = true;
};

TEST_F(LightsStandbyTest, TheLightsGoOffAfterTheIdleTimeAndComeBackOnWaking) {
    ConnectTurntable("GRANDO3");
    TPlatform& platform = *manager->Platform;
    ASSERT_FALSE(platform.Lights.empty());
    platform.Lights[0]->Level = 100;
    model.UseStandby = true;
    model.StandbyTime = 60;
    auto standby = MakeStandby();
    standby->SetTurntableConnected(true);
    EXPECT_TRUE(standby->tmrStandby.isActive());

    // Movement outside the window does not count; 60 s after the last movement over it the standby comes.
    for (int i = 0; i < 10; ++i) {
        cursor += QPoint(1, 0);
        Tick(*standby);
    }
    const std::int64_t lastMove = now;
    overWindow = false;
    while (windowsShown == 0 && now - lastMove < 70000) {
        cursor += QPoint(1, 0);
        Tick(*standby);
    }
    EXPECT_EQ(windowsShown, 1);
    EXPECT_GT(now - lastMove, 60000);
    EXPECT_LE(now - lastMove, 61000);
    EXPECT_EQ(lightsOff, 1);
    EXPECT_FALSE(windowEnabled);
    EXPECT_TRUE(standby->Active());
    EXPECT_FALSE(standby->tmrStandby.isActive());

    standby->WakeFromStandby();
    EXPECT_EQ(lightsRestored, 1);
    EXPECT_TRUE(windowEnabled);
    EXPECT_TRUE(standby->tmrStandby.isActive());
    standby->WakeFromStandby();
    EXPECT_EQ(lightsRestored, 1) << "only an active standby wakes";

    standby->SetTurntableConnected(false);
    EXPECT_FALSE(standby->tmrStandby.isActive());
    EXPECT_FALSE(standby->tmrStandbyDeactivator.isActive());
}

TEST_F(LightsStandbyTest, NoStandbyWithTheLightsOffOrADialogOpen) {
    ConnectTurntable("GRANDO3");
    for (const auto& light : manager->Platform->Lights) {
        light->Level = 0;
    }
    model.UseStandby = true;
    model.StandbyTime = 1;
    auto standby = MakeStandby();
    for (int i = 0; i < 20; ++i) {
        Tick(*standby);
    }
    EXPECT_EQ(windowsShown, 0) << "every light is off";

    manager->Platform->Lights[0]->Level = 100;
    dialogOpen = true;
    for (int i = 0; i < 20; ++i) {
        Tick(*standby);
    }
    EXPECT_EQ(windowsShown, 0) << "a dialog of the program keeps the idle time at zero";
    dialogOpen = false;
    for (int i = 0; i < 4; ++i) {
        Tick(*standby);
    }
    EXPECT_EQ(windowsShown, 1);
}

TEST_F(LightsStandbyTest, NoStandbyWhileTheTurntableTurnsOrCalibrates) {
    ConnectTurntable("GRANDO3");
    manager->Platform->Lights[0]->Level = 100;
    model.UseStandby = true;
    model.StandbyTime = 1;
    auto standby = MakeStandby();
    const auto idle = [&] {
        for (int i = 0; i < 6; ++i) {
            Tick(*standby);
        }
    };
    ASSERT_TRUE(manager->SendEvent(std::make_unique<TPlatformEvent>(PEV_PLATFORM_FREE_ROTATION_LEFT)));
    ASSERT_TRUE(manager->IsOperationInProgress());
    idle();
    EXPECT_EQ(windowsShown, 0) << "a free rotation";
    manager->SendEvent(std::make_unique<TPlatformEvent>(PEV_PLATFORM_FREE_ROTATION_STOP));
    EXPECT_FALSE(manager->IsOperationInProgress());

    ASSERT_TRUE(manager->DoCalibrate());
    idle();
    EXPECT_EQ(windowsShown, 0) << "a calibration";
    manager->CancelCalibration();
    EXPECT_FALSE(manager->IsOperationInProgress());
    idle();
    EXPECT_EQ(windowsShown, 1) << "the idle time ran on meanwhile";
}

} // namespace
