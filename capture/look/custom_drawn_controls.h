// The custom-drawn controls: buttons, check boxes, radio buttons, edits, static texts, progress bars,
// track bars and spin edits that a drawer paints from their state and their Params options.
#pragma once

#include "look/custom_drawn_drawers.h"
#include "look/form_support.h"

#include <QPixmap>
#include <QSpinBox>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
enum TBitBtnKind {
    bkCustom,
    bkOK,
    bkCancel,
    bkHelp,
    bkYes,
    bkNo,
    bkClose,
    bkAbort,
    bkRetry,
    bkIgnore,
    bkAll,
    bkNoToAll,
    bkYesToAll
};
enum TTrackBarOrientation { trHorizontal, trVertical };
enum TProgressBarOrientation { pbHorizontal, pbVertical, pbRightToLeft, pbTopDown };

// The Windows key code of a key event (letters and digits as themselves, VK_LEFT 37, VK_OEM_MINUS 189,
// the keypad digits 96..105, ...); 0 for keys without one.
int WindowsKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);

class TCDControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    using TNotifyEvent = std::function<void(TCDControl* sender)>;
    using TKeyEvent = std::function<void(TCDControl* sender, int& key, Qt::KeyboardModifiers shift)>;
    using TKeyPressEvent = std::function<void(TCDControl* sender, QChar& key)>;

    explicit TCDControl(QWidget* parent = nullptr);
    ~TCDControl() override;

    TCDDrawStyle DrawStyle() const { return drawStyle_; }
    virtual void SetDrawStyle(TCDDrawStyle style);
    TCDDrawer* CurrentDrawer() const { return drawer_; }

    // Writing copies the lines and calls ParamsChanged; ParamsRef changes single values in place, which
    // the drawer sees at the next paint.
    const TNameValueList& Params() const { return params_; }
    TNameValueList& ParamsRef() { return params_; }
    void SetParams(const TNameValueList& params);

    TCDControlState State() const { return state_; }
    virtual void SetState(TCDControlState state);

    virtual QString Caption() const { return caption_; }
    virtual void SetCaption(const QString& caption);
    TColor Color() const { return ControlColor(this); }
    void SetColor(TColor color) { SetControlColor(this, color); }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize) { autoSize_ = autoSize; }

    virtual int GetControlId() const { return cidControl; }

    QSize sizeHint() const override;

    TNotifyEvent OnSetState;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    // The control lost the keyboard focus.
    TNotifyEvent OnExit;

protected:
    // Finds the drawer of the draw style (the common one when none is registered for it); throws when
    // there is none at all. Points the drawer at this control.
    virtual void PrepareCurrentDrawer();
    virtual std::unique_ptr<TCDControlStateEx> CreateControlStateEx();
    virtual void PrepareControlState();
    virtual void PrepareControlStateEx();
    virtual void ParamsChanged() {}

    // The extended state, created on first use by CreateControlStateEx.
    TCDControlStateEx& StateEx();
    TCDControlState& StateRef() { return state_; }
    // The control's colour and its parent's, as plain RGB.
    TColor ResolvedColor() const;
    TColor ParentResolvedColor() const;
    TColor ResolvedFontColor() const;

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // OnKeyDown with the key's Windows code, then OnKeyPress for each typed character.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    TCDDrawStyle drawStyle_ = dsDefault;
    TCDDrawer* drawer_ = nullptr;
    TCDControlState state_ = 0;
    std::unique_ptr<TCDControlStateEx> stateEx_;
    TNameValueList params_;
    QString caption_;
    bool autoSize_ = false;
    bool windowCreated_ = false;
};

// Base of buttons, check boxes and radio buttons: press and release, checking, radio groups.
class TCDButtonControl : public TCDControl {
    Q_OBJECT

public:
    using TButtonEvent = std::function<void(TCDButtonControl* sender)>;

    explicit TCDButtonControl(QWidget* parent = nullptr);

    // Replaces Params by "text=<caption>" and makes the control at least as wide as the caption beside
    // a check-box square.
    void SetCaption(const QString& caption) override;

    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int groupIndex) { groupIndex_ = groupIndex; }
    bool GetChecked() const { return (State() & csfOn) != 0; }
    void SetChecked(bool checked);
    TCheckBoxState GetCheckBoxState() const;
    void SetCheckBoxState(TCheckBoxState state);

    // The click: OnClick.
    virtual void Click();

    TButtonEvent OnChange;
    TButtonEvent OnClick;

protected:
    // Unchecking: on, off and partially on go, off comes; OnChange when it was on.
    virtual void DoUncheckButton();
    virtual void DoButtonDown();
    // The release: see the rules of checkable and groupable controls.
    virtual void DoButtonUp();

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // A new font (the theme's) measures the caption again.
    void changeEvent(QEvent* event) override;

    bool isCheckable_ = false;
    bool isGroupable_ = false;
    bool allowGrayed_ = false;

private:
    // Sets the state and fires OnChange when the check state changed.
    void SetCheckState(TCDControlState state);
    // The least width that shows the caption beside a check-box square, in the current font.
    int CaptionWidth() const;
    int groupIndex_ = 0;
    // The minimum width the caption set, kept while nobody set another.
    int captionWidth_ = -1;
};

class TCDButton : public TCDButtonControl {
    Q_OBJECT

public:
    explicit TCDButton(QWidget* parent = nullptr);

    int GetControlId() const override { return cidButton; }
    const QPixmap& Glyph() const { return glyph_; }
    void SetGlyph(const QPixmap& glyph);
    TBitBtnKind Kind() const { return kind_; }
    // Sets ModalResult, Caption and Glyph of the standard kind.
    void SetKind(TBitBtnKind kind);
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int modalResult) { modalResult_ = modalResult; }

    // A close button closes its form; a button with a modal result ends its dialog with it; then OnClick.
    void Click() override;

