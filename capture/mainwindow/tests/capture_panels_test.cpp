#include "camera/camera_manager.h"
#include "camera/tests/fake_camera.h"
#include "core/common_exceptions.h"
#include "core/message_box.h"
#include "core/ui_model.h"
#include "imageview/image_view.h"
#include "imageview/undo_redo.h"
#include "imaging/edit_commands.h"
#include "imaging/image_operations.h"
#include "imaging/image_processor.h"
#include "mainwindow/camera_panel.h"
#include "mainwindow/camera_tabs.h"
#include "mainwindow/live_view_overlays.h"
#include "mainwindow/picture_taking.h"
#include "mainwindow/preset_record.h"
#include "mainwindow/tests/program_fixture.h"
#include "platform/platform_manager.h"
#include "programs/background_removal_runner.h"
#include "programs/presets_manager.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTimer>

namespace {

TEST(PictureFolders, SeriesFoldersAreLeftOutOfTheBasePictureFolder) {
    struct TCase {
        const char* Path;
        const char* Base;
    };
    for (const TCase& c : {TCase{"/home/u/Pictures/", "/home/u/Pictures"},
                           TCase{"/home/u/Pictures", "/home/u/Pictures"},
                           TCase{"/home/u/Pictures/Serie_001_1V8H/Shoe_002_3V24H/", "/home/u/Pictures"},
                           TCase{"/home/u/Pictures/Serie_001_1V8H/extra", "/home/u/Pictures/Serie_001_1V8H/extra"},
                           TCase{"Serie_001_1V8H", "Serie_001_1V8H"}}) {
        EXPECT_EQ(TPictureTaking::ResolveBasePictureFolder(c.Path), c.Base) << c.Path;
    }
}

TEST(WhiteBalancePicker, CellsAndClicksFollowTheCamerasSteps) {
    const TCameraWhiteBalanceResolution r{18, 10000, 0};
    const TWhiteBalanceGrid grid = WhiteBalanceGrid(r, 190, 190);
    EXPECT_EQ(grid.CellsX, 19);
    EXPECT_EQ(grid.CellWidth, 10);
    EXPECT_EQ(grid.OffsetX, 90);
    EXPECT_EQ(WhiteBalanceShiftAt(r, 190, 190, 95, 95), (TPoint{0, 0})) << "the centre cell";
    EXPECT_EQ(WhiteBalanceShiftAt(r, 190, 190, 0, 0), WhiteBalanceShiftAt(r, 190, 190, 1, 1)) << "0 counts as 1";
    EXPECT_EQ(WhiteBalanceShiftAt(r, 190, 190, 1, 190), (TPoint{-9, 9}));
    const TCameraWhiteBalanceResolution half{18, 20000, 20000};
    EXPECT_EQ(WhiteBalanceGrid(half, 100, 100).CellsX, 10);
    EXPECT_EQ(WhiteBalanceGrid(TCameraWhiteBalanceResolution{}, 100, 100).CellsX, 0);
}

TEST(LiveViewOverlays, TheGridCyclesAndHeldFocusSpeedsUp) {
    std::vector<int> modes{0};
    for (int i = 0; i < 4; ++i) {
        modes.push_back(NextGridMode(modes.back()));
    }
    EXPECT_EQ(modes, (std::vector<int>{0, 1, 3, 2, 0}));
    EXPECT_EQ(NextGridMode(7), 1) << "a mode above 3 counts as 0";
    EXPECT_EQ(GridModePicture(3), "GridP2Overlay");
    EXPECT_EQ(ManualFocusRepeatStep(500), 2);
    EXPECT_EQ(ManualFocusRepeatStep(501), 3);
    const std::array<QRect, 8> places = OverlayPlaces(QRect(10, 20, 400, 300));
    EXPECT_EQ(places[0], QRect(10, 20, 32, 64));
    EXPECT_EQ(places[1].left(), 41);
    EXPECT_EQ(places[2].top(), 52);
    EXPECT_EQ(places[3].right(), 10 + 400 - 1) << "the focus buttons end on the picture's last column";
    EXPECT_EQ(places[4].left(), places[3].left() - 32 + 1);
    EXPECT_EQ(places[6], QRect(10, 20 + 300 - 64, 64, 64));
    EXPECT_EQ(places[7], QRect(10 + 400 - 64, 20 + 300 - 64, 64, 64));
    // A drag without rotation moves the zoom area by the travel, scaled to the camera.
    EXPECT_EQ(ZoomDragTarget(TRect{10, 10, 60, 40}, TPoint{5, -3}, TPoint{100, 100}, 0, 2, 2),
              (TRect{30, 14, 130, 74}));
}

TEST(CameraTabs, TabsShowPortsNamesAndWhatCanBeSelected) {
    EXPECT_EQ(TCameraTabsModel::TabName("Canon EOS 90D"), "EOS 90D");
    EXPECT_EQ(TCameraTabsModel::TabName("NIKON D850"), "D850");
    TCameraTabsModel model;
    EXPECT_EQ(model.Tab(2).Caption, "3: no camera");
    EXPECT_EQ(model.Tab(5).Caption, "All Cameras");
    EXPECT_FALSE(model.CanChangeTo(2));
    EXPECT_TRUE(model.CanChangeTo(5));
    const TCameraConnected connected{true, "Canon EOS R5", 3};
    EXPECT_EQ(model.Update(&connected, -1), 2);
    EXPECT_EQ(model.Tab(2).Caption, "3: EOS R5");
    EXPECT_TRUE(model.CanChangeTo(2));
    const TCameraConnected gone{false, "Canon EOS R5", 3};
    model.Update(&gone, -1);
    EXPECT_EQ(model.Tab(2).Caption, "3: no camera");
    const TCameraConnected outside{true, "x", 6};
    EXPECT_THROW(model.Update(&outside, -1), std::runtime_error);
    EXPECT_TRUE(TCameraTabsModel::CanDrop(0, 3));
    EXPECT_FALSE(TCameraTabsModel::CanDrop(0, 5));
    EXPECT_FALSE(TCameraTabsModel::CanDrop(5, 1));
}

// The capture side with a fake camera, the program's look of the current preset and a recording dialog.
class CapturePanels : public ::testing::Test {
protected:
    void SetUp() override {
        SetDialogService(dialogs);
        auto fake = std::make_unique<TFakeCamera>(&cameras, "Cam");
        camera = fake.get();
        camera->SetState(TCamera::StateConnected);
        fake->SetEventListener(std::make_unique<TFakeListener>(camera));
        cameras.AddCamera(std::move(fake));
        DefineCurrentPresetFields(table);
        table.AddField("PlatformLights", mftString, 100);
        table.Open();
        table.Append();
        table.Post();
        table.Edit();
    }
    void TearDown() override { SetDialogService(nullptr); }
    // The events sent to the camera, without the live-view timer's around the message boxes.
    std::vector<TCameraEventType> Seen() const {
        std::vector<TCameraEventType> seen;
        for (TCameraEventType type : static_cast<TFakeListener*>(camera->EventListener())->Seen) {
            if (type != CEV_STOP_LIVE_VIEW_TIMER && type != CEV_START_LIVE_VIEW_TIMER) {
                seen.push_back(type);
            }
        }
        return seen;
    }

