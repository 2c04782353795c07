#include "programs/ui/preset_button_view.h"

#include "look/bgra_controls.h"
#include "look/theme_manager.h"

#include <QEvent>

#include <algorithm>
#include <vector>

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
    // The theme draws the colour as its gradient and sets the caption's colour.
    if (button_ && ThemeManager()) {
        ThemeManager()->ApplyTheme(button_);
    }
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

namespace {

// Keeps the quick buttons of a panel in a row that fits its width: square, as high as the bar allows,
// smaller when there are more than fit, so none goes under the controls beside the panel.
class TButtonRow : public QObject {
public:
    TButtonRow(QWidget* parent, const TPresetButtonList& list) : QObject(parent), parent_(parent), list_(list) {
        parent->installEventFilter(this);
    }

    void Arrange() {
        std::vector<QWidget*> buttons;
        for (QObject* child : parent_->children()) {
            if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isHidden()) {
                buttons.push_back(widget);
            }
        }
        const int full = list_.ButtonHeight > 0 ? list_.ButtonHeight - 2 * Spacing
                                                : std::max(1, parent_->height() - 2 * Spacing);
        int side = full;
        if (!buttons.empty()) {
            const int fitting = parent_->width() / static_cast<int>(buttons.size()) - 2 * Spacing;
            side = std::clamp(fitting, std::min(full, MinSide), full);
        }
        int left = 0;
        for (QWidget* button : buttons) {
            button->setGeometry(left + Spacing, Spacing + (full - side) / 2, side, side);
            left += side + 2 * Spacing;
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent_ && (event->type() == QEvent::Resize || event->type() == QEvent::ChildRemoved)) {
            Arrange();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr int MinSide = 12;
    QWidget* parent_;
    const TPresetButtonList& list_;
};

} // namespace

TPresetButtonList::TViewFactory PresetButtonFactory(QWidget* parent, TPresetButtonList& list) {
    auto* row = new TButtonRow(parent, list);
    return [parent, &list, row](TPresetButton& button) -> std::unique_ptr<IPresetButtonView> {
        auto view = std::make_unique<TPresetButtonView>(parent, list, button);
        view->Button()->show();
        row->Arrange();
        if (ThemeManager()) {
            ThemeManager()->ApplyTheme(view->Button());
        }
        return view;
    };
}
