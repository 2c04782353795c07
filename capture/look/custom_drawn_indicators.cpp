#include "look/custom_drawn_indicators.h"

// ---- TCDStaticText ----

TCDStaticText::TCDStaticText(QWidget* parent) : TCDControl(parent) {
    resize(70, 20);
    setFocusPolicy(Qt::NoFocus);
}

// ---- TCDProgressBar ----

TCDProgressBar::TCDProgressBar(QWidget* parent) : TCDControl(parent) {
    resize(100, 20);
    setFocusPolicy(Qt::NoFocus);
}

void TCDProgressBar::SetMin(int value) {
    min_ = value;
    update();
}

void TCDProgressBar::SetMax(int value) {
    max_ = value;
    update();
}

void TCDProgressBar::SetPosition(int value) {
    if (value == position_) {
        return;
    }
    position_ = value;
    update();
    if (OnChange) {
        OnChange(this);
    }
}

void TCDProgressBar::SetOrientation(TProgressBarOrientation orientation) {
    orientation_ = orientation;
    update();
}

void TCDProgressBar::SetBarShowText(bool show) {
    barShowText_ = show;
    update();
}

void TCDProgressBar::SetSmooth(bool smooth) {
    smooth_ = smooth;
    update();
}

void TCDProgressBar::SetStyle(int style) {
    style_ = style;
    update();
}

std::unique_ptr<TCDControlStateEx> TCDProgressBar::CreateControlStateEx() {
    return std::make_unique<TCDProgressBarStateEx>();
}

void TCDProgressBar::PrepareControlState() {
    TCDControl::PrepareControlState();
    TCDControlState& state = StateRef();
    state &= ~(csfHorizontal | csfVertical | csfRightToLeft | csfTopDown);
    switch (orientation_) {
    case pbHorizontal:
        state |= csfHorizontal;
        break;
    case pbVertical:
        state |= csfVertical;
        break;
    case pbRightToLeft:
        state |= csfRightToLeft;
        break;
    case pbTopDown:
        state |= csfTopDown;
        break;
    }
}

void TCDProgressBar::PrepareControlStateEx() {
    TCDControl::PrepareControlStateEx();
    auto& stateEx = static_cast<TCDProgressBarStateEx&>(StateEx());
    stateEx.PercentPosition = max_ == min_ ? 1.0 : static_cast<double>(position_ - min_) / (max_ - min_);
    stateEx.ShowText = barShowText_;
    stateEx.Smooth = smooth_;
    stateEx.Style = style_;
}
