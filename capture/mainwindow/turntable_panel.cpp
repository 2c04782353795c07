#include "mainwindow/turntable_panel.h"

#include "core/format.h"
#include "core/message_box.h"
#include "core/resource_strings.h"
#include "core/ui_model.h"
#include "look/components.h"
#include "mainwindow/arm_panel.h"
#include "mainwindow/arrow_edit.h"
#include "mainwindow/lights_panel.h"
#include "mainwindow/platform_calibration_form.h"
#include "mainwindow/program_panel.h"
#include "mainwindow/theme_colors.h"
#include "mainwindow/tool_image.h"
#include "platform/platform.h"
#include "platform/platform_events.h"
#include "platform/platform_manager.h"
#include "programs/presets_manager.h"
#include "toolbars/tool_bar_controls.h"

#include <QBoxLayout>
#include <QTimer>

namespace {

constexpr TResourceString rsPlatformError{"mainunit.rsplatformerror", "Platform Error"};

} // namespace

std::string PlatformFamilyPresetGroup(TPlatformFamily family) {
    static const char* const names[] = {"Scenaro", "Grando", "Spinel", "k", "qorvel", "Lumio", "Arm"};
    return family >= pfRX && family <= pfBoomtrak ? names[family] : std::string();
}

TTurntablePanel::TTurntablePanel(QWidget* parent, const TMainWindowDevices& devices, TCurrentPresetRecord* preset)
    : QObject(parent), devices_(devices), laserTimer_(std::make_unique<QTimer>()) {
    PlatformControlPanel = MakePanel(parent, "PlatformControlPanel");
    SetComponentTag(PlatformControlPanel, 870);
    MakeTitle(PlatformControlPanel, "lblPlatformTitle", tr("PLATFORM"));
    lights_ = std::make_unique<TLightsPanel>(PlatformControlPanel, devices, preset);
    Build(PlatformControlPanel);
    program_ = std::make_unique<TProgramPanel>(PlatformControlPanel, devices);
    arm_ = std::make_unique<TArmPanel>(PlatformControlPanel, devices);
    arm_->SphericalAnglesButton = program_->_bcbSelectSphericalAngles;
    static_cast<QBoxLayout*>(PlatformControlPanel->layout())->addStretch(1);
    program_->ArmAngle = [this] { return arm_->_edtBoomtrakAngularPosition->value(); };
    program_->SetArmAngle = [this](int angle) { arm_->_edtBoomtrakAngularPosition->setValue(angle); };
    program_->MoveArm = [this] { arm_->actBoomtrakSetPositionExecute(); };
    program_->OnStop = [this] { actPlatformRotateStopExecute(); };
    program_->OnVideoStop = [this] { actVideoProgramStopExecute(); };
    program_->OnVideoStart = [this] {
        if (RunVideoCreator) {
            RunVideoCreator(false, 0, std::string());
        }
    };
    program_->OnLightsPanelEnabled = [this](bool enabled) { SetLightsPanelEnabled(enabled); };
    program_->OnFreeRotationEnabled = [this](bool enabled) { SetFreeRotationEnabled(enabled); };
    laserTimer_->setInterval(LaserAutoOffInterval);
    connect(laserTimer_.get(), &QTimer::timeout, this, [this] { tmrLaserCenteringAutoOffTimer(); });
}

TTurntablePanel::~TTurntablePanel() = default;

