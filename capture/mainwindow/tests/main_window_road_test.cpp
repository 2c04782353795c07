// The roads a user walks through the real main window, with the simulated devices.
#include "camera/camera.h"
#include "camera/camera_manager.h"
#include "camera/simulated/mock_camera.h"
#include "core/common_exceptions.h"
#include "core/format.h"
#include "core/ui_model.h"
#include "look/app_info_form.h"
#include "look/custom_drawn_check_boxes.h"
#include "look/start_program_form.h"
#include "mainwindow/camera_panel.h"
#include "mainwindow/camera_tabs.h"
#include "mainwindow/error_panel.h"
#include "mainwindow/kavenda_application.h"
#include "mainwindow/lights_panel.h"
#include "mainwindow/main_actions.h"
#include "mainwindow/picture_browser_panel.h"
#include "mainwindow/presets_panel.h"
#include "mainwindow/program_panel.h"
#include "mainwindow/tests/road_window.h"
#include "mainwindow/thumbnail_list.h"
#include "mainwindow/tool_image.h"
#include "mainwindow/tool_switcher.h"
#include "mainwindow/turntable_panel.h"
#include "platform/platform.h"
#include "platform/platform_manager.h"
#include "platform/platform_runtime.h"
#include "programs/preset_buttons.h"
#include "programs/presets_manager.h"
#include "programs/ui/mask_and_photo_toolbar_form.h"
#include "programs/ui/preset_button_view.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

class MainWindowRoad : public RoadWindow {};


TEST_F(MainWindowRoad, AFirstRunAsksFolderThenCameraModelThenOptimalSettingsOneAtATime) {
    StartWindow();
    ASSERT_TRUE(WaitForCameras(2));
    ASSERT_TRUE(WaitFor([this] { return asked.size() >= 3; }));
    Pause(500);
    EXPECT_EQ(asked[0], "pictures folder");
    EXPECT_EQ(asked[1], "camera model");
    // The offer of the optimal settings (or of the default preset, when one is marked), one a camera,
    // none over another question.
    for (std::size_t i = 2; i < asked.size(); ++i) {
        EXPECT_EQ(asked[i].rfind("Do you want to apply ", 0), 0u) << asked[i];
    }
    EXPECT_TRUE(OtherModals.empty());
}

std::vector<std::string> StripNames(TForm1& form) {
    std::vector<std::string> names;
    TThumbnailList& strip = form.PictureBrowser().List();
    for (int i = 0; i < strip.Count(); ++i) {
        names.push_back(strip.Thumbnail(i)->FileName());
    }
    return names;
}

TEST_F(MainWindowRoad, ASingleShotOnEachCameraIsSavedAndTheStripStaysSortedByName) {
    StartWindow();
    ASSERT_TRUE(WaitForCameras(2));
    for (int port : {1, 2}) {
        SelectCamera(port);
        ASSERT_TRUE(TakePicture()) << port;
    }
    EXPECT_EQ(Files(Pictures()), (std::vector<std::string>{"Photo001.jpg", "Photo002.jpg"}));
    ASSERT_TRUE(WaitFor([this] { return StripNames(*form).size() == 2; }));

    // Pictures arriving between two scans: the next scan adds them in the folder's own order.
    for (int i = 30; i >= 3; --i) {
        fs::copy_file(Pictures() / "Photo001.jpg", Pictures() / FORMAT("Photo%.3d.jpg", 100 + i));
    }
    ASSERT_TRUE(TakePicture());
    ASSERT_TRUE(WaitFor([this] { return StripNames(*form).size() == 31; }));
    const std::vector<std::string> strip = StripNames(*form);
    EXPECT_TRUE(std::is_sorted(strip.begin(), strip.end()));
    EXPECT_EQ(strip.front(), "Photo001.jpg");
    EXPECT_EQ(strip.back(), "Photo130.jpg");
}

