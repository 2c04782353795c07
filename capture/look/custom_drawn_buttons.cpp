#include "look/custom_drawn_buttons.h"

#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

// ---- TCDButtonControl ----

TCDButtonControl::TCDButtonControl(QWidget* parent) : TCDControl(parent) {}

void TCDButtonControl::SetCaption(const QString& caption) {
    ParamsRef().SetLines({"text=" + caption.toStdString()});
    TCDControl::SetCaption(caption);
    captionWidth_ = CaptionWidth();
    setMinimumWidth(captionWidth_);
}

int TCDButtonControl::CaptionWidth() const {
    return QFontMetrics(font()).horizontalAdvance(Caption()) +
           CurrentDrawer()->GetMeasures(TCDCHECKBOX_SQUARE_HEIGHT) + 10;
}

void TCDButtonControl::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange && captionWidth_ >= 0 && minimumWidth() == captionWidth_) {
        captionWidth_ = CaptionWidth();
        setMinimumWidth(captionWidth_);
    }
    TCDControl::changeEvent(event);
}

TCheckBoxState TCDButtonControl::GetCheckBoxState() const {
    const TCDControlState state = State();
    if (state & csfOn) {
        return cbChecked;
    }
    if (!(state & csfPartiallyOn)) {
        return cbUnchecked;
    }
    return allowGrayed_ ? cbGrayed : cbChecked;
}

void TCDButtonControl::SetCheckBoxState(TCheckBoxState checkState) {
    TCDControlState flag = csfOn;
    if (checkState == cbUnchecked) {
        flag = csfOff;
    } else if (checkState == cbGrayed && allowGrayed_) {
        flag = csfPartiallyOn;
    }
    SetState((State() & ~CheckFlags) | flag);
}

void TCDButtonControl::SetCheckState(TCDControlState state) {
    const TCDControlState before = State() & CheckFlags;
    SetState(state);
    if ((State() & CheckFlags) != before && OnChange) {
        OnChange(this);
    }
}

void TCDButtonControl::SetChecked(bool checked) {
    if (isGroupable_ && checked) {
        DoButtonUp();
        return;
    }
    SetCheckState((State() & ~CheckFlags) | (checked ? csfOn : csfOff));
}

void TCDButtonControl::Click() {
    if (OnClick) {
        OnClick(this);
    }
}

void TCDButtonControl::DoUncheckButton() {
    const bool wasOn = (State() & csfOn) != 0;
    SetState((State() & ~CheckFlags) | csfOff);
    if (wasOn && OnChange) {
        OnChange(this);
    }
}

void TCDButtonControl::DoButtonDown() {
    SetState(State() | csfSunken);
}

void TCDButtonControl::DoButtonUp() {
    TCDControlState state = State() & ~csfSunken;
    if (!isCheckable_) {
        SetState(state);
        return;
    }
    const TCDControlState rest = state & ~CheckFlags;
    if (isGroupable_) {
        state = rest | csfOn;
        if (QWidget* parent = parentWidget()) {
            for (auto* sibling :
                 parent->findChildren<TCDButtonControl*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (sibling != this && sibling->GroupIndex() == groupIndex_) {
                    sibling->DoUncheckButton();
                }
            }
        }
    } else if (allowGrayed_) {
        if (state & csfOn) {
            state = rest | csfOff;
        } else if (state & csfPartiallyOn) {
            state = rest | csfOn;
        } else {
            state = rest | csfPartiallyOn;
        }
    } else {
        state = rest | ((state & csfOn) ? csfOff : csfOn);
    }
    SetCheckState(state);
}

void TCDButtonControl::mousePressEvent(QMouseEvent* event) {
    TCDControl::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        DoButtonDown();
    }
}

void TCDButtonControl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        if (rect().contains(event->pos())) {
            Click();
        }
        DoButtonUp();
    }
    TCDControl::mouseReleaseEvent(event);
}

void TCDButtonControl::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (!event->isAutoRepeat()) {
            int key = WindowsKeyCode(event->key(), event->modifiers());
            if (OnKeyDown) {
                OnKeyDown(this, key, event->modifiers());
            }
            if (key != 0) {
                DoButtonDown();
            }
        }
        event->accept();
        return;
    }
    TCDControl::keyPressEvent(event);
}

void TCDButtonControl::keyReleaseEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (!event->isAutoRepeat() && (State() & csfSunken)) {
            DoButtonUp();
            Click();
        }
        event->accept();
        return;
    }
    TCDControl::keyReleaseEvent(event);
}

// ---- TCDButton ----

TCDButton::TCDButton(QWidget* parent) : TCDButtonControl(parent) {
    resize(75, 25);
    setFocusPolicy(Qt::StrongFocus);
}

void TCDButton::SetGlyph(const QPixmap& glyph) {
    glyph_ = glyph;
    update();
}

void TCDButton::SetKind(TBitBtnKind kind) {
    struct TKindInfo {
        const char* Caption;
        int ModalResult;
        QStyle::StandardPixmap Pixmap;
    };
    static const TKindInfo Kinds[] = {
        {"", mrNone, QStyle::SP_CustomBase},
        {"&OK", mrOk, QStyle::SP_DialogOkButton},
        {"Cancel", mrCancel, QStyle::SP_DialogCancelButton},
        {"&Help", mrNone, QStyle::SP_DialogHelpButton},
        {"&Yes", mrYes, QStyle::SP_DialogYesButton},
        {"&No", mrNo, QStyle::SP_DialogNoButton},
        {"&Close", mrClose, QStyle::SP_DialogCloseButton},
        {"Abort", mrAbort, QStyle::SP_MessageBoxCritical},
        {"&Retry", mrRetry, QStyle::SP_BrowserReload},
        {"&Ignore", mrIgnore, QStyle::SP_MessageBoxWarning},
        {"&All", mrAll, QStyle::SP_DialogYesButton},
        {"No to all", mrNoToAll, QStyle::SP_DialogNoButton},
        {"Yes to all", mrYesToAll, QStyle::SP_DialogYesButton},
    };
    kind_ = kind;
    if (kind == bkCustom) {
        return;
    }
    const TKindInfo& info = Kinds[kind];
    modalResult_ = info.ModalResult;
    SetCaption(QString::fromUtf8(info.Caption));
    SetGlyph(style()->standardIcon(info.Pixmap).pixmap(16, 16));
}

void TCDButton::Click() {
    QWidget* form = window();
    auto* dialog = qobject_cast<QDialog*>(form);
    if (kind_ == bkClose &&
        (modalResult_ == mrNone || (modalResult_ == mrClose && !(dialog && dialog->isModal())))) {
        form->close();
        return;
    }
    if (modalResult_ != mrNone && dialog) {
        dialog->done(modalResult_);
    }
    TCDButtonControl::Click();
}

std::unique_ptr<TCDControlStateEx> TCDButton::CreateControlStateEx() {
    return std::make_unique<TCDButtonStateEx>();
}

void TCDButton::PrepareControlStateEx() {
    TCDButtonControl::PrepareControlStateEx();
    static_cast<TCDButtonStateEx&>(StateEx()).Glyph = &glyph_;
}
