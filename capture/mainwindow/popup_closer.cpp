#include "mainwindow/popup_closer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

TPopupCloser::TPopupCloser(QWidget* popup, std::vector<QWidget*> openers) : QObject(popup), popup_(popup) {
    for (QWidget* opener : openers) {
        openers_.emplace_back(opener);
    }
    qApp->installEventFilter(this);
}

bool TPopupCloser::Inside(const QWidget* widget, const QPoint& globalPosition) const {
    return widget && widget->isVisible() && widget->rect().contains(widget->mapFromGlobal(globalPosition));
}

bool TPopupCloser::eventFilter(QObject* watched, QEvent* event) {
    if (!popup_ || !popup_->isVisible()) {
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const QPoint at = press->globalPos();
        if (press->button() != Qt::LeftButton && press->button() != Qt::RightButton) {
            return false;
        }
        if (Inside(popup_, at)) {
            return false;
        }
        for (const QPointer<QWidget>& opener : openers_) {
            if (Inside(opener, at)) {
                return false;
            }
        }
        popup_->hide();
    } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        popup_->hide();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
