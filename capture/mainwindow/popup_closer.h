// Hides a pop-up window on a mouse press outside it (and outside the controls that open it) and on
// Escape, watching the whole application's input.
#pragma once

#include <QObject>
#include <QPointer>

#include <vector>

class QWidget;

class TPopupCloser : public QObject {
public:
    // Watches until the pop-up goes; Openers toggle the pop-up themselves, so a press on them is theirs.
    TPopupCloser(QWidget* popup, std::vector<QWidget*> openers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Inside(const QWidget* widget, const QPoint& globalPosition) const;

    QPointer<QWidget> popup_;
    std::vector<QPointer<QWidget>> openers_;
};
