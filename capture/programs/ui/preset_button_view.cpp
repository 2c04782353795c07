#include "programs/ui/preset_button_view.h"

#include "look/bgra_controls.h"
#include "look/theme_manager.h"

#include <algorithm>

namespace {

constexpr int Spacing = 3;

} // namespace

TPresetButtonView::TPresetButtonView(QWidget* parent, TPresetButtonList& list, TPresetButton& button)
    : button_(new TPresetButtonControl(parent)) {
    // A preset's name and colour, no text of the program: "_" keeps the translation away.
    button_->setObjectName("_PresetButton");
    TPresetButton* model = &button;
    button_->OnClick = [&list, model](TBCButton*) { list.ButtonClicked(*model); };
}

TPresetButtonView::~TPresetButtonView() {
    delete button_.data();
}

void TPresetButtonView::SetLook(const TPresetButtonLook& look) {
    ApplyPresetButtonLook(button_, look);
}

void ApplyPresetButtonLook(TBCButton* button, const TPresetButtonLook& look) {
    if (!button) {
        return;
    }
    button->setToolTip(look.ShowHint ? QString::fromStdString(look.Hint) : QString());
    button->SetCaption(QString::fromStdString(look.Caption));
    for (TBCButtonState* state : {&button->StateNormal, &button->StateHover, &button->StateClicked}) {
        state->Background.Style = bbsColor;
        state->Background.Color = look.Color;
        state->Border.Style = look.HasBorder ? bboSolid : bboNone;
        state->Border.Color = look.BorderColor;
        state->Border.Width = 2;
    }
    button->UpdateControl();
}

TPresetButtonList::TViewFactory PresetButtonFactory(QWidget* parent, TPresetButtonList& list) {
    return [parent, &list](TPresetButton& button) -> std::unique_ptr<IPresetButtonView> {
        const int side = list.ButtonHeight > 0 ? list.ButtonHeight - 2 * Spacing
                                               : std::max(1, parent->height() - 2 * Spacing);
        int left = 0;
        for (QObject* child : parent->children()) {
            if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isHidden()) {
                left += widget->width() + 2 * Spacing;
            }
        }
        auto view = std::make_unique<TPresetButtonView>(parent, list, button);
        view->Button()->setGeometry(left + Spacing, Spacing, side, side);
        if (ThemeManager()) {
            ThemeManager()->ApplyTheme(view->Button());
        }
        view->Button()->show();
        return view;
    };
}
