// The custom-drawn check box and radio button.
#pragma once

#include "look/custom_drawn_buttons.h"

class TCDCheckBox : public TCDButtonControl {
    Q_OBJECT

public:
    explicit TCDCheckBox(QWidget* parent = nullptr);
    int GetControlId() const override { return cidCheckBox; }
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool allowGrayed) { allowGrayed_ = allowGrayed; }
};

class TCDRadioButton : public TCDButtonControl {
    Q_OBJECT

public:
    explicit TCDRadioButton(QWidget* parent = nullptr);
    int GetControlId() const override { return cidRadioButton; }
};