void TTurntablePanel::Build(QWidget* parent) {
    Label23 = MakeTitle(parent, "Label23", tr("MOVEMENT"));
    PlatformMovementControlPanel = MakePanel(parent, "PlatformMovementControlPanel", false, 4, 0);
    imgFreeRotateLeft = new TToolImage(PlatformMovementControlPanel, "imgFreeRotateLeft");
    imgFreeRotateRight = new TToolImage(PlatformMovementControlPanel, "imgFreeRotateRight");
    for (TToolImage* image : {imgFreeRotateLeft, imgFreeRotateRight}) {
        image->setFixedSize(40, 40);
        AddToParentLayout(image);
        SetImageActive(image, false);
        image->OnMouseDown = [this, image](TToolImage*, Qt::MouseButton button, Qt::KeyboardModifiers) {
            FreeRotateMouseDown(image == imgFreeRotateLeft, button);
        };
        image->OnMouseUp = [this](TToolImage*, Qt::MouseButton) { FreeRotateMouseUp(); };
    }
    imgFreeRotateLeft->setToolTip(tr("Rotate left"));
    imgFreeRotateRight->setToolTip(tr("Rotate right"));
    btnLaserPointer = MakeButton(PlatformMovementControlPanel, "btnLaserPointer", tr("Laser"), tr("Centering Laser"));
    btnLaserPointer->hide();
    btnLaserPointer->OnClick = [this](TBCButton*) { btnLaserPointerClick(); };
    bcbPlatformCalibration = MakeButton(PlatformMovementControlPanel, "bcbPlatformCalibration", tr("Calibrate"));
    bcbPlatformCalibration->setEnabled(false);
    bcbPlatformCalibration->OnClick = [this](TBCButton*) { actPlatformCalibrationExecute(); };
}

void TTurntablePanel::SetFreeRotationEnabled(bool enabled) {
    SetImageActive(imgFreeRotateLeft, enabled && devices_.Platforms.IsConnected());
    SetImageActive(imgFreeRotateRight, enabled && devices_.Platforms.IsConnected());
}

void TTurntablePanel::SetLightsPanelEnabled(bool enabled) {
    lights_->PlatformLightsControlPanel->setEnabled(enabled);
}

void TTurntablePanel::UIModelPlatformConnected() {
    TPlatform* platform = devices_.Platforms.ConnectedPlatform();
    SetFreeRotationEnabled(true);
    bcbPlatformCalibration->setEnabled(true);
    if (platform) {
        devices_.Model.PlatformRotationTime = platform->Settings->VideoFullTurnTime;
        platform->OnSettingsChange = [this](TPlatform& sender) { program_->PlatformSettingsReceived(*sender.Settings); };
    }
    if (OnPlatformActive) {
        OnPlatformActive(true);
    }
    if (OpenPlatformTool) {
        OpenPlatformTool();
    }
    lights_->PlatformConnected();
    const bool extended = platform && platform->HasExtendedFunction();
    Label23->setVisible(extended);
    PlatformMovementControlPanel->setVisible(extended);
    program_->PlatformProgramControlPanel->setVisible(extended && program_->btnPlatformProgramControl->Down());
    program_->VideoProgramControlPanel->setVisible(extended && program_->btnVideoProgramControl->Down());
    program_->btnPlatformProgramControl->setVisible(extended);
    program_->btnVideoProgramControl->setVisible(extended);
    btnLaserPointer->setVisible(platform && platform->HasLaserCentering());
    program_->PlatformConnected();
    if (platform && SelectPresetGroup) {
        SelectPresetGroup(PlatformFamilyPresetGroup(platform->GetPlatformFamily()));
    }
    if (OnHideDetectTool) {
        OnHideDetectTool();
    }
}

void TTurntablePanel::UIModelPlatformDisconnected() {
    if (OnStandbyTimers) {
        OnStandbyTimers(false);
    }
    lights_->PlatformDisconnected();
    SetFreeRotationEnabled(false);
    program_->EnableProgramEdits(false);
    program_->_edtPlatformVideoAngle->setEnabled(false);
    SetImageActive(program_->imgVideoProgramStart, false);
    SetImageActive(program_->imgVideoStop, false);
    SetImageActive(program_->imgPlatformProgramStart, false);
    SetImageActive(program_->imgPlatformStop, false);
    bcbPlatformCalibration->setEnabled(false);
    btnLaserPointer->hide();
    if (OnPlatformActive) {
        OnPlatformActive(false);
    }
    if (OnHideDetectTool) {
        OnHideDetectTool();
    }
}

