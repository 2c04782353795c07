// The custom-drawn controls' base: a control that a drawer paints from its state and its Params
// options, and the Windows key codes its key events carry. The controls themselves: buttons
// (custom_drawn_buttons.h), check boxes and radio buttons (custom_drawn_check_boxes.h), edits and spin
// edits (custom_drawn_edits.h), track bars (custom_drawn_track_bars.h), static texts and progress bars
// (custom_drawn_indicators.h).
#pragma once

#include "look/custom_drawn_drawers.h"
#include "look/form_support.h"

#include <QWidget>

#include <functional>
#include <memory>

// The Windows key codes the controls handle.
inline constexpr int VK_BACK = 8;
inline constexpr int VK_RETURN = 13;
inline constexpr int VK_SPACE = 32;
inline constexpr int VK_PRIOR = 33;
inline constexpr int VK_NEXT = 34;
inline constexpr int VK_END = 35;
inline constexpr int VK_HOME = 36;
inline constexpr int VK_LEFT = 37;
inline constexpr int VK_UP = 38;
inline constexpr int VK_RIGHT = 39;
inline constexpr int VK_DOWN = 40;
inline constexpr int VK_DELETE = 46;
inline constexpr int VK_UNKNOWN = 255; // a key without a code of its own: refused by the numeric filter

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
