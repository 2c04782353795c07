// The UI-model events the main window handles, each wired in the real window and doing what it is for.
#include "core/ui_model.h"
#include "imageview/image_view.h"
#include "imageview/undo_redo.h"
#include "look/components.h"
#include "mainwindow/error_panel.h"
#include "mainwindow/tests/road_window.h"
#include "mainwindow/tool_image.h"
#include "platform/platform_manager.h"
#include "platform/platform_runtime.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace {

using ModelEvents = RoadWindow;

int Lamp(TForm1& form, const char* name) {
    const auto* lamp = form.findChild<TToolImage*>(name);
    return lamp ? ComponentTag(lamp) : -1;
}

TEST_F(ModelEvents, EveryEventOfTheStartUpTableHasItsHandler) {
    StartWindow();
    TUIModel& m = *UIModel();
    struct TWired {
        const char* Event;
        bool Assigned;
    };
#define KV_SINGLE(event)                                                                                     \
    TWired {                                                                                                 \
#event, static_cast < bool>(m.event)                                                                 \
    }
#define KV_LIST(event)                                                                                       \
    TWired {                                                                                                 \
#event, m.event.Count()> 0                                                                           \
    }
    const TWired table[] = {KV_SINGLE(OnCanClose),
                            KV_SINGLE(OnShowLVOverlayControlsChange),
                            KV_SINGLE(OnApplicationPicturesPathChange),
                            KV_SINGLE(OnPictureExplorerPathChange),
                            KV_SINGLE(OnPictureBrowserThumbnailSizeChange),
                            KV_SINGLE(OnApplicationLanguageChange),
                            KV_SINGLE(OnImageProcessorSettingsChange),
                            KV_SINGLE(OnLiveViewRotationChange),
                            KV_SINGLE(OnCameraMultiFocusChange),
                            KV_SINGLE(OnCameraConnected),
                            KV_SINGLE(OnCameraDisconnected),
                            KV_SINGLE(OnZoomDragEnd),
                            KV_SINGLE(OnWhiteBalanceShiftChange),
                            KV_SINGLE(OnShutterSpeedListChange),
                            KV_LIST(OnShutterSpeedIndexChange),
                            KV_SINGLE(OnApertureListChange),
                            KV_LIST(OnApertureIndexChange),
                            KV_SINGLE(OnISOSpeedListChange),
                            KV_LIST(OnISOSpeedIndexChange),
                            KV_SINGLE(OnImageSizeListChange),
                            KV_SINGLE(OnImageSizeIndexChange),
                            KV_SINGLE(OnImageQualityListChange),
                            KV_SINGLE(OnImageQualityIndexChange),
                            KV_SINGLE(OnWhiteBalanceProgramListChange),
                            KV_SINGLE(OnWhiteBalanceProgramIndexChange),
                            KV_SINGLE(OnAutoFocusStatusChange),
                            KV_SINGLE(OnCameraZoomedChange),
                            KV_SINGLE(OnCameraCommandError1),
                            KV_SINGLE(OnCameraCommandError2),
                            KV_SINGLE(OnCameraCommandError3),
                            KV_SINGLE(OnCameraCommandError),
                            KV_SINGLE(OnCameraItemAvailable),
                            KV_SINGLE(OnMovieDownloaded),
                            KV_LIST(OnBusyChange),
                            KV_SINGLE(OnPlatformConnected),
                            KV_SINGLE(OnPlatformDisconnected),
                            KV_SINGLE(OnPlatformStepsChange),
                            KV_SINGLE(OnPlatformWorkAngleChange),
                            KV_SINGLE(OnPlatformProgramSeriesChange),
                            KV_SINGLE(OnPlatformFreeRotationChange),
                            KV_SINGLE(OnPlatformProgramRunningChange),
                            KV_SINGLE(OnPlatformProgramSerieEndedChange),
                            KV_SINGLE(OnPlatformProgramSerieRunningChange),
                            KV_SINGLE(OnUpdateLightStatus),
                            KV_SINGLE(OnAllLightsTurnedOn100Percent),
                            KV_SINGLE(OnAllLightsTurnedOff),
                            KV_SINGLE(OnPlatformCommandError),
                            KV_SINGLE(OnLaserCenteringChange),
                            KV_SINGLE(OnArmConnected),
                            KV_SINGLE(OnArmDisconnected),
                            KV_SINGLE(OnArmAngleChange),
                            KV_SINGLE(OnArmHeightChange),
                            KV_SINGLE(OnArmAngularStateChange),
                            KV_SINGLE(OnArmVerticalStateChange),
                            KV_SINGLE(OnLiveView),
                            KV_SINGLE(OnLiveViewSpeedChange),
                            KV_SINGLE(OnPictureBackgroundColorChange),
                            KV_SINGLE(OnJPGCompressionQualityChange),
                            KV_SINGLE(OnPNGCompressionLevelChange),
                            KV_SINGLE(OnBeforeMaskAndPictureModeChange),
                            KV_SINGLE(OnMaskAndPictureModeChange),
                            KV_SINGLE(OnBeforeBackgroundRemovalChange),
                            KV_SINGLE(OnBackgroundRemovalChange),
                            KV_SINGLE(OnBackgroundRemovalParamsChange),
                            KV_SINGLE(OnSuperFocusActiveChange)};
#undef KV_SINGLE
#undef KV_LIST
    for (const TWired& wired : table) {
        EXPECT_TRUE(wired.Assigned) << wired.Event;
    }
}

// Firing an event has the effect its handler is for.
TEST_F(ModelEvents, FiringTheEventsHasTheirEffects) {
    AttachTurntable();
    StartWindow();
    ASSERT_TRUE(WaitFor([] { return PlatformManager()->IsConnected(); }));
    TUIModel& m = *UIModel();
    EXPECT_EQ(m.PictureExplorerPath(), Pictures().string()) << "the first run's folder is the browser's too";

    struct TLampCase {
        const char* Lamp;
        std::function<void(bool)> Switch;
    };
    for (const TLampCase& c : {
             TLampCase{"imgSuperFocusActive", [&m](bool on) { m.SetSuperFocusActive(on); }},
             TLampCase{"imgMaskActive", [&m](bool on) { m.SetMaskAndPictureMode(on ? 1 : 0); }},
             TLampCase{"imgCliporaNewActive",
                       [&m](bool on) {
                           m.SetBackgroundRemovalType(brtNew);
                           m.SetBackgroundRemoval(on);
                       }},
             TLampCase{"imgCliporaActive",
                       [&m](bool on) {
                           m.SetBackgroundRemovalType(brtQev);
                           m.SetBackgroundRemoval(on);
                       }},
         }) {
        EXPECT_EQ(Lamp(*form, c.Lamp), 0) << c.Lamp;
        c.Switch(true);
        EXPECT_EQ(Lamp(*form, c.Lamp), 1) << c.Lamp;
        if (std::string(c.Lamp) == "imgMaskActive") {
            EXPECT_NE(form->ImageView().LiveViewOperations().FindCommandByKind(udaMaskAndPicture), nullptr);
        }
        c.Switch(false);
        EXPECT_EQ(Lamp(*form, c.Lamp), 0) << c.Lamp;
    }
    EXPECT_EQ(form->ImageView().LiveViewOperations().FindCommandByKind(udaMaskAndPicture), nullptr);

    TCameraCommandResult failure;
    failure.ResultCode = 0x8D;
    failure.ErrorText = "Device busy";
    m.OnCameraCommandError(m, failure);
    EXPECT_NE(form->ErrorPanel().lblErrorMessage()->text().toStdString().find("Device busy"),
              std::string::npos);
}

} // namespace
