#include "look/custom_drawn_controls.h"

#include "core/application_exception.h"

#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <stdexcept>

namespace {

TColor ResolveColor(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const TColor color = ControlColor(w);
        if (color != clDefault && color != clNone) {
            return ColorToRGB(color);
        }
        if (w->isWindow() || !w->parentWidget()) {
            return FromQColor(w->palette().color(QPalette::Window)) & 0xFFFFFF;
        }
    }
    return 0xC0C0C0;
}

} // namespace

int WindowsKeyCode(int key, Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9) {
            return 96 + (key - Qt::Key_0);
        }
        switch (key) {
        case Qt::Key_Asterisk:
            return 106;
        case Qt::Key_Plus:
            return 107;
        case Qt::Key_Minus:
            return 109;
        case Qt::Key_Period:
        case Qt::Key_Comma:
            return 110;
        case Qt::Key_Slash:
            return 111;
        default:
            break;
        }
    }
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) {
        return key;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        return 112 + (key - Qt::Key_F1);
    }
    switch (key) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Print:
        return 44;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return 190;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return 188;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return 187;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return 186;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return 222;
    default:
        return VK_UNKNOWN;
    }
}

// ---- TCDControl ----

TCDControl::TCDControl(QWidget* parent) : QWidget(parent) {
    PrepareCurrentDrawer();
}

TCDControl::~TCDControl() {
    if (drawer_ && drawer_->CurrentControl() == this) {
        drawer_->SetCurrentControl(nullptr);
    }
}

void TCDControl::SetDrawStyle(TCDDrawStyle style) {
    if (style == drawStyle_) {
        return;
    }
    drawStyle_ = style;
    update();
    PrepareCurrentDrawer();
}

void TCDControl::SetParams(const TNameValueList& params) {
    if (&params != &params_) {
        params_ = params;
    }
    ParamsChanged();
    update();
}

void TCDControl::SetState(TCDControlState state) {
    if (state == state_) {
        return;
    }
    state_ = state;
    update();
    if (OnSetState) {
        OnSetState(this);
    }
}

void TCDControl::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void TCDControl::PrepareCurrentDrawer() {
    TCDDrawer* drawer = GetDrawerForStyle(drawStyle_);
    if (!drawer) {
        drawer = GetDrawerForStyle(dsCommon);
    }
    if (!drawer) {
        throw std::runtime_error(
            "[TCDControl.PrepareCurrentDrawer] No registered drawers were found. Please add "
            "the unit customdrawn_common to your uses clause and also the units of any "
            "other utilized drawers.");
    }
    if (drawer != drawer_) {
        drawer->LoadPalette();
    }
    drawer_ = drawer;
    drawer_->SetCurrentControl(this);
}

std::unique_ptr<TCDControlStateEx> TCDControl::CreateControlStateEx() {
    return std::make_unique<TCDControlStateEx>();
}

TCDControlStateEx& TCDControl::StateEx() {
    if (!stateEx_) {
        stateEx_ = CreateControlStateEx();
    }
    return *stateEx_;
}

void TCDControl::PrepareControlState() {
    state_ = hasFocus() ? (state_ | csfHasFocus) : (state_ & ~csfHasFocus);
    state_ = isEnabled() ? (state_ | csfEnabled) : (state_ & ~csfEnabled);
}

TColor TCDControl::ResolvedColor() const {
    const TColor color = Color();
    if (color == clDefault || color == clNone) {
        return drawer_->GetControlDefaultColor(GetControlId());
    }
    return ColorToRGB(color);
}

TColor TCDControl::ParentResolvedColor() const {
    return parentWidget() ? ResolveColor(parentWidget()) : 0xC0C0C0;
}

TColor TCDControl::ResolvedFontColor() const {
    // A button keeps the text colour of its face unless it has a colour of its own.
    const QVariant own = property("FontColor");
    const TColor color =
        GetControlId() == cidButton ? (own.isValid() ? own.toUInt() : clDefault) : FontColor(this);
    if (color != clDefault) {
        return ColorToRGB(color);
    }
    return drawer_->Palette().Color(GetControlId() == cidButton ? TCDColorPalette::BtnText
                                                                : TCDColorPalette::WindowText);
}

void TCDControl::PrepareControlStateEx() {
    TCDControlStateEx& stateEx = StateEx();
    stateEx.ParentRGBColor = ParentResolvedColor();
    stateEx.RGBColor = ResolvedColor();
    stateEx.FontColor = ResolvedFontColor();
    stateEx.Caption = Caption();
    stateEx.Font = font();
    stateEx.AutoSize = autoSize_;
    stateEx.ExtraParams = params_;
}

QSize TCDControl::sizeHint() const {
    auto* self = const_cast<TCDControl*>(this);
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter canvas(&scratch);
    self->PrepareCurrentDrawer();
    self->PrepareControlState();
    self->PrepareControlStateEx();
    const TSize preferred = drawer_->CalculatePreferredSize(canvas, GetControlId(), state_, *stateEx_, false);
    if (preferred.cx > 0 && preferred.cy > 0) {
        return QSize(std::max(preferred.cx, minimumWidth()), preferred.cy);
    }
    return size();
}

void TCDControl::paintEvent(QPaintEvent* /*event*/) {
    try {
        QPainter canvas(this);
        PrepareCurrentDrawer();
        PrepareControlState();
        PrepareControlStateEx();
        drawer_->DrawControl(canvas, TPoint{0, 0}, TSize{width(), height()}, GetControlId(), state_,
                             StateEx());
    } catch (...) {
        RouteApplicationException(std::current_exception());
    }
}

void TCDControl::enterEvent(QEvent* event) {
    SetState(state_ | csfMouseOver);
    QWidget::enterEvent(event);
}

void TCDControl::leaveEvent(QEvent* event) {
    SetState(state_ & ~csfMouseOver);
    QWidget::leaveEvent(event);
}

void TCDControl::focusInEvent(QFocusEvent* event) {
    update();
    QWidget::focusInEvent(event);
}

void TCDControl::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
    if (OnExit) {
        OnExit(this);
    }
}

void TCDControl::mousePressEvent(QMouseEvent* event) {
    if (focusPolicy() != Qt::NoFocus) {
        setFocus(Qt::MouseFocusReason);
    }
    QWidget::mousePressEvent(event);
}

void TCDControl::keyPressEvent(QKeyEvent* event) {
    int key = WindowsKeyCode(event->key(), event->modifiers());
    if (OnKeyDown) {
        OnKeyDown(this, key, event->modifiers());
    }
    if (key == 0) {
        event->accept();
        return;
    }
    if (OnKeyPress) {
        for (QChar c : event->text()) {
            OnKeyPress(this, c);
        }
    }
    QWidget::keyPressEvent(event);
}

void TCDControl::keyReleaseEvent(QKeyEvent* event) {
    int key = WindowsKeyCode(event->key(), event->modifiers());
    if (OnKeyUp) {
        OnKeyUp(this, key, event->modifiers());
    }
    QWidget::keyReleaseEvent(event);
}

void TCDControl::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!windowCreated_) {
        windowCreated_ = true;
        ParamsChanged();
    }
}

void TCDControl::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::EnabledChange:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

bool TCDControl::event(QEvent* event) {
    if (event->type() == QEvent::DynamicPropertyChange) {
        update();
    }
    return QWidget::event(event);
}
