// The quick buttons of the presets panel: square styled buttons placed left to right in their panel.
#pragma once

#include "look/bgra_controls.h"
#include "programs/preset_buttons.h"

#include <QPointer>

class QWidget;

// A quick button's control: a styled button of its own class, which the theme's preset-button rule
// picks out.
class TPresetButtonControl : public TBCButton {
    Q_OBJECT

public:
    using TBCButton::TBCButton;
};

// One quick button; the styled button goes with it (unless its panel took it already).
class TPresetButtonView : public IPresetButtonView {
public:
    TPresetButtonView(QWidget* parent, TPresetButtonList& list, TPresetButton& button);
    ~TPresetButtonView() override;
    TPresetButtonView(const TPresetButtonView&) = delete;
    TPresetButtonView& operator=(const TPresetButtonView&) = delete;

    void SetLook(const TPresetButtonLook& look) override;
    TBCButton* Button() const { return button_; }

private:
    QPointer<TBCButton> button_;
};

// Gives a styled button a quick button's hint, caption, colour and border.
void ApplyPresetButtonLook(TBCButton* button, const TPresetButtonLook& look);

// The factory for TPresetButtonList: buttons as high as Parent (or the list's button size less the
// spacing), 3 pixels apart, after the controls already in Parent.
TPresetButtonList::TViewFactory PresetButtonFactory(QWidget* parent, TPresetButtonList& list);
