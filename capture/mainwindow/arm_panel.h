// The camera-arm panel: the arm's actual and requested angle on two knobs, the angle and item-height edits
// and the Execute / Calibrate button; the arm's angle report starts or continues a spherical program.
#pragma once

#include "mainwindow/main_form.h"

#include <QObject>

class QLabel;
class QSpinBox;
class QWidget;
class TBCButton;
class TBGRAKnob;
class TPanel;

class TArmPanel : public QObject {
public:
    TArmPanel(QWidget* parent, const TMainWindowDevices& devices);

    TPanel* BoomtrakControlPanel = nullptr;
    TBGRAKnob* knBoomtrakActualAngle = nullptr;
    TBGRAKnob* knBoomtrakSetAngle = nullptr;
    QLabel* lblBoomtrakAngularPosition = nullptr;
    QLabel* lblBoomtrakItemHeight = nullptr;
    QSpinBox* _edtBoomtrakAngularPosition = nullptr;
    QSpinBox* _edtBoomtrakItemHeight = nullptr;
    TBCButton* _btnBoomtrakExecute = nullptr;
    // The spherical-angles button of the program panel, shown while an arm is connected.
    QWidget* SphericalAnglesButton = nullptr;

    void actBoomtrakSetPositionExecute();
    void UIModelArmConnected();
    void UIModelArmDisconnected();
    void UIModelArmAngleChange();
    void UIModelArmHeightChange();
    void UIModelArmAngularStateChange();
    void UIModelArmVerticalStateChange();
    void UpdateExecuteButton();
    // The knob's picture index of the angular state (the state pictures of the actual-angle knob).
    int ActualAngleKnobPicture() const { return knobPicture_; }

private:
    TMainWindowDevices devices_;
    int knobPicture_ = 2;
};