// The road of a new user: a single shot on the Canon body's tab, then a series on that tab.
TEST_F(MainWindowRoad, ASeriesAfterASingleShotOnTheSecondTabGoesIntoTheSeriesFolder) {
    ASSERT_TRUE(StartWithAllDevices());
    SelectCamera(CameraPort("Canon"));
    ASSERT_TRUE(TakePicture());
    EXPECT_EQ(Files(Pictures()), (std::vector<std::string>{"Photo001.jpg"}));

    ASSERT_TRUE(RunSeries(8));
    ASSERT_EQ(SeriesFolders(), (std::vector<std::string>{"Serie_001_1V8H"}));
    EXPECT_EQ(Files(Pictures() / "Serie_001_1V8H").size(), 8u);
    EXPECT_EQ(Files(Pictures()), (std::vector<std::string>{"Photo001.jpg"}));
    EXPECT_EQ(BoxesWith("error"), 0);
}

// Two full turns in a row with both cameras shooting at every position.
TEST_F(MainWindowRoad, TwoEightStepSeriesWithTwoCamerasEachEndAndKeepTheWorkAngle) {
    ASSERT_TRUE(StartWithAllDevices());
    ASSERT_TRUE(TakePicture());
    SelectCamera(0);
    // What the panel tells while the series runs, each text once in the order shown.
    QLabel* progress = form->TurntablePanel().Program().lblSeriesProgress;
    std::vector<std::string> told;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // Shown in the program panel (which need not be open).
        const std::string text = !progress->isHidden() ? progress->text().toStdString() : std::string();
        if (!text.empty() && (told.empty() || told.back() != text)) {
            told.push_back(text);
        }
    });
    watch.start(20);
    for (int serie = 1; serie <= 2; ++serie) {
        ASSERT_TRUE(RunSeries(16)) << serie;
        EXPECT_TRUE(progress->isHidden()) << "no step once the series is over";
        EXPECT_FALSE(PlatformManager()->IsProgramRunning());
        EXPECT_EQ(PlatformManager()->Platform->Settings->WorkAngle, 360) << serie;
        EXPECT_EQ(UIModel()->PlatformWorkAngle(), 360) << serie;
        TProgramPanel& panel = form->TurntablePanel().Program();
        EXPECT_TRUE(!panel.imgPlatformProgramStart->isHidden() && panel.imgPlatformProgramStart->isEnabled())
            << serie;
        EXPECT_FALSE(panel.imgPlatformStop->isEnabled()) << serie;
        EXPECT_FALSE(UIModel()->Busy()) << serie;
    }
    const auto toldOf = [&](const std::string& text) { return std::find(told.begin(), told.end(), text) != told.end(); };
    for (const char* text : {"Step 1 / 8: taking pictures", "Step 4 / 8: taking pictures", "Step 8 / 8: taking pictures"}) {
        EXPECT_TRUE(toldOf(text)) << text << " in " << ::testing::PrintToString(told);
    }
    const std::vector<std::string> folders = SeriesFolders();
    ASSERT_EQ(folders, (std::vector<std::string>{"Serie_001_2V8H", "Serie_002_2V8H"}));
    for (const std::string& folder : folders) {
        const std::vector<std::string> files = Files(Pictures() / folder);
        EXPECT_EQ(files.size(), 16u) << folder;
    }
    EXPECT_EQ(platformEvents->Count(UEV_PLATFORM_COMMAND_ERROR), 0);
    EXPECT_EQ(BoxesWith("error"), 0);
}

