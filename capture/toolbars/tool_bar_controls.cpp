#include "toolbars/tool_bar_controls.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFont>
#include <QMouseEvent>

namespace {

// Calls the handler for the events of the widget that Wanted picks.
class TEventFilter : public QObject {
public:
    TEventFilter(QWidget* widget, std::function<bool(QWidget*, QEvent*)> wanted, std::function<void()> handler)
        : QObject(widget), wanted_(std::move(wanted)), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (wanted_(static_cast<QWidget*>(watched), event))
            handler_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QWidget*, QEvent*)> wanted_;
    std::function<void()> handler_;
};

} // namespace

void OnWidgetClick(QWidget* widget, std::function<void()> handler) {
    const auto released = [](QWidget* watched, QEvent* event) {
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        return mouse->button() == Qt::LeftButton && watched->rect().contains(mouse->pos()) && watched->isEnabled();
    };
    widget->installEventFilter(new TEventFilter(widget, released, std::move(handler)));
}

void OnWidgetResize(QWidget* widget, std::function<void()> handler) {
    const auto resized = [](QWidget*, QEvent* event) { return event->type() == QEvent::Resize; };
    widget->installEventFilter(new TEventFilter(widget, resized, std::move(handler)));
}

void AddToParentLayout(QWidget* widget) {
    if (QWidget* parent = widget->parentWidget()) {
        if (auto* layout = qobject_cast<QBoxLayout*>(parent->layout()))
            layout->addWidget(widget);
    }
}

TPanel* MakePanel(QWidget* parent, const char* name, bool vertical, int spacing, int margin) {
    auto* panel = new TPanel(parent);
    panel->setObjectName(name);
    panel->SetBevelOuter(bvNone);
    auto* layout = new QBoxLayout(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, panel);
    layout->setSpacing(spacing);
    layout->setContentsMargins(margin, margin, margin, margin);
    AddToParentLayout(panel);
    return panel;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    AddToParentLayout(label);
    return label;
}

QLabel* MakeTitle(QWidget* parent, const char* name, const QString& caption) {
    QLabel* label = MakeLabel(parent, name, caption);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

TBCButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QString& hint) {
    auto* button = new TBCButton(parent);
    button->setObjectName(name);
    button->SetCaption(caption);
    button->setToolTip(hint);
    button->setMinimumHeight(26);
    AddToParentLayout(button);
    return button;
}

TCDCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& caption) {
    auto* box = new TCDCheckBox(parent);
    box->setObjectName(name);
    box->SetCaption(caption);
    box->setMinimumHeight(20);
    AddToParentLayout(box);
    return box;
}

TCDRadioButton* MakeRadioButton(QWidget* parent, const char* name, const QString& caption, int group) {
    auto* button = new TCDRadioButton(parent);
    button->setObjectName(name);
    button->SetCaption(caption);
    button->SetGroupIndex(group);
    button->setMinimumHeight(20);
    AddToParentLayout(button);
    return button;
}

TCDTrackBar* MakeTrackBar(QWidget* parent, const char* name, int minimum, int maximum, int position,
                          bool vertical) {
    auto* bar = new TCDTrackBar(parent);
    bar->setObjectName(name);
    bar->SetOrientation(vertical ? trVertical : trHorizontal);
    bar->SetMin(minimum);
    bar->SetMax(maximum);
    bar->SetPosition(position);
    // A knob as thick as a wide bar would leave it no way to travel.
    bar->ParamsRef().SetValue("slider.size", "24");
    if (vertical)
        bar->setMinimumWidth(24);
    else
        bar->setMinimumHeight(24);
    AddToParentLayout(bar);
    return bar;
}

TCDSpinEdit* MakeSpinEdit(QWidget* parent, const char* name, double minimum, double maximum, double value) {
    auto* edit = new TCDSpinEdit(parent);
    edit->setObjectName(name);
    edit->SetMinValue(minimum);
    edit->SetMaxValue(maximum);
    edit->SetValue(value);
    edit->setMinimumHeight(22);
    AddToParentLayout(edit);
    return edit;
}

void SwallowDigitAtMaximum(const TCDSpinEdit* edit, int& key) {
    const bool replacesSelection = edit->SelLength().x != 0;
    if (key >= '0' && key <= '9' && edit->Value() >= edit->MaxValue() && !replacesSelection)
        key = 0;
}

QString RGBCaption(int red, int green, int blue) {
    return QString("R:%1, G:%2, B:%3").arg(red).arg(green).arg(blue);
}
