#include "programs/ui/preset_button_view.h"

#include "look/bgra_controls.h"
#include "look/theme_manager.h"

#include <QAbstractScrollArea>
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

// The side a quick button needs to show its caption whole.
int CaptionSide(const QWidget* widget) {
    const auto* button = qobject_cast<const TBCButton*>(widget);
    if (!button || button->Caption().isEmpty()) {
        return 0;
    }
    const QFontMetrics metrics(button->CaptionFont());
    const int air = button->width() - button->CaptionRoom().width() + 4;
    return std::max(metrics.horizontalAdvance(button->Caption()) + air, metrics.height() + 4);
}

// Keeps the quick buttons of a panel in a row: square, as high as the bar allows, smaller when there are
// more than fit, but never smaller than their captions. When the panel lies in a scroll area, the row
// takes the width it needs there and scrolls; else none goes under the controls beside the panel.
class TButtonRow : public QObject {
public:
    TButtonRow(QWidget* parent, const TPresetButtonList& list) : QObject(parent), parent_(parent), list_(list) {
        parent->installEventFilter(this);
        if (QWidget* view = parent->parentWidget(); view && qobject_cast<QAbstractScrollArea*>(view->parentWidget())) {
            room_ = view;
            room_->installEventFilter(this);
        }
    }

    void Arrange() {
        std::vector<QWidget*> buttons;
        int least = MinSide;
        for (QObject* child : parent_->children()) {
            if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isHidden()) {
                buttons.push_back(widget);
                least = std::max(least, CaptionSide(widget));
            }
        }
        const QWidget* room = room_ ? room_ : parent_;
        int full = list_.ButtonHeight > 0 ? list_.ButtonHeight - 2 * Spacing
                                          : std::max(1, room->height() - 2 * Spacing);
        if (room_) {
            full = std::max(1, std::min(full, room->height() - 2 * Spacing));
        }
        int side = full;
        if (!buttons.empty()) {
            const int fitting = room->width() / static_cast<int>(buttons.size()) - 2 * Spacing;
            side = std::clamp(fitting, std::min(full, room_ ? least : MinSide), full);
        }
        int left = 0;
        for (QWidget* button : buttons) {
            button->setGeometry(left + Spacing, Spacing + (full - side) / 2, side, side);
            left += side + 2 * Spacing;
        }
        if (room_) {
            parent_->resize(std::max(left, room->width()), room->height());
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((watched == room_ && event->type() == QEvent::Resize) ||
            (watched == parent_ && (event->type() == QEvent::Resize || event->type() == QEvent::ChildRemoved))) {
            Arrange();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr int MinSide = 12;
    QWidget* parent_;
    QWidget* room_ = nullptr;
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