    TUIModel model;
    TCameraManager cameras;
    TPlatformManager platforms;
    TBoomtrakManager arm;
    TMainWindowDevices devices{model, cameras, platforms, arm};
    TFakeCamera* camera = nullptr;
    TMemTable table;
    std::shared_ptr<TRecordingDialogs> dialogs = std::make_shared<TRecordingDialogs>();
    QWidget parent;
};

TEST_F(CapturePanels, ListsFollowTheCameraAndThePresetAndSendOnlyNewChoices) {
    TCurrentPresetRecord preset(table);
    TCameraPanel panel(&parent, devices, &preset);
    const int port = camera->GetPortNumber();
    const TPropertyList list{{"1/30", 30}, {"1/60", 60}, {"1/125", 125}};
    model.SetShutterSpeedList(port, list);
    panel.ListChange(panel.cbShutterSpeed, list);
    EXPECT_EQ(panel.cbShutterSpeed->count(), 3);
    EXPECT_TRUE(panel.cbShutterSpeed->isEnabled());
    panel.ValueChange(panel.cbShutterSpeed, 999, TCameraPanel::ShutterSpeedField);
    EXPECT_EQ(panel.cbShutterSpeed->currentIndex(), -1);
    EXPECT_EQ(preset.FieldText(TCameraPanel::ShutterSpeedField), "") << "a value not in the list";
    model.SetShutterSpeedIndex(port, 60);
    panel.ValueChange(panel.cbShutterSpeed, 60, TCameraPanel::ShutterSpeedField);
    EXPECT_EQ(preset.FieldText(TCameraPanel::ShutterSpeedField), "1/60");

    panel.cbShutterSpeedChange();
    EXPECT_TRUE(Seen().empty()) << "the current value is not sent again";
    panel.cbShutterSpeed->setCurrentIndex(2);
    panel.cbShutterSpeedChange();
    EXPECT_EQ(Seen(), (std::vector<TCameraEventType>{CEV_SET_CAMERA_SHUTTER_SPEED}));
    EXPECT_EQ(model.GetShutterSpeedIndex(port), 125);

    // A preset's text selects its entry and sends it.
    preset.AddFieldHandler([&panel](const std::string& field) { panel.CurrentPresetFieldChange(field); });
    preset.SetFieldText(TCameraPanel::ShutterSpeedField, "1/30");
    EXPECT_EQ(panel.cbShutterSpeed->currentText(), "1/30");
    EXPECT_EQ(model.GetShutterSpeedIndex(port), 30);
    preset.SetFieldText(TCameraPanel::WhiteBalanceField, "");
    EXPECT_EQ(Seen().back(), CEV_SET_CAMERA_WHITE_BALANCE_SHIFT) << "an empty white balance sends 0, 0";
}

TEST_F(CapturePanels, OptimalSettingsWithoutATurntableStoreTheDefaultLights) {
    TCurrentPresetRecord preset(table);
    TCameraPanel panel(&parent, devices, &preset);
    const int port = camera->GetPortNumber();
    model.SetApertureList(port, TPropertyList{{"8", 8}, {"10", 10}});
    model.SetApertureIndex(port, 8);
    panel.ApplyOptimalSettings(false);
    EXPECT_EQ(model.GetApertureIndex(port), 10);
    EXPECT_EQ(model.PlatformLightsState(), "BB=40,BC=60,BRF=100,BLF=100,BF=60,L1=80,R1=80");
    EXPECT_EQ(preset.FieldText("PlatformLights"), model.PlatformLightsState());
    EXPECT_TRUE(dialogs->Boxes.empty());
}

class PictureTaking : public CapturePanels {
protected:
    void SetUp() override {
        CapturePanels::SetUp();
        taking = std::make_unique<TPictureTaking>(devices, view, operations, processor);
    }
    void Downloaded() { taking->CameraPictureDownloaded(*camera, TBytes{1, 2, 3}, TPictureInfo{"p", 5, "/tmp", 0, 0}); }

