#include "mainwindow/arrow_edit.h"

#include "toolbars/tool_bar_controls.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

TArrowEdit::TArrowEdit(QWidget* parent, const char* name, int minimum, int maximum, int value)
    : QWidget(parent), edit_(new QLineEdit(this)), up_(new QToolButton(this)), down_(new QToolButton(this)),
      minimum_(minimum), maximum_(maximum), value_(value) {
    setObjectName(name);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(edit_, 1);
    auto* arrows = new QVBoxLayout();
    arrows->setSpacing(0);
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* arrow : {up_, down_}) {
        arrow->setFixedSize(16, 11);
        arrows->addWidget(arrow);
    }
    layout->addLayout(arrows);
    edit_->setText(QString::number(value_));
    edit_->installEventFilter(this);
    connect(up_, &QToolButton::clicked, this, [this] {
        if (OnArrow) {
            OnArrow(true, Clamped(value_ + 1));
        }
    });
    connect(down_, &QToolButton::clicked, this, [this] {
        if (OnArrow) {
            OnArrow(false, Clamped(value_ - 1));
        }
    });
    connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        bool ok = false;
        const int typed = text.toInt(&ok);
        if (ok) {
            value_ = Clamped(typed);
        }
        if (OnChangeByUser) {
            OnChangeByUser(value_);
        }
    });
    connect(edit_, &QLineEdit::editingFinished, this, [this] {
        if (OnExit) {
            OnExit();
        }
    });
    AddToParentLayout(this);
}

int TArrowEdit::Clamped(int value) const {
    return std::clamp(value, minimum_, maximum_);
}

void TArrowEdit::SetValue(int value) {
    value_ = Clamped(value);
    edit_->setText(QString::number(value_));
}

QString TArrowEdit::Text() const {
    return edit_->text();
}

void TArrowEdit::SetText(const QString& text) {
    edit_->setText(text);
}

bool TArrowEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress && OnKeyDown &&
        !OnKeyDown(static_cast<QKeyEvent*>(event)->key())) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
