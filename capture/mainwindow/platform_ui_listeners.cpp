#include "mainwindow/platform_ui_listeners.h"

#include "core/ui_model.h"
#include "core/uievents.h"
#include "platform/platform.h"
#include "platform/platform_manager.h"

TPlatformUIEventListener::TPlatformUIEventListener(IMainForm& form, const TMainWindowDevices& devices)
    : TUIEventListener(nullptr), form_(form), devices_(devices) {}

void TPlatformUIEventListener::PlatformFreeReceived() {
    TPlatform* platform = devices_.Platforms.ConnectedPlatform();
    if (devices_.Model.MaskAndPictureMode() == 0 && platform && platform->Settings->ProgramRunning) {
        platform->Settings->FinalizeRequested = true;
    }
}

void TPlatformUIEventListener::ProcessEvent(const TUIEvent& event) {
    TUIEventListener::ProcessEvent(event);
    TUIModel& model = devices_.Model;
    switch (event.EventType) {
    case UEV_PLATFORM_CONNECTED:
        model.SetPlatformConnected(true);
        break;
    case UEV_PLATFORM_DISCONNECTED:
        model.SetPlatformConnected(false);
        break;
    case UEV_PLATFORM_UPDATE_LIGHT_STATUS:
        model.DoUpdateLightStatus(static_cast<const TPlatformUpdateLightStatusUIEvent&>(event).Light);
        break;
    case UEV_PLATFORM_ALL_LIGHTS_OFF_STATUS:
        model.DoAllLightsTurnedOff();
        break;
    case UEV_PLATFORM_ALL_LIGHTS_ON_100_PERCENT_STATUS:
        model.DoAllLightsTurnedOn100Percent();
        break;
    case UEV_PLATFORM_FREE_ROTATE_START:
        model.SetPlatformFreeRotation(true);
        break;
    case UEV_PLATFORM_FREE_ROTATE_END:
        model.SetPlatformFreeRotation(false);
        break;
    case UEV_PLATFORM_FREE:
        PlatformFreeReceived();
        break;
    case UEV_PLATFORM_UPDATE_STEPS:
        model.SetPlatformSteps(static_cast<const TPlatformUpdateStepsUIEvent&>(event).Steps);
        break;
    case UEV_PLATFORM_UPDATE_WORK_ANGLE:
        model.SetPlatformWorkAngle(static_cast<const TPlatformUpdateWorkAngleUIEvent&>(event).Angle);
        break;
    case UEV_PLATFORM_UPDATE_PROGRAM_SERIES:
        model.SetPlatformProgramSeries(static_cast<const TPlatformUpdateProgramSeriesUIEvent&>(event).Series);
        break;
    case UEV_PLATFORM_PROGRAM_START:
        model.SetPlatformProgramRunning(true);
        model.AfterProgram = false;
        form_.PlatformProgramStarted();
        break;
    case UEV_PLATFORM_PROGRAM_END:
        model.SetPlatformProgramRunning(false);
        model.AfterProgram = true;
        form_.PlatformProgramEnded();
        break;
    case UEV_PLATFORM_PROGRAM_SERIE_START:
        model.SetPlatformProgramSerieEnded(false);
        model.SetPlatformProgramSerieRunning(true);
        form_.PlatformProgramSerieStarted();
        break;
    case UEV_PLATFORM_PROGRAM_SERIE_END:
        model.SetPlatformProgramSerieRunning(false);
        model.SetPlatformProgramSerieEnded(true);
        form_.PlatformProgramSerieEnded();
        break;
    case UEV_PLATFORM_CALIBRATION_DONE:
        model.SetPlatformCalibrationDone(true);
        break;
    case UEV_PLATFORM_COMMAND_ERROR:
        if (model.OnPlatformCommandError) {
            model.OnPlatformCommandError(model, static_cast<const TPlatformCommandErrorUIEvent&>(event).Result);
        }
        break;
    case UEV_PLATFORM_PAUSE_ON:
        form_.PlatformPauseOn();
        break;
    case UEV_PLATFORM_PAUSE_OFF:
        form_.PlatformPauseOff();
        break;
    case UEV_PLATFORM_PAUSED:
        form_.PlatformPaused();
        break;
    case UEV_PLATFORM_LASER_CENTERING_STATUS:
        model.SetLaserCentering(static_cast<const TPlatformLaserCenteringStatusUIEvent&>(event).Status == 1);
        break;
    case UEV_APPLICATION_CLOSE:
        model.SetPlatformClosed(true);
        break;
    default:
        break;
    }
}

TBoomtrakUIEventListener::TBoomtrakUIEventListener(TUIModel& model) : TUIEventListener(nullptr), model_(model) {}

void TBoomtrakUIEventListener::ProcessEvent(const TUIEvent& event) {
    TUIEventListener::ProcessEvent(event);
    switch (event.EventType) {
    case UEV_PLATFORM_CONNECTED:
        model_.SetArmConnected(true);
        break;
    case UEV_PLATFORM_DISCONNECTED:
        model_.SetArmConnected(false);
        break;
    case UEV_PLATFORM_ARM_ANGLE:
        model_.SetArmAngle(static_cast<const TPlatformArmAngleUIEvent&>(event).Angle);
        break;
    case UEV_PLATFORM_ARM_HEIGHT:
        model_.SetArmHeight(static_cast<const TPlatformArmHeightUIEvent&>(event).Height);
        break;
    case UEV_PLATFORM_ARM_ANGULAR_STATE:
        model_.SetArmAngularState(static_cast<const TPlatformArmAngularStateUIEvent&>(event).State);
        break;
    case UEV_PLATFORM_ARM_VERTICAL_STATE:
        model_.SetArmVerticalState(static_cast<const TPlatformArmVerticalStateUIEvent&>(event).State);
        break;
    default:
        break;
    }
}