    TVyxBGRAImageManipulation view;
    TImageOperations operations;
    TUIEventManager events;
    TImageProcessor processor{TImageProcessorSettings{}, &events};
    std::unique_ptr<TPictureTaking> taking;
};

TEST_F(PictureTaking, SuperFocusRefusesTheShot) {
    model.SetSuperFocusActive(true);
    taking->actTakePictureExecute();
    EXPECT_TRUE(Seen().empty());
    EXPECT_FALSE(model.Busy());
    ASSERT_EQ(dialogs->Boxes.size(), 1u);
    EXPECT_EQ(dialogs->Boxes[0].Text.rfind("This function is not available with Super Focus mode on.", 0), 0u);
}

TEST_F(PictureTaking, AShotAsksToSwitchMaskAndPhotoOnWhileItsPanelIsOpen) {
    model.OpenToolPanel = 3;
    int switched = 0;
    taking->SetMaskAndPictureMode = [&](int mode) { switched = mode; };
    dialogs->Answers = {IDNO};
    taking->actTakePictureExecute();
    EXPECT_EQ(switched, 0);
    EXPECT_TRUE(model.Busy());
    EXPECT_EQ(Seen(), (std::vector<TCameraEventType>{CEV_SET_CAMERA_PICTURE_NAME, CEV_SET_CAMERA_PICTURE_PATH,
                                                     CEV_TAKE_PICTURE}));
    dialogs->Answers = {IDYES};
    taking->actTakePictureExecute();
    EXPECT_EQ(switched, 1);
}

TEST_F(PictureTaking, MaskAndPhotoQueuesOnePictureAPair) {
    model.SetMaskAndPictureMode(1);
    EXPECT_EQ(taking->GetMaskAndPictureState(), 0);
    Downloaded();
    EXPECT_EQ(processor.GetQueueCount(), 0u);
    EXPECT_EQ(Seen(), (std::vector<TCameraEventType>{CEV_TAKE_PICTURE_NOAF})) << "the mask shot without autofocus";
    EXPECT_EQ(taking->GetMaskAndPictureState(), 1);
    Downloaded();
    EXPECT_EQ(processor.GetQueueCount(), 1u);
    EXPECT_EQ(taking->GetMaskAndPictureState(), 2);
    Downloaded();
    EXPECT_EQ(processor.GetQueueCount(), 1u) << "the third shot starts a new pair";
    model.SetMaskAndPictureMode(0);
    taking->UIModelMaskAndPictureModeChange();
    EXPECT_EQ(view.LiveViewOperations().FindCommandByKind(udaMaskAndPicture), nullptr);
}

TEST_F(PictureTaking, BackgroundRemovalQueuesOnlyTheShotThatCompletesTheSet) {
    auto runner = std::make_shared<TBackgroundRemovalRunner>(model, &operations);
    taking->BackgroundRemoval = runner;
    model.OnBackgroundRemovalChange = [this](TUIModel&) { taking->UIModelBackgroundRemovalChange(); };
    model.SetBackgroundRemoval(true);
    EXPECT_NE(view.LiveViewOperations().FindCommandByKind(udaBackgroundRemoval), nullptr);
    TBackgroundRemovalInfo info;
    info.ShotNumber = 2;
    runner->SetBackgroundRemovalInfo(camera->GetPortNumber(), info);
    Downloaded();
    EXPECT_EQ(processor.GetQueueCount(), 0u);
    info.ShotNumber = 0;
    info.OutputFile = "/tmp/out.png";
    runner->SetBackgroundRemovalInfo(camera->GetPortNumber(), info);
    Downloaded();
    EXPECT_EQ(processor.GetQueueCount(), 1u);

    model.SetSuperFocusActive(true);
    Downloaded();
    EXPECT_EQ(processor.GetQueueCount(), 1u) << "super focus with background removal queues nothing";

    model.SetSuperFocusActive(false);
    model.SetBackgroundRemoval(false);
    EXPECT_EQ(view.LiveViewOperations().FindCommandByKind(udaBackgroundRemoval), nullptr);
    Downloaded();
    EXPECT_EQ(processor.GetQueueCount(), 2u);
    EXPECT_TRUE(runner->GetBackgroundRemovalInfo(camera->GetPortNumber()).OutputFile.empty())
        << "without background removal every download resets the records";
}

TEST_F(PictureTaking, MaskAndPhotoAndBackgroundRemovalExcludeEachOther) {
    model.SetBackgroundRemoval(true);
    model.OnBeforeMaskAndPictureModeChange = [this](TUIModel&) { taking->UIModelBeforeMaskAndPictureModeChange(); };
    EXPECT_THROW(model.SetMaskAndPictureMode(1), TIntendedException);
    EXPECT_EQ(model.MaskAndPictureMode(), 0);
}

TEST_F(PictureTaking, TheControlsUnlockAfterTheShotOrFifteenSeconds) {
    std::vector<bool> states;
    taking->OnTakePictureControlsEnabled = [&](bool enabled) { states.push_back(enabled); };
    model.OnBusyChange.Add([this](TUIModel&) { taking->UIModelBusyChange(); });
    model.SetBusy(true);
    EXPECT_TRUE(taking->UnlockTimer().isActive());
    EXPECT_EQ(taking->UnlockTimer().interval(), 15000);
    taking->tmrUnlockTakePictureUIElementsTimer();
    EXPECT_TRUE(model.Busy()) << "the timer only unlocks";
    model.SetBusy(false);
    EXPECT_EQ(states, (std::vector<bool>{false, true, true}));
}

} // namespace
