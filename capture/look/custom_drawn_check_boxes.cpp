#include "look/custom_drawn_check_boxes.h"

// ---- TCDCheckBox, TCDRadioButton ----

TCDCheckBox::TCDCheckBox(QWidget* parent) : TCDButtonControl(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed); // sized by its caption
    resize(17, 17);
    setMinimumWidth(17);
    setFocusPolicy(Qt::StrongFocus);
    SetAutoSize(true);
    isCheckable_ = true;
    StateRef() = (StateRef() & ~CheckFlags) | csfOff;
}

TCDRadioButton::TCDRadioButton(QWidget* parent) : TCDButtonControl(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed); // sized by its caption
    resize(17, 17);
    setMinimumWidth(17);
    setFocusPolicy(Qt::StrongFocus);
    SetAutoSize(true);
    isCheckable_ = true;
    isGroupable_ = true;
    SetGroupIndex(-2);
    StateRef() = (StateRef() & ~CheckFlags) | csfOff;
}
