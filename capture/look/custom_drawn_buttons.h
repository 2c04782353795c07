// The custom-drawn buttons: the base of buttons, check boxes and radio buttons, and the push button.
#pragma once

#include "look/custom_drawn_controls.h"

#include <QPixmap>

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
    // The check state's flags.
    static constexpr TCDControlState CheckFlags = csfOn | csfOff | csfPartiallyOn;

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
