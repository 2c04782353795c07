// A number edit with up and down arrows whose value changes only when its owner sets it: the arrows and
// the typed text are reported, so that a device can answer with the value it took.
#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

class TArrowEdit : public QWidget {
    Q_OBJECT

public:
    TArrowEdit(QWidget* parent, const char* name, int minimum, int maximum, int value);

    int Value() const { return value_; }
    // Clamped to the limits; nothing is reported.
    void SetValue(int value);
    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }
    QString Text() const;
    void SetText(const QString& text);
    QLineEdit* Edit() const { return edit_; }

    // An arrow: up or down, with the value it would give (clamped).
    std::function<void(bool up, int newValue)> OnArrow;
    // The text was typed: its value, which the edit takes (clamped; the old value when it is no number).
    std::function<void(int value)> OnChangeByUser;
    std::function<void()> OnExit;
    // Asked for each key typed: false swallows it.
    std::function<bool(int key)> OnKeyDown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int Clamped(int value) const;

    QLineEdit* edit_;
    QToolButton* up_;
    QToolButton* down_;
    int minimum_;
    int maximum_;
    int value_;
};