// On a turntable of the old generation the return move and the stop come before the after-series question,
// however long the user takes to answer it.
TEST_F(MainWindowRoad, OnAnOldTurntableTheSeriesEndsBeforeTheAfterSeriesQuestionOpens) {
    AttachTurntable("RX");
    StartWindow();
    ASSERT_TRUE(WaitForCameras(2));
    ASSERT_TRUE(WaitFor([] { return PlatformManager()->IsConnected(); }));
    ASSERT_FALSE(PlatformManager()->Platform->Settings->NewCommunication);
    SelectCamera(CameraPort("Mock"));
    ASSERT_TRUE(TakePicture());
    int asked = 0;
    bool runningWhenAsked = false;
    form->PresentationChoice = [&] {
        ++asked;
        runningWhenAsked = PlatformManager()->IsProgramRunning() || UIModel()->PlatformProgramRunning();
        Pause(4000); // the user reads the question
        return IDCANCEL;
    };
    ASSERT_TRUE(RunSeries(8));
    ASSERT_TRUE(WaitFor([&] { return asked == 1; }));
    EXPECT_FALSE(runningWhenAsked) << "the program had ended when the question opened";
    EXPECT_EQ(PlatformManager()->Platform->Settings->CurrentStepAngle, 0) << "back at the start";
}