protected:
    std::unique_ptr<TCDControlStateEx> CreateControlStateEx() override;
    void PrepareControlStateEx() override;

private:
    QPixmap glyph_;
    TBitBtnKind kind_ = bkCustom;
    int modalResult_ = mrNone;
};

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

class TCDCheckBox : public TCDButtonControl {
    Q_OBJECT

public:
    explicit TCDCheckBox(QWidget* parent = nullptr);
    int GetControlId() const override { return cidCheckBox; }
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool allowGrayed) { allowGrayed_ = allowGrayed; }
};

class TCDRadioButton : public TCDButtonControl {
    Q_OBJECT

public:
    explicit TCDRadioButton(QWidget* parent = nullptr);
    int GetControlId() const override { return cidRadioButton; }
};

class TCDStaticText : public TCDControl {
    Q_OBJECT

public:
    explicit TCDStaticText(QWidget* parent = nullptr);
    int GetControlId() const override { return cidStaticText; }
};

class TCDProgressBar : public TCDControl {
    Q_OBJECT

public:
    explicit TCDProgressBar(QWidget* parent = nullptr);
    int GetControlId() const override { return cidProgressBar; }

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    void SetMin(int value);
    void SetMax(int value);
    void SetPosition(int value);
    TProgressBarOrientation Orientation() const { return orientation_; }
    void SetOrientation(TProgressBarOrientation orientation);
    bool BarShowText() const { return barShowText_; }
    void SetBarShowText(bool show);
    bool Smooth() const { return smooth_; }
    void SetSmooth(bool smooth);
    int Style() const { return style_; }
    void SetStyle(int style);

    TNotifyEvent OnChange;

protected:
    std::unique_ptr<TCDControlStateEx> CreateControlStateEx() override;
    void PrepareControlState() override;
    void PrepareControlStateEx() override;

private:
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    TProgressBarOrientation orientation_ = pbHorizontal;
    bool barShowText_ = false;
    bool smooth_ = false;
    int style_ = 0;
};

// Base of the track bar: a value between Min and Max, arrows that repeat while held.
class TCDPositionedControl : public TCDControl {
    Q_OBJECT

public:
    explicit TCDPositionedControl(QWidget* parent = nullptr);
    ~TCDPositionedControl() override;

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    void SetMin(int value);
    void SetMax(int value);
    // Clamps to Min..Max; fires OnChange unless the value equals the position before clamping.
    virtual void SetPosition(int value);
    int PageSize() const { return pageSize_; }
    void SetPageSize(int pageSize) { pageSize_ = pageSize; }

    // The repeat timer's tick (every 200 ms while an arrow is held).
    void RepeatTimerTick();
    bool RepeatTimerActive() const { return repeatTimer_->isActive(); }

    TNotifyEvent OnChange;
    TNotifyEvent OnChangeByUser;

protected:
    virtual int GetPositionFromMousePos(int x, int y) = 0;
    virtual int GetPositionDisplacementWithMouse(TPoint start, TPoint end) = 0;
    // csfLeftArrow, csfRightArrow or 0.
    virtual TCDControlState GetButtonFromMousePos(int /*x*/, int /*y*/) { return 0; }
    // One step of the pressed arrow: 1 for a click, a growing step for a repeat.
    void DoClickStep(bool repeat);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    // Sets the position from the user's action and fires OnChangeByUser when it changed.
    void SetPositionByUser(int value);

private:
    int min_ = 0;
    int max_ = 10;
    int position_ = 0;
    int pageSize_ = 0;
    std::unique_ptr<QTimer> repeatTimer_;
    double repeatStep_ = 0.2;
    TCDControlState pressedArrow_ = 0;
    bool mouseDown_ = false;
    bool moveByDragging_ = false;
    TPoint lastMousePos_;
};

class TCDTrackBar : public TCDPositionedControl {
    Q_OBJECT

public:
    explicit TCDTrackBar(QWidget* parent = nullptr);

    int GetControlId() const override { return cidTrackBar; }
    TTrackBarOrientation Orientation() const { return orientation_; }
    void SetOrientation(TTrackBarOrientation orientation);
    void SetPosition(int value) override;
    void SetDrawStyle(TCDDrawStyle style) override;
    // The embedded numeric edit.
    TCDEdit* EditBox() const { return editBox_; }
    // Takes the edit box's number (Enter or leaving it).
    void ApplyEditBox();

    // Exposed for the drawer and the tests.
    int PositionFromMouse(int x, int y) { return GetPositionFromMousePos(x, y); }
    // The way the slider can travel, in pixels: the bar's length less the slider, the edit box and the
    // arrows.
    int Travel() const;
    int SliderSize() const;
    TCDControlState ButtonFromMouse(int x, int y) { return GetButtonFromMousePos(x, y); }

protected:
    int GetPositionFromMousePos(int x, int y) override;
    int GetPositionDisplacementWithMouse(TPoint, TPoint) override { return 0; }
    TCDControlState GetButtonFromMousePos(int x, int y) override;
    std::unique_ptr<TCDControlStateEx> CreateControlStateEx() override;
    void PrepareControlState() override;
    void PrepareControlStateEx() override;
    void ParamsChanged() override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool EditBoxVisible() const;
    bool EditBoxAtStart() const;
    int ArrowSize() const;

    TTrackBarOrientation orientation_ = trHorizontal;
    TCDEdit* editBox_ = nullptr; // owned by the track bar as its child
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
    TPoint lastMousePos_;
};
