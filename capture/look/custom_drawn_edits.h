// The custom-drawn edit (one or more lines) and the spin edit of numbers.
#pragma once

#include "look/custom_drawn_controls.h"

#include <QSpinBox>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class TCDEdit : public TCDControl {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetTextValue)

public:
    explicit TCDEdit(QWidget* parent = nullptr);
    ~TCDEdit() override;

    int GetControlId() const override { return cidEdit; }

    // All lines joined by line feeds when multi-line, else the first line.
    QString Text() const { return GetText(); }
    void SetTextValue(const QString& text) { SetText(text); }
    const QStringList& Lines() const { return lines_; }
    void SetLines(const QStringList& lines);
    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool multiLine);
    QChar PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(QChar c);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool NumericOnly() const { return numericOnly_; }
    void SetNumericOnly(bool numericOnly) { numericOnly_ = numericOnly; }

    TPoint CaretPos() const { return caretPos_; }
    void SetCaretPos(TPoint pos);
    // The selection runs from its start (column, line) over its length (columns, lines).
    TPoint SelStart() const { return selStart_; }
    TPoint SelLength() const { return selLength_; }
    void SetSelStartX(int column);
    void SetSelLength(int columns);
    QString SelectedText() const;
    virtual void SelectAll();
    TPoint VisibleTextStart() const { return visibleTextStart_; }
    bool CaretVisible() const { return caretVisible_; }

    // The caret timer's tick (every 500 ms while focused): shows or hides the caret.
    void CaretTimerTick();

    TNotifyEvent OnChange;
    TNotifyEvent OnChangeByUser;

protected:
    virtual QString GetText() const;
    virtual void SetText(const QString& text);
    virtual void NormalizeText(QString& /*text*/) {}
    virtual void DoChange();
    // DoChange, then OnChangeByUser: the text was changed by typing, deleting or pasting.
    void DoChangeByUser();
    // Zeroes every key an edit of numbers refuses.
    virtual void FilterNumericKey(int& key);

    std::unique_ptr<TCDControlStateEx> CreateControlStateEx() override;
    void PrepareControlStateEx() override;

    // The editing keys and typed characters belong to the focused edit, not to a window's shortcut.
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    // The editing keys; true when Key was one of them and was handled.
    bool HandleEditingKey(int key, bool shift);
    // A typed character.
    void HandleTypedChar(QChar c);
    // Shows the caret at once and restarts its blinking.
    void ShowCaretNow();
    // Keeps the caret's column in view and clamps the caret.
    void UpdateVisibleText();
    bool HasSelection() const { return selLength_.x != 0 || selLength_.y != 0; }
    void ClearSelection();
    // Removes the selected text and puts the caret where it began.
    void DeleteSelection();
    void InsertText(const QString& text);
    // Text with every character that OnKeyPress drops left out; line breaks stay.
    QString FilterThroughKeyPress(const QString& text);
    QString CurrentLine() const;
    // Where the text area begins and how wide it is.
    virtual int TextOffsetX() const { return 0; }
    virtual int TextAreaWidth() const { return width(); }
    // The caret position under a point of the control.
    TPoint PositionFromMouse(int x, int y);
    int LineHeight();
    int FullyVisibleLinesCount();

    QStringList lines_;
    TPoint caretPos_;
    TPoint selStart_;
    TPoint selLength_;
    TPoint visibleTextStart_{1, 0};

private:
    void ApplyShiftSelection(bool shift, TPoint before);

    bool multiLine_ = false;
    QChar passwordChar_;
    bool readOnly_ = false;
    bool numericOnly_ = false;
    bool caretVisible_ = false;
    bool eventArrived_ = false;
    bool isSelectingByMouse_ = false;
    int rememberedCaretX_ = 0;
    std::unique_ptr<QTimer> caretTimer_;
};

// The platform's up-down arrows of a spin edit.
class TUpDown : public QSpinBox {
    Q_OBJECT

public:
    using QSpinBox::QSpinBox;
};

class TCDSpinEdit : public TCDEdit {
    Q_OBJECT

public:
    // May change the new value; Button holds the pressed arrow's flags.
    using TButtonClickEvent =
        std::function<void(TCDSpinEdit* sender, TCDControlState& button, double& newValue)>;

    explicit TCDSpinEdit(QWidget* parent = nullptr);
    ~TCDSpinEdit() override;

    int GetControlId() const override { return cidSpinEdit; }

    double Value() const { return value_; }
    // Clamped to MinValue, then MaxValue; no event.
    void SetValue(double value);
    double MinValue() const { return minValue_; }
    void SetMinValue(double value);
    double MaxValue() const { return maxValue_; }
    void SetMaxValue(double value);
    double Increment() const { return increment_; }
    void SetIncrement(double value);
    int DecimalPlaces() const { return decimalPlaces_; }
    void SetDecimalPlaces(int value);
    bool StandardUpDown() const { return standardUpDown_; }
    void SetStandardUpDown(bool value);
    bool UseClickTimer() const { return useClickTimer_; }
    void SetUseClickTimer(bool value) { useClickTimer_ = value; }
    bool LoopValue() const { return loopValue_; }
    void SetLoopValue(bool value) { loopValue_ = value; }
    void SelectAll() override;

    // The text shown for a value: rounded with no decimal places, else its shortest decimal form.
    QString ValueText(double value) const;
    // The repeat timer's tick (every 200 ms while an arrow is held).
    void RepeatTimerTick();
    bool RepeatTimerActive() const { return repeatTimer_->isActive(); }
    TUpDown* UpDown() const { return upDown_; }

    TButtonClickEvent OnButtonClick;

protected:
    QString GetText() const override;
    void SetText(const QString& text) override;
    void NormalizeText(QString& text) override;
    void DoChange() override;
    std::unique_ptr<TCDControlStateEx> CreateControlStateEx() override;
    void PrepareControlStateEx() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    TCDControlState GetButtonFromMousePos(int x, int y) const;
    void DoClickStep(TCDControlState arrow, bool repeat);
    int TextOffsetX() const override;
    int TextAreaWidth() const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateUpDown();
    void WriteValueText();

    double value_ = 0;
    double minValue_ = 0;
    double maxValue_ = 100;
    double increment_ = 1;
    int decimalPlaces_ = 0;
    bool standardUpDown_ = false;
    bool useClickTimer_ = true;
    bool loopValue_ = false;
    TUpDown* upDown_ = nullptr; // child
    std::unique_ptr<QTimer> repeatTimer_;
    double repeatStep_ = 0.2;
    bool updatingUpDown_ = false;
    // The line holds what the user is typing, not yet the value's text.
    bool typing_ = false;
    TPoint lastMousePos_;
};
