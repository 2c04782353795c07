// The turntable tool panel: the lights, the movement controls (free rotation, stop, laser, calibration), the
// program and video panels and the camera arm; what the window does when a turntable connects and goes,
// the video program and the message of a failed turntable command.
#pragma once

#include "mainwindow/main_form.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>

class QTimer;
class QWidget;
class TArmPanel;
class TBCButton;
class TCurrentPresetRecord;
class TLightsPanel;
class TPanel;
class TPlatformCalibrationForm;
class TProgramPanel;
class TToolImage;

// The turntable families' preset group names, in family order.
std::string PlatformFamilyPresetGroup(TPlatformFamily family);

class TTurntablePanel : public QObject {
public:
    static constexpr int LaserAutoOffInterval = 300000; // ms

    TTurntablePanel(QWidget* parent, const TMainWindowDevices& devices, TCurrentPresetRecord* preset);
    ~TTurntablePanel() override;

    TLightsPanel& Lights() const { return *lights_; }
    TProgramPanel& Program() const { return *program_; }
    TArmPanel& Arm() const { return *arm_; }

    // What the panel asks of the main window.
    std::function<void()> OpenPlatformTool; // the turntable tool panel, when it is not open
    std::function<void(const std::string& group)> SelectPresetGroup;
    std::function<void(bool connected)> OnPlatformActive; // imgPlatformActive and the turntable tool image
    std::function<void()> OnAbortBackgroundRemoval;
    // The video creator; the main window shows it.
    std::function<void(bool fromThumbnail, int thumbnailKind, const std::string& thumbnailFile)> RunVideoCreator;
    std::function<void()> OnHideDetectTool;
    // Standby timers follow the connection.
    std::function<void(bool run)> OnStandbyTimers;

    TPanel* PlatformControlPanel = nullptr;
    QWidget* Label23 = nullptr;
    TPanel* PlatformMovementControlPanel = nullptr;
    TToolImage* imgFreeRotateLeft = nullptr;
    TToolImage* imgFreeRotateRight = nullptr;
    TBCButton* btnLaserPointer = nullptr;
    TBCButton* bcbPlatformCalibration = nullptr;
    QTimer& tmrLaserCenteringAutoOff() const { return *laserTimer_; }
    TPlatformCalibrationForm* CalibrationForm() const { return calibrationForm_.get(); }

    // ---- the UI model's handlers ----
    void UIModelPlatformConnected();
    void UIModelPlatformDisconnected();
    void UIModelLaserCenteringChange();
    void UIModelPlatformCommandError(const TPlatformCommandResult& result);
    // The calibration form's calibration-done handler.
    void UIModelPlatformCalibrationDone();

    // ---- movement ----
    void FreeRotateMouseDown(bool left, Qt::MouseButton button);
    void FreeRotateMouseUp();
    void actPlatformRotateLeftExecute();
    void actPlatformRotateRightExecute();
    void actPlatformRotateStopExecute();
    void actVideoProgramStopExecute();
    void SetLaserCentering(bool on);
    void btnLaserPointerClick();
    void tmrLaserCenteringAutoOffTimer();
    void actPlatformCalibrationExecute();
    void SetFreeRotationEnabled(bool enabled);
    void SetLightsPanelEnabled(bool enabled);

private:
    void Build(QWidget* parent);

    TMainWindowDevices devices_;
    std::unique_ptr<TLightsPanel> lights_;
    std::unique_ptr<TProgramPanel> program_;
    std::unique_ptr<TArmPanel> arm_;
    std::unique_ptr<QTimer> laserTimer_;
    std::unique_ptr<TPlatformCalibrationForm> calibrationForm_;
    bool laserTurnedLightsOff_ = false;
};
