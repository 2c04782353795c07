#include "mainwindow/arm_panel.h"

#include "core/ui_model.h"
#include "mainwindow/theme_colors.h"
#include "mainwindow/turntable_logic.h"
#include "platform/platform_events.h"
#include "platform/platform_manager.h"
#include "toolbars/tool_bar_controls.h"

#include <QLabel>
#include <QSpinBox>

#include <cmath>

TArmPanel::TArmPanel(QWidget* parent, const TMainWindowDevices& devices) : QObject(parent), devices_(devices) {
    BoomtrakControlPanel = MakePanel(parent, "BoomtrakControlPanel");
    auto* knobs = MakePanel(BoomtrakControlPanel, "pnlBoomtrakKnobs", false, 4, 0);
    knBoomtrakActualAngle = new TBGRAKnob(knobs);
    knBoomtrakActualAngle->setObjectName("knBoomtrakActualAngle");
    knBoomtrakSetAngle = new TBGRAKnob(knobs);
    knBoomtrakSetAngle->setObjectName("knBoomtrakSetAngle");
    for (TBGRAKnob* knob : {knBoomtrakActualAngle, knBoomtrakSetAngle}) {
        knob->MinValue = 0;
        knob->MaxValue = 90;
        knob->setFixedSize(60, 60);
        AddToParentLayout(knob);
    }
    knBoomtrakActualAngle->setEnabled(false);
    lblBoomtrakAngularPosition = MakeLabel(BoomtrakControlPanel, "lblBoomtrakAngularPosition", tr("ANGULAR POSITION"));
    _edtBoomtrakAngularPosition = new QSpinBox(BoomtrakControlPanel);
    _edtBoomtrakAngularPosition->setObjectName("_edtBoomtrakAngularPosition");
    _edtBoomtrakAngularPosition->setRange(0, 90);
    AddToParentLayout(_edtBoomtrakAngularPosition);
    lblBoomtrakItemHeight = MakeLabel(BoomtrakControlPanel, "lblBoomtrakItemHeight", tr("ITEM HEIGHT"));
    _edtBoomtrakItemHeight = new QSpinBox(BoomtrakControlPanel);
    _edtBoomtrakItemHeight->setObjectName("_edtBoomtrakItemHeight");
    _edtBoomtrakItemHeight->setRange(0, 500);
    _edtBoomtrakItemHeight->setSingleStep(2);
    AddToParentLayout(_edtBoomtrakItemHeight);
    _btnBoomtrakExecute = MakeButton(BoomtrakControlPanel, "_btnBoomtrakExecute", "✓ Calibrate");
    BoomtrakControlPanel->hide();

    _btnBoomtrakExecute->OnClick = [this](TBCButton*) { actBoomtrakSetPositionExecute(); };
    knBoomtrakSetAngle->OnValueChanged = [this](TBGRAKnob*, double value) {
        const QSignalBlocker block(_edtBoomtrakAngularPosition);
        _edtBoomtrakAngularPosition->setValue(static_cast<int>(std::nearbyint(value)));
        UpdateExecuteButton();
    };
    connect(_edtBoomtrakAngularPosition, QOverload<int>::of(&QSpinBox::valueChanged), this, [this](int value) {
        knBoomtrakSetAngle->SetValue(value);
        UpdateExecuteButton();
    });
    connect(_edtBoomtrakItemHeight, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] { UpdateExecuteButton(); });
    UpdateExecuteButton();
}

void TArmPanel::actBoomtrakSetPositionExecute() {
    devices_.Arm.SendEvent(std::make_unique<TBoomtrakAngleEvent>(_edtBoomtrakAngularPosition->value()));
    devices_.Arm.SendEvent(std::make_unique<TBoomtrakHeightEvent>(_edtBoomtrakItemHeight->value() / 2));
}

void TArmPanel::UIModelArmConnected() {
    BoomtrakControlPanel->show();
    if (SphericalAnglesButton) {
        SphericalAnglesButton->show();
    }
}

void TArmPanel::UIModelArmDisconnected() {
    BoomtrakControlPanel->hide();
    if (SphericalAnglesButton) {
        SphericalAnglesButton->hide();
    }
}

void TArmPanel::UIModelArmAngleChange() {
    TUIModel& model = devices_.Model;
    knBoomtrakActualAngle->SetValue(model.ArmAngle());
    knBoomtrakSetAngle->SetValue(model.ArmAngle());
    if (model.StartProgramAfterArmMove) {
        if (devices_.Platforms.IsProgramRunning()) {
            devices_.Platforms.SendEvent(std::make_unique<TPlatformNextProgramSerieEvent>());
        } else {
            devices_.Platforms.StartProgram();
        }
        model.StartProgramAfterArmMove = false;
    }
    UpdateExecuteButton();
}

void TArmPanel::UIModelArmHeightChange() {
    const QSignalBlocker block(_edtBoomtrakItemHeight);
    _edtBoomtrakItemHeight->setValue(devices_.Model.ArmHeight() * 2);
    UpdateExecuteButton();
}

void TArmPanel::UIModelArmAngularStateChange() {
    const int state = devices_.Model.ArmAngularState();
    static const int pictures[] = {2, 1, 0, 3};
    knobPicture_ = state >= 0 && state <= 3 ? pictures[state] : 2;
    QPalette palette = lblBoomtrakAngularPosition->palette();
    palette.setColor(QPalette::WindowText,
                     state == 1 ? QColor(0x80, 0x80, 0x80) : ThemeQColor("FONT_COLOR", 0xF0F0F0));
    lblBoomtrakAngularPosition->setPalette(palette);
    if (state == 2) {
        knBoomtrakSetAngle->KnobColor = 0xFFFFFF;
    } else if (state == 3) {
        knBoomtrakSetAngle->KnobColor = 0x0000FF;
    }
    knBoomtrakSetAngle->update();
    UpdateExecuteButton();
}

void TArmPanel::UIModelArmVerticalStateChange() {
    QPalette palette = lblBoomtrakItemHeight->palette();
    palette.setColor(QPalette::WindowText, devices_.Model.ArmVerticalState() == 1
                                               ? QColor(0x80, 0x80, 0x80)
                                               : ThemeQColor("FONT_COLOR", 0xF0F0F0));
    lblBoomtrakItemHeight->setPalette(palette);
    UpdateExecuteButton();
}

void TArmPanel::UpdateExecuteButton() {
    const TUIModel& model = devices_.Model;
    const TArmButtonState state =
        ArmButtonState(model.ArmAngularState(), model.ArmVerticalState(), _edtBoomtrakAngularPosition->value(),
                       model.ArmAngle(), _edtBoomtrakItemHeight->value(), model.ArmHeight());
    _btnBoomtrakExecute->setEnabled(state.Enabled);
    _btnBoomtrakExecute->SetCaption(QString::fromStdString(state.Caption));
    ApplyTheme(_btnBoomtrakExecute);
    _btnBoomtrakExecute->update();
}