TEST_F(MainWindowRoad, TheWheelOverTheMaskAndPhotoColumnScrollsItAndLeavesTheCameraAlone) {
    ASSERT_TRUE(StartWithAllDevices());
    SelectCamera(CameraPort("Mock"));
    ASSERT_TRUE(TakePicture());
    form->resize(1024, 700);
    TToolSwitcher& tools = form->Tools();
    tools.ActivateTool(tools.FindTool("imgMaskTool")->Icon, false);
    QCoreApplication::processEvents();
    auto* column = form->findChild<QScrollArea*>("sbMaskAndPhotoSettings");
    ASSERT_NE(column, nullptr);
    auto* aperture = column->findChild<QComboBox*>("cbApertureValue");
    ASSERT_NE(aperture, nullptr) << "the camera's lists are in the column";
    ASSERT_TRUE(WaitFor([&] { return aperture->isEnabled() && aperture->count() > 2; }));
    aperture->setCurrentIndex(1);
    Pause(300);
    const int chosen = aperture->currentIndex();
    const int scrolled = column->verticalScrollBar()->value();
    for (int notch = 0; notch < 5; ++notch) {
        const QPoint at = aperture->rect().center();
        QWheelEvent wheel(at, aperture->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(aperture, &wheel);
    }
    Pause(300);
    EXPECT_EQ(aperture->currentIndex(), chosen) << "a closed list keeps its value";
    if (column->verticalScrollBar()->maximum() > 0) {
        EXPECT_GT(column->verticalScrollBar()->value(), scrolled) << "the column scrolled";
    }
}

TEST_F(MainWindowRoad, AMaskAndPhotoPresetWithoutItsTypeIsNamedInItsBox) {
    // The user's presets file, current but with a preset that lost its "type".
    const fs::path file = home.ConfigFolder() / "MPPresets.json";
    nlohmann::json presets;
    {
        std::ifstream in(file);
        presets = nlohmann::json::parse(in);
    }
    ASSERT_FALSE(presets["presets"].empty());
    const std::string name = presets["presets"][0]["name"];
    presets["presets"][0].erase("type");
    std::ofstream(file) << presets.dump();

    ASSERT_TRUE(StartWithAllDevices());
    ASSERT_TRUE(TakePicture());
    TToolSwitcher& tools = form->Tools();
    tools.ActivateTool(tools.FindTool("imgMaskTool")->Icon, false);
    QCoreApplication::processEvents();
    const QList<TPresetTile*> tiles = form->findChildren<TPresetTile*>();
    const auto first = std::find_if(tiles.begin(), tiles.end(), [](TPresetTile* tile) { return tile->Index() == 0; });
    ASSERT_NE(first, tiles.end());
    // Through the event loop, as a click comes, so that a refusal reaches the window's exception handler.
    QMetaObject::invokeMethod(
        *first, [tile = *first] { RoadWindow::Click(tile); }, Qt::QueuedConnection);
    Pause(500);
    EXPECT_EQ(BoxesWith("The Mask & Photo preset \"" + name + "\""), 1);
    EXPECT_EQ(BoxesWith("it has no \"type\""), 1);
    EXPECT_EQ(BoxesWith("Application has encountered some problem"), 0);
}

TEST_F(MainWindowRoad, AnsweringYesToMaskAndPhotoSwitchesItOnAndTheShotIsTakenInThatMode) {
    StartWindow();
    ASSERT_TRUE(WaitForCameras(2));
    ASSERT_TRUE(TakePicture()) << "the sample picture gives the picture size";
    TToolSwitcher& tools = form->Tools();
    tools.ActivateTool(tools.FindTool("imgMaskTool")->Icon, false);
    ASSERT_EQ(UIModel()->OpenToolPanel, 3);
    ASSERT_EQ(UIModel()->MaskAndPictureMode(), 0);
    const int shotsBefore = cameraEvents->Count(UEV_TAKE_PICTURE_SUCCESS);

    ASSERT_TRUE(TakePicture());
    EXPECT_EQ(BoxesWith("Do you want to switch on Mask and Picture 2015 mode"), 1);
    EXPECT_EQ(UIModel()->MaskAndPictureMode(), 1);
    EXPECT_GE(cameraEvents->Count(UEV_TAKE_PICTURE_SUCCESS) - shotsBefore, 2)
        << "the picture shot and the mask shot";
}

TEST_F(MainWindowRoad, TheSecondBackgroundRemovalToolIsRefusedWithoutATurntable) {
    StartWindow();
    ASSERT_TRUE(WaitForCameras(2));
    ASSERT_TRUE(TakePicture());
    SwitchSecondBackgroundRemoval(true);
    EXPECT_FALSE(UIModel()->BackgroundRemoval());
    EXPECT_EQ(BoxesWith("needs a connected turntable"), 1);

    // A shot stays a single shot.
    const int shots = cameraEvents->Count(UEV_TAKE_PICTURE_SUCCESS);
    ASSERT_TRUE(TakePicture());
    Pause(1500);
    EXPECT_EQ(cameraEvents->Count(UEV_TAKE_PICTURE_SUCCESS), shots + 1);
}

TEST_F(MainWindowRoad, ATurntableThatGoesSwitchesTheSecondBackgroundRemovalOffAndAShotStaysOne) {
    ASSERT_TRUE(StartWithAllDevices());
    SelectCamera(CameraPort("Mock"));
    ASSERT_TRUE(TakePicture());
    SwitchSecondBackgroundRemoval(true);
    ASSERT_TRUE(UIModel()->BackgroundRemoval());

    adapter->Detach("SIM1001");
    ASSERT_TRUE(WaitFor([] { return !PlatformManager()->IsConnected(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(UIModel()->BackgroundRemoval());
    EXPECT_NE(form->ErrorPanel().lblErrorMessage()->text().toStdString().find("Background Removal (CLIPORA) is "
                                                                                "switched off"),
              std::string::npos)
        << form->ErrorPanel().lblErrorMessage()->text().toStdString();

    const int shots = cameraEvents->Count(UEV_TAKE_PICTURE_SUCCESS);
    ASSERT_TRUE(TakePicture());
    Pause(3000);
    EXPECT_EQ(cameraEvents->Count(UEV_TAKE_PICTURE_SUCCESS), shots + 1) << "one click, one shot";
}

TEST_F(MainWindowRoad, ABackgroundRemovalSeriesWithTheSecondToolEnds) {
    ASSERT_TRUE(StartWithAllDevices());
    SelectCamera(CameraPort("Mock"));
    ASSERT_TRUE(TakePicture());
    SwitchSecondBackgroundRemoval(true);
    ASSERT_TRUE(UIModel()->BackgroundRemoval());
    ASSERT_TRUE(RunSeries(8));
    EXPECT_FALSE(PlatformManager()->IsProgramRunning());
    EXPECT_EQ(PlatformManager()->Platform->Settings->WorkAngle, 360);
    const int shots = cameraEvents->Count(UEV_TAKE_PICTURE_SUCCESS);
    EXPECT_GT(shots, 8) << "several shots at each position";
    Pause(1500);
    EXPECT_EQ(cameraEvents->Count(UEV_TAKE_PICTURE_SUCCESS), shots) << "no shot after the end";
    ASSERT_EQ(SeriesFolders(), (std::vector<std::string>{"Serie_001_1V8H"}));
}

TEST_F(MainWindowRoad, TheAboutBoxFromTheMenuHasOnlyClose) {
    StartWindow();
    bool answered = false;
    AnswerModal<TAppInfoForm>([&answered](TAppInfoForm& box) {
        answered = true;
        EXPECT_FALSE(box.AgreementMode());
        EXPECT_FALSE(box.btnClose->isHidden());
        EXPECT_TRUE(box.btnOK->isHidden());
        EXPECT_TRUE(box.btnCancel->isHidden());
        box.btnClose->click();
    });
    form->Actions().Execute("actShowLicense");
    EXPECT_TRUE(answered);
    EXPECT_TRUE(OtherModals.empty());
}

// Pictures of one series that fail together (a full disk with two cameras) are told of once, also when one
// comes right after the box was answered; a failure once the window has been idle a while is shown again.
TEST_F(MainWindowRoad, FailuresOfOneKindThatComeTogetherShowOneBox) {
    StartWindow();
    const std::size_t boxes = dialogs->Boxes.size();
    auto saving = [](const char* file) {
        return std::make_exception_ptr(
            TImageProcessorThreadException(std::string("Saving Picture to disk failed!\r\n\r\n") + file));
    };
    form->ShowImageProcessorError(saving("Photo003.jpg"));
    form->ShowImageProcessorError(saving("C2_Photo003.jpg"));
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs->Boxes.size(), boxes + 1);
    EXPECT_NE(dialogs->Boxes.back().Text.find("Photo003.jpg"), std::string::npos);
    form->ShowImageProcessorError(saving("C2_Photo004.jpg"));
    QCoreApplication::processEvents();
    EXPECT_EQ(BoxesWith("Saving Picture to disk failed"), 1) << "the same series";
    Pause(1500);
    form->ShowImageProcessorError(saving("Photo004.jpg"));
    QCoreApplication::processEvents();
    EXPECT_EQ(BoxesWith("Saving Picture to disk failed"), 2);
}

TEST_F(MainWindowRoad, AllCamerasDisablesWhatWorksOnOneCameraOnly) {
    StartWindow();
    ASSERT_TRUE(WaitForCameras(2));
    auto widget = [this](const char* name) { return form->findChild<QWidget*>(name); };
    const char* const singleCamera[] = {"pnlRightToolsContainer", "PanelPresets", "pnlSuperFocusToolbar",
                                        "VideoProgramControlPanel"};
    SelectCamera(0);
    EXPECT_TRUE(CameraManager()->AllCamerasSelected());
    for (const char* name : singleCamera) {
        ASSERT_NE(widget(name), nullptr) << name;
        EXPECT_FALSE(widget(name)->isEnabled()) << name;
    }
    SelectCamera(1);
    for (const char* name : singleCamera) {
        EXPECT_TRUE(widget(name)->isEnabled()) << name;
    }
}

// A later start brings the window back; restoring it asks nothing, also before the picture size is known.
TEST_F(MainWindowRoad, RestoringTheWindowOpensNoQuestion) {
    StartWindow();
    ASSERT_TRUE(WaitForCameras(2));
    Pause(500);
    ASSERT_FALSE(form->CameraImageDimensionSet());
    const std::size_t askedBefore = asked.size();
    form->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_TRUE(RestoreTopLevelWindow(form->windowTitle()));
    Pause(500);
    form->resize(form->width() + 40, form->height() + 30);
    Pause(300);
    EXPECT_EQ(asked.size(), askedBefore);
    EXPECT_TRUE(OtherModals.empty()) << OtherModals.front();
}

TEST_F(MainWindowRoad, TheToolsAndTheVideoProgramHaveActionsWithStoredShortcuts) {
    StartWindow();
    form->SaveSettings();
    std::ifstream in(home.Path() / ".config" / "Kavenda" / "Kavenda.xml");
    const std::string stored{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (const char* name :
         {"actOpenCloseRotateToolbar", "actOpenCloseCropToolbar", "actOpenCloseReziseToolbar",
          "actOpenCloseAdjustTool", "actOpenCloseBackgroundTool", "actOpenCloseTextWatermarkTool",
          "actOpenCloseUndoRedoToolbar", "actVideoProgramStart", "actAddWatermark", "actRemoveWatermark"}) {
        EXPECT_NE(form->Actions().Find(name), nullptr) << name;
        EXPECT_NE(stored.find(std::string("shk_") + name), std::string::npos) << name;
    }
}

// Hears the turntable's connection after the window has.
class TConnectionProbe : public IUIEventListener {
public:
    explicit TConnectionProbe(std::function<void()> onConnected) : onConnected_(std::move(onConnected)) {}
    void ProcessEvent(const TUIEvent& event) override {
        if (event.EventType == UEV_PLATFORM_CONNECTED) {
            onConnected_();
        }
    }

private:
    std::function<void()> onConnected_;
};

TEST_F(MainWindowRoad, TheLightsPanelShowsTheTurntablesLightsAsItConnects) {
    AttachTurntable();
    StartWindow();
    std::size_t shown = 0;
    std::size_t lights = 0;
    auto probe = std::make_shared<TConnectionProbe>([&] {
        shown = form->TurntablePanel().Lights().LightImages().size();
        lights = PlatformManager()->ConnectedPlatform()->Lights.size();
    });
    PlatformManager()->EventManager->AddListener(probe);
    ASSERT_TRUE(WaitFor([&lights] { return lights > 0; }));
    EXPECT_EQ(shown, lights);
    PlatformManager()->EventManager->RemoveListener(probe);
}

TEST_F(MainWindowRoad, TheQuickPresetButtonsAreThereAtStartAndFollowTheGroup) {
    // Two coloured presets in two groups, saved by an earlier run.
    StartWindow();
    TPresetsPanel& presets = form->Presets();
    TMemTable& saved = presets.SavedPresets();
    for (const char* group : {"Shoes", "Bags"}) {
        saved.Append();
        saved.SetFieldText(PresetField::ID, std::string("id-") + group);
        saved.SetFieldText(PresetField::Name, group);
        saved.SetFieldText(PresetField::Group, group);
        saved.SetFieldText(PresetField::Color, "255");
        saved.SetFieldText(PresetField::Presets, "CameraISOSpeed=4");
        saved.Post();
    }
    presets.Manager().SavePresetsFile();
    presets.Manager().SetCurrentGroup("Shoes");
    form->SaveSettings();
    form.reset();

    StartWindow();
    TPresetButtonList& buttons = form->Presets().Buttons();
    ASSERT_EQ(buttons.GetCount(), 1) << "built at start for the shown group";
    EXPECT_EQ(buttons.Buttons().front()->PresetID, "id-Shoes");
    EXPECT_EQ(form->findChildren<TPresetButtonControl*>().size(), 1) << "their own class for the theme";
    form->Presets().Manager().SetCurrentGroup("Bags");
    ASSERT_EQ(buttons.GetCount(), 1);
    EXPECT_EQ(buttons.Buttons().front()->PresetID, "id-Bags");
}

TEST_F(MainWindowRoad, TheCameraTabBarShowsItsFirstTabWholeAt1024Pixels) {
    StartWindow();
    ASSERT_TRUE(WaitForCameras(2));
    form->resize(1024, 768);
    Pause(300);
    // Its first tab whole, and "All Cameras" too: the captions give way, not the tabs.
    const TCameraTabs& tabs = form->CameraTabs();
    ASSERT_EQ(tabs.count(), 6);
    EXPECT_GE(tabs.tabRect(0).left(), 0);
    EXPECT_LE(tabs.tabRect(5).right(), tabs.width());
}

TEST_F(MainWindowRoad, ThePopUpsCloseOnAPressOutsideAndOnEscape) {
    AttachTurntable();
    StartWindow();
    ASSERT_TRUE(WaitFor([] { return PlatformManager()->IsConnected(); }));
    TProgramPanel& panel = form->TurntablePanel().Program();
    for (QWidget* popup : {panel.StepAnglesPopup(), panel.SphericalAnglesPopup()}) {
        popup->show();
        QWidget* outside = form->centralWidget();
        const QPoint at = outside->rect().center();
        QMouseEvent press(QEvent::MouseButtonPress, at, outside->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(outside, &press);
        EXPECT_FALSE(popup->isVisible()) << popup->objectName().toStdString();

        popup->show();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(popup, &escape);
        EXPECT_FALSE(popup->isVisible()) << popup->objectName().toStdString();
    }
}

TEST_F(MainWindowRoad, ClosingAsksOnceAndWaitsForTheDevicesToClose) {
    ASSERT_TRUE(StartWithAllDevices());
    ASSERT_FALSE(UIModel()->GetCanClose());
    form->close();
    EXPECT_EQ(BoxesWith("Are you sure you want to close the application?"), 1);
    ASSERT_TRUE(WaitFor([this] { return !form->isVisible(); }, 10000));
    EXPECT_TRUE(UIModel()->CameraClosed());
    EXPECT_TRUE(UIModel()->PlatformClosed());
    EXPECT_EQ(BoxesWith("Are you sure you want to close the application?"), 1) << "asked once";
    EXPECT_TRUE(fs::exists(home.Path() / ".config" / "Kavenda" / "Kavenda.xml"));
}

// A series that goes wrong after its third picture: it stops with the error shown once, keeps what it
// took, and the window is idle again.
class BrokenSeries : public MainWindowRoad {
protected:
    void StartSeriesOnTheSimulatedCamera() {
        ASSERT_TRUE(StartWithAllDevices());
        SelectCamera(CameraPort("Mock"));
        ASSERT_TRUE(TakePicture());
        camera = dynamic_cast<TMockCamera*>(CameraManager()->GetCameraByPortNumber(CameraPort("Mock")));
        ASSERT_NE(camera, nullptr);
        saved = cameraEvents->SavedFiles.size();
        AnswerModal<TStartProgramForm>([](TStartProgramForm& dialog) { dialog.btnOkClick(); });
        form->Actions().Execute("actPlatformProgramStart");
        ASSERT_TRUE(WaitFor([this] { return cameraEvents->SavedFiles.size() >= saved + 3; }));
    }
    void ExpectStoppedAndIdle(std::size_t keptAtLeast) {
        ASSERT_TRUE(WaitFor([this] { return WindowIdle(); }));
        ASSERT_TRUE(WaitFor([this] { return form->CameraPanel().CameraControlPanel->isEnabled(); }));
        Pause(1500);
        EXPECT_TRUE(WindowIdle());
        const std::vector<std::string> folders = SeriesFolders();
        ASSERT_EQ(folders.size(), 1u);
        EXPECT_GE(Files(Pictures() / folders.front()).size(), keptAtLeast);
        EXPECT_LT(Files(Pictures() / folders.front()).size(), 8u);
    }

    TMockCamera* camera = nullptr;
    std::size_t saved = 0;
};

TEST_F(BrokenSeries, ACameraErrorStopsTheSeries) {
    ASSERT_NO_FATAL_FAILURE(StartSeriesOnTheSimulatedCamera());
    camera->ImageSizeIndex = TMockCamera::FailImageSizeIndex;
    ExpectStoppedAndIdle(3);
    EXPECT_EQ(BoxesWith("Error taking picture"), 1);
}

TEST_F(BrokenSeries, TheTurntableVanishingStopsTheSeries) {
    ASSERT_NO_FATAL_FAILURE(StartSeriesOnTheSimulatedCamera());
    adapter->Detach("SIM1001");
    ExpectStoppedAndIdle(3);
    EXPECT_NE(form->ErrorPanel().lblErrorMessage()->text().toStdString().find("turntable was disconnected"),
              std::string::npos);
}

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("KAVENDA_SIMULATE", "1", 1);
    TKavendaApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