void TTurntablePanel::UIModelLaserCenteringChange() {
    btnLaserPointer->SetDown(devices_.Model.LaserCentering());
    ApplyTheme(btnLaserPointer);
}

void TTurntablePanel::UIModelPlatformCommandError(const TPlatformCommandResult& result) {
    AppMessageBox(FORMAT("\"[%s]: %s\"", std::to_string(result.Code), result.Message), rsPlatformError.Text(),
                  MB_ICONERROR, true);
}

void TTurntablePanel::FreeRotateMouseDown(bool left, Qt::MouseButton button) {
    if (button == Qt::LeftButton) {
        devices_.Model.ContinuousFreeRotation = false;
    } else if (button == Qt::RightButton) {
        devices_.Model.ContinuousFreeRotation = true;
    }
    if (left) {
        actPlatformRotateLeftExecute();
    } else {
        actPlatformRotateRightExecute();
    }
}

void TTurntablePanel::FreeRotateMouseUp() {
    if (!devices_.Model.ContinuousFreeRotation) {
        actPlatformRotateStopExecute();
    }
}

void TTurntablePanel::actPlatformRotateLeftExecute() {
    devices_.Platforms.SendEvent(std::make_unique<TPlatformSetPlatformModeEvent>(0));
    devices_.Platforms.SendEvent(std::make_unique<TPlatformFreeRotationLeftEvent>());
}

void TTurntablePanel::actPlatformRotateRightExecute() {
    devices_.Platforms.SendEvent(std::make_unique<TPlatformSetPlatformModeEvent>(0));
    devices_.Platforms.SendEvent(std::make_unique<TPlatformFreeRotationRightEvent>());
}

void TTurntablePanel::actPlatformRotateStopExecute() {
    TUIModel& model = devices_.Model;
    model.ContinuousFreeRotation = false;
    if (model.BackgroundRemoval() && (model.Busy() || devices_.Platforms.IsProgramRunning()) &&
        OnAbortBackgroundRemoval) {
        OnAbortBackgroundRemoval();
    }
    devices_.Platforms.SendEvent(std::make_unique<TPlatformForceStopEvent>());
}

void TTurntablePanel::actVideoProgramStopExecute() {
    if (devices_.Platforms.IsVideoProgramRunning()) {
        devices_.Platforms.SendEvent(std::make_unique<TPlatformStopVideoProgramEvent>());
    } else {
        actPlatformRotateStopExecute();
    }
}

void TTurntablePanel::SetLaserCentering(bool on) {
    devices_.Model.SetLaserCentering(on);
    devices_.Platforms.SendEvent(std::make_unique<TPlatformLaserCenteringEvent>(on));
    const TPlatform* platform = devices_.Platforms.ConnectedPlatform();
    if (platform && !platform->HasStandby()) {
        if (on) {
            lights_->AllLightsOff();
            laserTurnedLightsOff_ = true;
        } else if (laserTurnedLightsOff_) {
            laserTurnedLightsOff_ = false;
            if (lights_->CommonLevel() == 0) {
                lights_->RestoreLights();
            }
        }
    }
    if (on) {
        laserTimer_->start(LaserAutoOffInterval);
    } else {
        laserTimer_->stop();
    }
}

void TTurntablePanel::btnLaserPointerClick() {
    SetLaserCentering(!devices_.Model.LaserCentering());
}

void TTurntablePanel::tmrLaserCenteringAutoOffTimer() {
    SetLaserCentering(false);
}

void TTurntablePanel::UIModelPlatformCalibrationDone() {
    if (calibrationForm_) {
        calibrationForm_->OnCalibrationDone();
    }
}

void TTurntablePanel::actPlatformCalibrationExecute() {
    if (!calibrationForm_) {
        calibrationForm_ = std::make_unique<TPlatformCalibrationForm>(PlatformControlPanel->window(), devices_.Platforms);
        calibrationForm_->DoCreate();
    }
    lights_->AllLightsOff();
    calibrationForm_->exec();
    lights_->RestoreLights();
}
