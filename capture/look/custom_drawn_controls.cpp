#include "look/custom_drawn_controls.h"

#include "core/application_exception.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr TCDControlState CheckFlags = csfOn | csfOff | csfPartiallyOn;

constexpr int VK_BACK = 8;
constexpr int VK_RETURN = 13;
constexpr int VK_SPACE = 32;
constexpr int VK_PRIOR = 33;
constexpr int VK_NEXT = 34;
constexpr int VK_END = 35;
constexpr int VK_HOME = 36;
constexpr int VK_LEFT = 37;
constexpr int VK_UP = 38;
constexpr int VK_RIGHT = 39;
constexpr int VK_DOWN = 40;
constexpr int VK_DELETE = 46;
constexpr int VK_UNKNOWN = 255; // a key without a code of its own: refused by the numeric filter

bool ReadsAsNumber(const QString& text, double& value) {
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok && !text.trimmed().isEmpty();
}

// The platform's shortest decimal text of a number (15 significant digits).
QString ShortestText(double value) {
    return QString::number(value, 'g', 15);
}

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

// ---- TCDEdit ----

TCDEdit::TCDEdit(QWidget* parent) : TCDControl(parent), caretTimer_(std::make_unique<QTimer>()) {
    resize(80, 20);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    setAttribute(Qt::WA_InputMethodEnabled);
    caretTimer_->setInterval(500);
    QObject::connect(caretTimer_.get(), &QTimer::timeout, this, [this] { CaretTimerTick(); });
}

TCDEdit::~TCDEdit() = default;

QString TCDEdit::GetText() const {
    if (multiLine_) {
        return lines_.join('\n');
    }
    return lines_.isEmpty() ? QString() : lines_.first();
}

void TCDEdit::SetText(const QString& text) {
    QString normalized = text;
    normalized.replace("\r\n", "\n").replace('\r', '\n');
    QStringList lines = normalized.isEmpty() ? QStringList() : normalized.split('\n');
    if (lines == lines_) {
        return;
    }
    lines_ = lines;
    caretPos_.y = std::clamp(caretPos_.y, 0, std::max(0, static_cast<int>(lines_.size()) - 1));
    caretPos_.x = std::clamp(caretPos_.x, 0, static_cast<int>(CurrentLine().size()));
    ClearSelection();
    update();
    DoChange();
}

void TCDEdit::SetLines(const QStringList& lines) {
    SetText(lines.join('\n'));
}

void TCDEdit::SetMultiLine(bool multiLine) {
    multiLine_ = multiLine;
    update();
}

void TCDEdit::SetPasswordChar(QChar c) {
    passwordChar_ = c;
    update();
}

void TCDEdit::DoChange() {
    if (OnChange) {
        OnChange(this);
    }
}

void TCDEdit::DoChangeByUser() {
    DoChange();
    if (OnChangeByUser) {
        OnChangeByUser(this);
    }
}

void TCDEdit::FilterNumericKey(int& key) {
    const bool passes = (key >= 0 && key <= 31) || (key >= 33 && key <= 57) || (key >= 96 && key <= 105) ||
                        key == 109 || key == 110 || key == 189 || key == 190;
    if (!passes) {
        key = 0;
    }
}

void TCDEdit::SetCaretPos(TPoint pos) {
    caretPos_ = pos;
    UpdateVisibleText();
    update();
}

void TCDEdit::SetSelStartX(int column) {
    selStart_.x = column;
    update();
}

void TCDEdit::SetSelLength(int columns) {
    selLength_ = TPoint{columns, 0};
    update();
}

QString TCDEdit::CurrentLine() const {
    if (caretPos_.y < 0 || caretPos_.y >= lines_.size()) {
        return QString();
    }
    return lines_[caretPos_.y];
}

QString TCDEdit::SelectedText() const {
    TPoint from = selStart_;
    TPoint to{selStart_.x + selLength_.x, selStart_.y + selLength_.y};
    if (to.y < from.y || (to.y == from.y && to.x < from.x)) {
        std::swap(from, to);
    }
    QStringList parts;
    for (int line = std::max(0, from.y); line <= to.y && line < lines_.size(); ++line) {
        const QString& text = lines_[line];
        const int begin = line == from.y ? std::clamp(from.x, 0, static_cast<int>(text.size())) : 0;
        const int end = line == to.y ? std::clamp(to.x, 0, static_cast<int>(text.size())) : text.size();
        parts << text.mid(begin, std::max(0, end - begin));
    }
    return parts.join('\n');
}

void TCDEdit::SelectAll() {
    if (lines_.isEmpty()) {
        selStart_ = TPoint{0, 0};
        selLength_ = TPoint{0, 0};
        caretPos_ = TPoint{0, 0};
    } else {
        const int last = static_cast<int>(lines_.size()) - 1;
        const int lastLength = static_cast<int>(lines_[last].size());
        selStart_ = TPoint{0, 0};
        selLength_ = multiLine_ ? TPoint{lastLength, last} : TPoint{static_cast<int>(lines_[0].size()), 0};
        caretPos_ = multiLine_ ? TPoint{lastLength, last} : TPoint{static_cast<int>(lines_[0].size()), 0};
    }
    UpdateVisibleText();
    update();
}

void TCDEdit::ClearSelection() {
    selStart_ = caretPos_;
    selLength_ = TPoint{0, 0};
}

void TCDEdit::DeleteSelection() {
    if (!HasSelection() || lines_.isEmpty()) {
        ClearSelection();
        return;
    }
    TPoint from = selStart_;
    TPoint to{selStart_.x + selLength_.x, selStart_.y + selLength_.y};
    if (to.y < from.y || (to.y == from.y && to.x < from.x)) {
        std::swap(from, to);
    }
    const int last = static_cast<int>(lines_.size()) - 1;
    from.y = std::clamp(from.y, 0, last);
    to.y = std::clamp(to.y, 0, last);
    from.x = std::clamp(from.x, 0, static_cast<int>(lines_[from.y].size()));
    to.x = std::clamp(to.x, 0, static_cast<int>(lines_[to.y].size()));
    lines_[from.y] = lines_[from.y].left(from.x) + lines_[to.y].mid(to.x);
    for (int line = to.y; line > from.y; --line) {
        lines_.removeAt(line);
    }
    caretPos_ = from;
    ClearSelection();
}

void TCDEdit::InsertText(const QString& text) {
    DeleteSelection();
    if (lines_.isEmpty()) {
        lines_ << QString();
        caretPos_ = TPoint{0, 0};
    }
    QString normalized = text;
    normalized.replace("\r\n", "\n").replace('\r', '\n');
    QStringList parts = normalized.split('\n');
    if (!multiLine_) {
        parts = QStringList{parts.first()};
    }
    QString& line = lines_[caretPos_.y];
    const QString tail = line.mid(caretPos_.x);
    line = line.left(caretPos_.x) + parts.first();
    if (parts.size() == 1) {
        caretPos_.x = static_cast<int>(line.size());
        line += tail;
    } else {
        for (int i = 1; i < parts.size(); ++i) {
            lines_.insert(caretPos_.y + i, parts[i]);
        }
        caretPos_.y += static_cast<int>(parts.size()) - 1;
        caretPos_.x = static_cast<int>(lines_[caretPos_.y].size());
        lines_[caretPos_.y] += tail;
    }
    ClearSelection();
}

void TCDEdit::ApplyShiftSelection(bool shift, TPoint before) {
    if (shift) {
        if (!HasSelection()) {
            selStart_ = before;
        }
        selLength_ = TPoint{caretPos_.x - selStart_.x, caretPos_.y - selStart_.y};
    } else {
        ClearSelection();
    }
}

bool TCDEdit::HandleEditingKey(int key, bool shift) {
    const QStringList before = lines_;
    const TPoint caret = caretPos_;
    const int lineCount = static_cast<int>(lines_.size());
    const int lineLength = static_cast<int>(CurrentLine().size());
    bool changedByUser = false;
    switch (key) {
    case VK_BACK:
        if (readOnly_) {
            break;
        }
        if (HasSelection()) {
            DeleteSelection();
        } else if (caretPos_.x > 0 && caretPos_.y < lineCount) {
            lines_[caretPos_.y].remove(caretPos_.x - 1, 1);
            --caretPos_.x;
        } else if (multiLine_ && caretPos_.x == 0 && caretPos_.y > 0 && caretPos_.y < lineCount) {
            caretPos_.x = static_cast<int>(lines_[caretPos_.y - 1].size());
            lines_[caretPos_.y - 1] += lines_[caretPos_.y];
            lines_.removeAt(caretPos_.y);
            --caretPos_.y;
        }
        ClearSelection();
        changedByUser = lines_ != before;
        break;
    case VK_DELETE:
        if (readOnly_) {
            break;
        }
        if (HasSelection()) {
            DeleteSelection();
        } else if (caretPos_.y < lineCount && caretPos_.x < lineLength) {
            lines_[caretPos_.y].remove(caretPos_.x, 1);
        } else if (multiLine_ && caretPos_.y + 1 < lineCount) {
            lines_[caretPos_.y] += lines_[caretPos_.y + 1];
            lines_.removeAt(caretPos_.y + 1);
        }
        ClearSelection();
        changedByUser = lines_ != before;
        break;
    case VK_RETURN:
        if (!multiLine_) {
            return false;
        }
        if (!readOnly_) {
            DeleteSelection();
            if (lines_.isEmpty()) {
                lines_ << QString();
            }
            const QString tail = lines_[caretPos_.y].mid(caretPos_.x);
            lines_[caretPos_.y].truncate(caretPos_.x);
            lines_.insert(caretPos_.y + 1, tail);
            caretPos_ = TPoint{0, caretPos_.y + 1};
            ClearSelection();
            changedByUser = true;
        }
        break;
    case VK_HOME:
        caretPos_.x = 0;
        ApplyShiftSelection(shift, caret);
        break;
    case VK_END:
        caretPos_.x = lineLength;
        ApplyShiftSelection(shift, caret);
        break;
    case VK_LEFT:
        if (caretPos_.x > 0) {
            --caretPos_.x;
        } else if (multiLine_ && caretPos_.y > 0) {
            --caretPos_.y;
            caretPos_.x = static_cast<int>(CurrentLine().size());
        }
        ApplyShiftSelection(shift, caret);
        break;
    case VK_RIGHT:
        if (caretPos_.x < lineLength) {
            ++caretPos_.x;
        } else if (multiLine_ && caretPos_.y + 1 < lineCount) {
            ++caretPos_.y;
            caretPos_.x = 0;
        }
        ApplyShiftSelection(shift, caret);
        break;
    case VK_UP:
    case VK_DOWN:
        if (multiLine_) {
            const int target = caretPos_.y + (key == VK_UP ? -1 : 1);
            if (target >= 0 && target < lineCount) {
                caretPos_.y = target;
                caretPos_.x = std::min(caretPos_.x, static_cast<int>(CurrentLine().size()));
            }
        }
        ApplyShiftSelection(shift, caret);
        break;
    default:
        return false;
    }
    rememberedCaretX_ = caretPos_.x;
    ShowCaretNow();
    UpdateVisibleText();
    update();
    if (changedByUser) {
        DoChangeByUser();
    }
    return true;
}

QString TCDEdit::FilterThroughKeyPress(const QString& text) {
    if (!OnKeyPress) {
        return text;
    }
    QString kept;
    for (QChar c : text) {
        if (c != '\r' && c != '\n') {
            OnKeyPress(this, c);
        }
        if (!c.isNull()) {
            kept += c;
        }
    }
    return kept;
}

void TCDEdit::HandleTypedChar(QChar c) {
    if (OnKeyPress) {
        OnKeyPress(this, c);
        if (c.isNull()) {
            return;
        }
    }
    if (readOnly_) {
        return;
    }
    const ushort code = c.unicode();
    if (code <= 31 || code == 127 || (code >= 0x80 && code <= 0x9F)) {
        return;
    }
    const QStringList before = lines_;
    InsertText(QString(c));
    QString line = lines_[caretPos_.y];
    NormalizeText(line);
    if (line != lines_[caretPos_.y]) {
        lines_[caretPos_.y] = line;
        caretPos_.x = std::min(caretPos_.x, static_cast<int>(line.size()));
        ClearSelection();
    }
    ShowCaretNow();
    UpdateVisibleText();
    update();
    if (lines_ != before) {
        DoChangeByUser();
    }
}

void TCDEdit::keyPressEvent(QKeyEvent* event) {
    int key = WindowsKeyCode(event->key(), event->modifiers());
    if (numericOnly_) {
        FilterNumericKey(key);
    }
    if (key == 0) {
        event->accept();
        return;
    }
    if (OnKeyDown) {
        OnKeyDown(this, key, event->modifiers());
        if (key == 0) {
            event->accept();
            return;
        }
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (HandleEditingKey(key, modifiers == Qt::ShiftModifier)) {
        event->accept();
        return;
    }
    const QString text = event->text();
    const bool typed = !text.isEmpty() && !(modifiers & (Qt::ControlModifier | Qt::AltModifier)) &&
                       std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 31; });
    if (typed) {
        for (const QChar c : text) {
            HandleTypedChar(c);
        }
        event->accept();
        return;
    }
    event->ignore(); // Enter of a one-line edit, Escape and the like belong to the form
}

void TCDEdit::keyReleaseEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier) {
        const QStringList before = lines_;
        switch (event->key()) {
        case Qt::Key_A:
            SelectAll();
            break;
        case Qt::Key_C:
            if (HasSelection()) {
                QApplication::clipboard()->setText(SelectedText());
            }
            break;
        case Qt::Key_V:
            if (!readOnly_) {
                InsertText(FilterThroughKeyPress(QApplication::clipboard()->text()));
            }
            break;
        case Qt::Key_X:
            if (HasSelection()) {
                QApplication::clipboard()->setText(SelectedText());
                if (!readOnly_) {
                    DeleteSelection();
                }
            }
            break;
        default:
            break;
        }
        if (lines_ != before) {
            UpdateVisibleText();
            update();
            DoChangeByUser();
        }
    }
    TCDControl::keyReleaseEvent(event);
}

int TCDEdit::LineHeight() {
    const int bottom = CurrentDrawer()->GetMeasures(TCDEDIT_BOTTOM_TEXT_SPACING);
    return std::max(1, std::min(height() - bottom, QFontMetrics(font()).height() + 2));
}

int TCDEdit::FullyVisibleLinesCount() {
    const int spacing = CurrentDrawer()->GetMeasures(TCDEDIT_TOP_TEXT_SPACING) +
                        CurrentDrawer()->GetMeasures(TCDEDIT_BOTTOM_TEXT_SPACING);
    return std::max(1, (height() - spacing) / LineHeight());
}

TPoint TCDEdit::PositionFromMouse(int x, int y) {
    const int top = CurrentDrawer()->GetMeasures(TCDEDIT_TOP_TEXT_SPACING);
    const int relative = y - top;
    if (relative < 0 && relative / LineHeight() < 0) {
        return TPoint{1, 0};
    }
    int line = relative / LineHeight() + visibleTextStart_.y;
    line = std::min(line, visibleTextStart_.y + FullyVisibleLinesCount());
    line = std::max(0, std::min(line, static_cast<int>(lines_.size()) - 1));
    const int first = std::max(0, visibleTextStart_.x - 1);
    QString text = line < lines_.size() ? lines_[line] : QString();
    if (!passwordChar_.isNull()) {
        text = QString(text.size(), passwordChar_);
    }
    const QString visible = text.mid(first);
    const QFontMetrics metrics(font());
    const int target = x - TextOffsetX() - CurrentDrawer()->GetMeasures(TCDEDIT_LEFT_TEXT_SPACING);
    int best = 0;
    int bestDistance = std::abs(target);
    for (int i = 1; i <= visible.size(); ++i) {
        const int distance = std::abs(target - metrics.horizontalAdvance(visible.left(i)));
        if (distance > bestDistance) {
            break;
        }
        best = i;
        bestDistance = distance;
    }
    return TPoint{first + best, line};
}

void TCDEdit::UpdateVisibleText() {
    const QFontMetrics metrics(font());
    int first = std::min(visibleTextStart_.x, caretPos_.x + 1);
    const QString line = CurrentLine();
    const QString shown = passwordChar_.isNull() ? line : QString(line.size(), passwordChar_);
    const int available = TextAreaWidth() - CurrentDrawer()->GetMeasures(TCDEDIT_LEFT_TEXT_SPACING) -
                          CurrentDrawer()->GetMeasures(TCDEDIT_RIGHT_TEXT_SPACING);
    const QString rest = shown.mid(std::max(0, first - 1));
    int fits = 0;
    while (fits < rest.size() && metrics.horizontalAdvance(rest.left(fits + 1)) <= available) {
        ++fits;
    }
    first = std::max(first, caretPos_.x - fits + 1);
    visibleTextStart_.x = std::max(1, first);
    int firstLine = std::min(visibleTextStart_.y, caretPos_.y);
    firstLine = std::max(firstLine, caretPos_.y - FullyVisibleLinesCount());
    visibleTextStart_.y = std::max(0, firstLine);
    caretPos_.y = std::clamp(caretPos_.y, 0, std::max(0, static_cast<int>(lines_.size()) - 1));
    caretPos_.x = std::clamp(caretPos_.x, 0, static_cast<int>(CurrentLine().size()));
}

void TCDEdit::ShowCaretNow() {
    caretVisible_ = true;
    eventArrived_ = true;
    update();
}

void TCDEdit::CaretTimerTick() {
    if (eventArrived_) {
        caretVisible_ = true;
        eventArrived_ = false;
    } else {
        caretVisible_ = !caretVisible_;
    }
    update();
}

void TCDEdit::mousePressEvent(QMouseEvent* event) {
    TCDControl::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) {
        return;
    }
    caretPos_ = PositionFromMouse(event->pos().x(), event->pos().y());
    selStart_ = caretPos_;
    selLength_ = TPoint{0, 0};
    isSelectingByMouse_ = true;
    ShowCaretNow();
}

void TCDEdit::mouseMoveEvent(QMouseEvent* event) {
    if (isSelectingByMouse_ && (event->buttons() & Qt::LeftButton)) {
        caretPos_ = PositionFromMouse(event->pos().x(), event->pos().y());
        selLength_ = TPoint{caretPos_.x - selStart_.x, caretPos_.y - selStart_.y};
        ShowCaretNow();
    }
    TCDControl::mouseMoveEvent(event);
}

void TCDEdit::mouseReleaseEvent(QMouseEvent* event) {
    isSelectingByMouse_ = false;
    TCDControl::mouseReleaseEvent(event);
}

void TCDEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    SelectAll();
    TCDControl::mouseDoubleClickEvent(event);
}

void TCDEdit::focusInEvent(QFocusEvent* event) {
    caretTimer_->start();
    ShowCaretNow();
    TCDControl::focusInEvent(event);
}

void TCDEdit::focusOutEvent(QFocusEvent* event) {
    caretTimer_->stop();
    caretVisible_ = false;
    ClearSelection();
    TCDControl::focusOutEvent(event);
}

std::unique_ptr<TCDControlStateEx> TCDEdit::CreateControlStateEx() {
    return std::make_unique<TCDEditStateEx>();
}

void TCDEdit::PrepareControlStateEx() {
    TCDControl::PrepareControlStateEx();
    auto& stateEx = static_cast<TCDEditStateEx&>(StateEx());
    stateEx.CaretIsVisible = caretVisible_;
    stateEx.CaretPos = caretPos_;
    stateEx.RememberedCaretX = rememberedCaretX_;
    stateEx.SelStart = selStart_;
    stateEx.SelLength = selLength_;
    stateEx.VisibleTextStart = visibleTextStart_;
    stateEx.EventArrived = eventArrived_;
    stateEx.MultiLine = multiLine_;
    stateEx.Lines = &lines_;
    stateEx.FullyVisibleLinesCount = FullyVisibleLinesCount();
    stateEx.LineHeight = LineHeight();
    stateEx.PasswordChar = passwordChar_;
    stateEx.LeftTextMargin = 0;
}

// ---- TCDCheckBox, TCDRadioButton, TCDStaticText ----

TCDCheckBox::TCDCheckBox(QWidget* parent) : TCDButtonControl(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed); // sized by its caption
    resize(17, 17);
    setMinimumWidth(17);
    setFocusPolicy(Qt::StrongFocus);
    SetAutoSize(true);
    isCheckable_ = true;
    StateRef() = (StateRef() & ~CheckFlags) | csfOff;
}

TCDRadioButton::TCDRadioButton(QWidget* parent) : TCDButtonControl(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed); // sized by its caption
    resize(17, 17);
    setMinimumWidth(17);
    setFocusPolicy(Qt::StrongFocus);
    SetAutoSize(true);
    isCheckable_ = true;
    isGroupable_ = true;
    SetGroupIndex(-2);
    StateRef() = (StateRef() & ~CheckFlags) | csfOff;
}

TCDStaticText::TCDStaticText(QWidget* parent) : TCDControl(parent) {
    resize(70, 20);
    setFocusPolicy(Qt::NoFocus);
}

// ---- TCDProgressBar ----

TCDProgressBar::TCDProgressBar(QWidget* parent) : TCDControl(parent) {
    resize(100, 20);
    setFocusPolicy(Qt::NoFocus);
}

void TCDProgressBar::SetMin(int value) {
    min_ = value;
    update();
}

void TCDProgressBar::SetMax(int value) {
    max_ = value;
    update();
}

void TCDProgressBar::SetPosition(int value) {
    if (value == position_) {
        return;
    }
    position_ = value;
    update();
    if (OnChange) {
        OnChange(this);
    }
}

void TCDProgressBar::SetOrientation(TProgressBarOrientation orientation) {
    orientation_ = orientation;
    update();
}

void TCDProgressBar::SetBarShowText(bool show) {
    barShowText_ = show;
    update();
}

void TCDProgressBar::SetSmooth(bool smooth) {
    smooth_ = smooth;
    update();
}

void TCDProgressBar::SetStyle(int style) {
    style_ = style;
    update();
}

std::unique_ptr<TCDControlStateEx> TCDProgressBar::CreateControlStateEx() {
    return std::make_unique<TCDProgressBarStateEx>();
}

void TCDProgressBar::PrepareControlState() {
    TCDControl::PrepareControlState();
    TCDControlState& state = StateRef();
    state &= ~(csfHorizontal | csfVertical | csfRightToLeft | csfTopDown);
    switch (orientation_) {
    case pbHorizontal:
        state |= csfHorizontal;
        break;
    case pbVertical:
        state |= csfVertical;
        break;
    case pbRightToLeft:
        state |= csfRightToLeft;
        break;
    case pbTopDown:
        state |= csfTopDown;
        break;
    }
}

void TCDProgressBar::PrepareControlStateEx() {
    TCDControl::PrepareControlStateEx();
    auto& stateEx = static_cast<TCDProgressBarStateEx&>(StateEx());
    stateEx.PercentPosition = max_ == min_ ? 1.0 : static_cast<double>(position_ - min_) / (max_ - min_);
    stateEx.ShowText = barShowText_;
    stateEx.Smooth = smooth_;
    stateEx.Style = style_;
}

// ---- TCDPositionedControl ----

TCDPositionedControl::TCDPositionedControl(QWidget* parent)
    : TCDControl(parent), repeatTimer_(std::make_unique<QTimer>()) {
    repeatTimer_->setInterval(200);
    QObject::connect(repeatTimer_.get(), &QTimer::timeout, this, [this] { RepeatTimerTick(); });
}

TCDPositionedControl::~TCDPositionedControl() = default;

void TCDPositionedControl::SetMax(int value) {
    if (value == max_) {
        return;
    }
    max_ = std::max(value, min_);
    position_ = std::min(position_, max_);
    update();
}

void TCDPositionedControl::SetMin(int value) {
    if (value == min_) {
        return;
    }
    min_ = std::min(value, max_);
    position_ = std::max(position_, min_);
    update();
}

void TCDPositionedControl::SetPosition(int value) {
    if (value == position_) {
        return;
    }
    position_ = std::clamp(value, min_, max_);
    if (OnChange) {
        OnChange(this);
    }
    update();
}

void TCDPositionedControl::SetPositionByUser(int value) {
    if (value == position_) {
        return;
    }
    SetPosition(value);
    if (OnChangeByUser) {
        OnChangeByUser(this);
    }
}

void TCDPositionedControl::DoClickStep(bool repeat) {
    int step = 1;
    if (repeat) {
        if (repeatStep_ < 0.2 * max_) {
            repeatStep_ *= 2;
        }
        step = std::max(1, static_cast<int>(repeatStep_));
    }
    if (pressedArrow_ == csfLeftArrow) {
        SetPositionByUser(position_ - step);
    } else if (pressedArrow_ == csfRightArrow) {
        SetPositionByUser(position_ + step);
    }
}

void TCDPositionedControl::RepeatTimerTick() {
    if (pressedArrow_ != 0 && GetButtonFromMousePos(lastMousePos_.x, lastMousePos_.y) == pressedArrow_) {
        DoClickStep(true);
    }
}

void TCDPositionedControl::mousePressEvent(QMouseEvent* event) {
    lastMousePos_ = TPoint{event->pos().x(), event->pos().y()};
    mouseDown_ = true;
    const int position = GetPositionFromMousePos(lastMousePos_.x, lastMousePos_.y);
    if (position >= min_ && position <= max_ && position != position_) {
        SetPositionByUser(position);
    }
    pressedArrow_ = GetButtonFromMousePos(lastMousePos_.x, lastMousePos_.y);
    SetState(State() | pressedArrow_);
    if (pressedArrow_ != 0) {
        DoClickStep(false);
        repeatTimer_->start();
    }
    TCDControl::mousePressEvent(event);
}

void TCDPositionedControl::mouseMoveEvent(QMouseEvent* event) {
    lastMousePos_ = TPoint{event->pos().x(), event->pos().y()};
    if (mouseDown_ && !moveByDragging_ && (event->buttons() & Qt::LeftButton)) {
        const int position = GetPositionFromMousePos(lastMousePos_.x, lastMousePos_.y);
        if (position >= min_ && position <= max_ && position != position_) {
            SetPositionByUser(position);
        }
    }
    TCDControl::mouseMoveEvent(event);
}

void TCDPositionedControl::mouseReleaseEvent(QMouseEvent* event) {
    mouseDown_ = false;
    repeatTimer_->stop();
    repeatStep_ = 0.2;
    pressedArrow_ = 0;
    SetState(State() & ~(csfLeftArrow | csfRightArrow));
    update();
    TCDControl::mouseReleaseEvent(event);
}

void TCDPositionedControl::keyPressEvent(QKeyEvent* event) {
    int wanted = position_;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        wanted = position_ - 1;
        break;
    case Qt::Key_Up:
    case Qt::Key_Right:
        wanted = position_ + 1;
        break;
    case Qt::Key_PageUp:
        wanted = position_ - static_cast<int>(0.1 * max_);
        break;
    case Qt::Key_PageDown:
        wanted = position_ + static_cast<int>(0.1 * max_);
        break;
    case Qt::Key_Home:
        wanted = min_;
        break;
    case Qt::Key_End:
        wanted = max_;
        break;
    default:
        TCDControl::keyPressEvent(event);
        return;
    }
    if (wanted == position_) {
        TCDControl::keyPressEvent(event);
        return;
    }
    event->accept();
    const int clamped = std::clamp(wanted, min_, max_);
    if (clamped != position_) {
        SetPosition(clamped);
        if (OnChangeByUser) {
            OnChangeByUser(this);
        }
    }
}

void TCDPositionedControl::wheelEvent(QWheelEvent* event) {
    SetPosition(std::clamp(position_ + (event->angleDelta().y() < 0 ? -1 : 1), min_, max_));
    if (OnChangeByUser) {
        OnChangeByUser(this);
    }
    event->accept();
}

// ---- TCDTrackBar ----

TCDTrackBar::TCDTrackBar(QWidget* parent) : TCDPositionedControl(parent) {
    ParamsRef().SetLines({"slider.color=4072183", "editbox.visible=true", "editbox.align=end",
                          "editbox.frame.color=0", "bar.color=11184810", "arrows.visible=true",
                          "arrow.size=18"});
    resize(100, 25);
    setFocusPolicy(Qt::StrongFocus);
    editBox_ = new TCDEdit(this); // owned by the track bar
    editBox_->setObjectName("EditBox");
    editBox_->SetDrawStyle(DrawStyle());
    editBox_->hide();
    editBox_->SetTextValue(QString::number(Position()));
    editBox_->SetNumericOnly(true);
    editBox_->resize(35, 20);
    editBox_->OnKeyDown = [this](TCDControl*, int& key, Qt::KeyboardModifiers) {
        if (key == VK_RETURN) {
            ApplyEditBox();
        }
    };
    editBox_->OnExit = [this](TCDControl*) { ApplyEditBox(); };
}

void TCDTrackBar::SetDrawStyle(TCDDrawStyle style) {
    TCDPositionedControl::SetDrawStyle(style);
    if (editBox_) {
        editBox_->SetDrawStyle(style);
    }
}

bool TCDTrackBar::EditBoxVisible() const {
    return editBox_ && editBox_->isVisibleTo(this);
}

bool TCDTrackBar::EditBoxAtStart() const {
    return QString::fromStdString(Params().Value("editbox.align")).toUpper() != "END";
}

int TCDTrackBar::ArrowSize() const {
    return Params().IntValue("arrow.size", height());
}

int TCDTrackBar::SliderSize() const {
    return Params().IntValue("slider.size", orientation_ == trVertical ? width() : height());
}

void TCDTrackBar::ApplyEditBox() {
    int value = StrToIntDef(editBox_->Text().toStdString(), Position());
    value = std::clamp(value, Min(), Max());
    editBox_->SetTextValue(QString::number(value));
    SetPositionByUser(value);
}

void TCDTrackBar::SetPosition(int value) {
    TCDPositionedControl::SetPosition(value);
    if (EditBoxVisible()) {
        editBox_->SetTextValue(QString::number(Position()));
    }
}

void TCDTrackBar::SetOrientation(TTrackBarOrientation orientation) {
    if (orientation == orientation_) {
        return;
    }
    resize(height(), width());
    orientation_ = orientation;
    update();
}

int TCDTrackBar::Travel() const {
    const bool horizontal = orientation_ == trHorizontal;
    int length = (horizontal ? width() : height()) - SliderSize();
    if (EditBoxVisible()) {
        length -= (horizontal ? editBox_->width() : editBox_->height()) + 3;
    }
    if (Params().YesValue("arrows.visible")) {
        length -= 2 * ArrowSize();
    }
    return length;
}

int TCDTrackBar::GetPositionFromMousePos(int x, int y) {
    const bool horizontal = orientation_ == trHorizontal;
    int f = (horizontal ? x : y) - SliderSize() / 2;
    const int length = Travel();
    if (EditBoxVisible() && EditBoxAtStart()) {
        f -= horizontal ? editBox_->width() : editBox_->height();
    }
    if (Params().YesValue("arrows.visible")) {
        f -= ArrowSize();
    }
    if (!horizontal) {
        f = length - f;
    }
    if (f < 0 || f > length || length <= 0) {
        setCursor(Qt::ArrowCursor);
        return Position();
    }
    setCursor(Qt::PointingHandCursor);
    return std::clamp(Min() + f * (Max() - Min() + 1) / length, Min(), Max());
}

TCDControlState TCDTrackBar::GetButtonFromMousePos(int x, int y) {
    if (!Params().YesValue("arrows.visible")) {
        return 0;
    }
    const int arrow = ArrowSize();
    const bool horizontal = orientation_ == trHorizontal;
    int decrease = horizontal ? 0 : height() - arrow;
    int increase = horizontal ? width() - arrow : 0;
    if (EditBoxVisible()) {
        const int along = (horizontal ? editBox_->width() : editBox_->height()) + 3;
        // The arrow at the start moves past a start-aligned box, the one at the end before an end-aligned
        // one.
        if (EditBoxAtStart()) {
            (horizontal ? decrease : increase) += along;
        } else {
            (horizontal ? increase : decrease) -= along;
        }
    }
    const int c = horizontal ? x : y;
    if (c > decrease && c < decrease + arrow) {
        return csfLeftArrow;
    }
    if (c > increase && c < increase + arrow) {
        return csfRightArrow;
    }
    return 0;
}

void TCDTrackBar::mouseReleaseEvent(QMouseEvent* event) {
    setCursor(Qt::ArrowCursor);
    TCDPositionedControl::mouseReleaseEvent(event);
}

std::unique_ptr<TCDControlStateEx> TCDTrackBar::CreateControlStateEx() {
    return std::make_unique<TCDTrackBarStateEx>();
}

void TCDTrackBar::PrepareControlState() {
    TCDPositionedControl::PrepareControlState();
    TCDControlState& state = StateRef();
    state &= ~(csfHorizontal | csfVertical);
    state |= orientation_ == trHorizontal ? csfHorizontal : csfVertical;
}

void TCDTrackBar::PrepareControlStateEx() {
    TCDPositionedControl::PrepareControlStateEx();
    auto& stateEx = static_cast<TCDTrackBarStateEx&>(StateEx());
    const int range = Max() - Min();
    stateEx.FloatPos = range == 0 ? 0.0 : static_cast<double>(Position()) / range;
    stateEx.PosCount = range + 1;
    stateEx.PosRelativeToMin = Position() - Min();
    stateEx.FloatPageSize = range == 0 ? 0.0 : static_cast<double>(PageSize()) / range;
    stateEx.ArrowsVisible = Params().YesValue("arrows.visible");
    stateEx.ArrowSize = ArrowSize();
    const bool boxVisible = EditBoxVisible();
    stateEx.EditBoxVisible = boxVisible;
    stateEx.EditBoxWidth = boxVisible ? editBox_->width() + 3 : 0;
    stateEx.EditBoxHeight = boxVisible ? editBox_->height() + 3 : 0;
    stateEx.EditBoxTop = editBox_->y();
    stateEx.EditBoxLeft = editBox_->x();
    stateEx.EditBoxAlign = EditBoxAtStart() ? 0 : 1;
    stateEx.EditBoxFrameColor = static_cast<TColor>(
        Params().IntValue("editbox.frame.color", static_cast<std::int32_t>(stateEx.FontColor)));
    stateEx.SliderSize = SliderSize();
    stateEx.SliderColor =
        static_cast<TColor>(Params().IntValue("slider.color", static_cast<std::int32_t>(stateEx.FontColor)));
    stateEx.BarSize = Params().IntValue("bar.size", 4);
    stateEx.BarColor =
        static_cast<TColor>(Params().IntValue("bar.color", static_cast<std::int32_t>(stateEx.RGBColor)));
}

void TCDTrackBar::ParamsChanged() {
    editBox_->SetDrawStyle(DrawStyle());
    const bool visible = Params().YesValue("editbox.visible");
    editBox_->SetTextValue(QString::number(Position()));
    const int boxWidth = Params().IntValue("editbox.width", editBox_->width());
    const int boxHeight = Params().IntValue("editbox.height", editBox_->height());
    editBox_->resize(boxWidth, boxHeight);
    int top = Params().IntValue("editbox.top", (height() - boxHeight) / 2);
    int left = Params().IntValue("editbox.left", 0);
    const QString align = QString::fromStdString(Params().Value("editbox.align")).toUpper();
    const bool vertical = orientation_ == trVertical;
    if (align == "END") {
        (vertical ? top : left) = vertical ? height() - boxHeight : width() - boxWidth;
    } else if (align == "BEGIN") {
        (vertical ? top : left) = 0;
    }
    editBox_->move(left, top);
    if (Params().Has("editbox.frame.color")) {
        editBox_->ParamsRef().SetValue("editbox.frame.color", Params().Value("editbox.frame.color"));
    }
    editBox_->setVisible(visible);
}

// ---- TCDSpinEdit ----

TCDSpinEdit::TCDSpinEdit(QWidget* parent) : TCDEdit(parent), repeatTimer_(std::make_unique<QTimer>()) {
    upDown_ = new TUpDown(this); // owned by the spin edit
    upDown_->setObjectName("UpDown");
    upDown_->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    upDown_->setFixedWidth(17);
    upDown_->hide();
    QObject::connect(upDown_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int position) {
        if (!updatingUpDown_) {
            SetValue(position / std::pow(10.0, decimalPlaces_));
        }
    });
    SetCaption("0");
    lines_ = QStringList{"0"};
    ParamsRef().SetLines({"arrows.visible=true", "arrow.size=18", "arrow.color=11184810"});
    SetNumericOnly(true);
    repeatTimer_->setInterval(200);
    QObject::connect(repeatTimer_.get(), &QTimer::timeout, this, [this] { RepeatTimerTick(); });
    WriteValueText();
    UpdateUpDown();
}

TCDSpinEdit::~TCDSpinEdit() = default;

QString TCDSpinEdit::ValueText(double value) const {
    if (decimalPlaces_ == 0) {
        return QString::number(static_cast<long long>(std::nearbyint(value)));
    }
    return ShortestText(value);
}

void TCDSpinEdit::WriteValueText() {
    lines_ = QStringList{ValueText(value_)};
    caretPos_.x = std::min(caretPos_.x, static_cast<int>(lines_[0].size()));
    caretPos_.y = 0;
    update();
}

void TCDSpinEdit::UpdateUpDown() {
    const double scale = std::pow(10.0, decimalPlaces_);
    updatingUpDown_ = true;
    upDown_->setRange(static_cast<int>(std::nearbyint(minValue_ * scale)),
                      static_cast<int>(std::nearbyint(maxValue_ * scale)));
    upDown_->setValue(static_cast<int>(std::nearbyint(value_ * scale)));
    upDown_->setSingleStep(std::max(1, static_cast<int>(std::nearbyint(increment_ * scale))));
    updatingUpDown_ = false;
}

void TCDSpinEdit::SetValue(double value) {
    value = std::max(value, minValue_);
    value = std::min(value, maxValue_);
    if (value == value_) {
        return;
    }
    value_ = value;
    WriteValueText();
    UpdateUpDown();
}

void TCDSpinEdit::SetMinValue(double value) {
    minValue_ = value;
    if (minValue_ > value_) {
        SetValue(minValue_);
    }
    UpdateUpDown();
}

void TCDSpinEdit::SetMaxValue(double value) {
    if (value == maxValue_) {
        return;
    }
    maxValue_ = value;
    if (maxValue_ < value_) {
        SetValue(maxValue_);
    }
    UpdateUpDown();
}

void TCDSpinEdit::SetIncrement(double value) {
    increment_ = value;
    UpdateUpDown();
}

void TCDSpinEdit::SetDecimalPlaces(int value) {
    decimalPlaces_ = std::clamp(value, 0, 255);
    WriteValueText();
    UpdateUpDown();
}

void TCDSpinEdit::SetStandardUpDown(bool value) {
    standardUpDown_ = value;
    upDown_->setVisible(value);
}

void TCDSpinEdit::resizeEvent(QResizeEvent* event) {
    upDown_->setGeometry(width() - upDown_->width(), 0, upDown_->width(), height());
    TCDEdit::resizeEvent(event);
}

QString TCDSpinEdit::GetText() const {
    return ShortestText(value_);
}

void TCDSpinEdit::SetText(const QString& text) {
    lines_ = QStringList{text};
    double value;
    if (ReadsAsNumber(text, value)) {
        SetValue(value);
    }
    update();
}

void TCDSpinEdit::NormalizeText(QString& text) {
    double value;
    text = ReadsAsNumber(text, value) ? ShortestText(value) : ShortestText(value_);
}

void TCDSpinEdit::DoChange() {
    double value;
    if (ReadsAsNumber(CurrentLine(), value)) {
        SetValue(value);
    }
    TCDEdit::DoChange();
}

void TCDSpinEdit::SelectAll() {
    if (State() & (csfLeftArrow | csfRightArrow)) {
        return;
    }
    TCDEdit::SelectAll();
}

int TCDSpinEdit::TextOffsetX() const {
    return Params().YesValue("arrows.visible") ? Params().IntValue("arrow.size", height()) + 1 : 0;
}

int TCDSpinEdit::TextAreaWidth() const {
    if (!Params().YesValue("arrows.visible")) {
        return width();
    }
    return width() - 2 * Params().IntValue("arrow.size", height()) - 2;
}

std::unique_ptr<TCDControlStateEx> TCDSpinEdit::CreateControlStateEx() {
    return std::make_unique<TCDSpinStateEx>();
}

void TCDSpinEdit::PrepareControlStateEx() {
    TCDEdit::PrepareControlStateEx();
    auto& stateEx = static_cast<TCDSpinStateEx&>(StateEx());
    stateEx.ArrowsVisible = Params().YesValue("arrows.visible");
    stateEx.ArrowSize = Params().IntValue("arrow.size", height());
    stateEx.ArrowColor = static_cast<TColor>(
        Params().IntValue("arrow.color", static_cast<std::int32_t>(ColorToRGB(ResolvedColor()))));
}

void TCDSpinEdit::paintEvent(QPaintEvent* event) {
    lines_ = QStringList{ShortestText(value_)};
    caretPos_.x = std::min(caretPos_.x, static_cast<int>(lines_[0].size()));
    TCDEdit::paintEvent(event);
}

TCDControlState TCDSpinEdit::GetButtonFromMousePos(int x, int /*y*/) const {
    if (!Params().YesValue("arrows.visible") && standardUpDown_) {
        return 0;
    }
    const int size = Params().IntValue("arrow.size", height());
    if (x > 0 && x < size) {
        return csfLeftArrow;
    }
    if (x > width() - size && x < width()) {
        return csfRightArrow;
    }
    return 0;
}

void TCDSpinEdit::DoClickStep(TCDControlState arrow, bool repeat) {
    double step = increment_;
    if (repeat) {
        if (repeatStep_ < 0.2 * maxValue_) {
            repeatStep_ *= 2;
        }
        step = repeatStep_;
        if (decimalPlaces_ == 0) {
            step = std::trunc(step);
            if (step == 0) {
                step = increment_;
            }
        }
    }
    double newValue;
    if (arrow == csfLeftArrow) {
        newValue = (value_ == minValue_ && loopValue_) ? maxValue_ : value_ - step;
    } else {
        newValue = (value_ == maxValue_ && loopValue_) ? minValue_ : value_ + step;
    }
    if (OnButtonClick) {
        TCDControlState button = arrow;
        OnButtonClick(this, button, newValue);
    }
    const double before = value_;
    SetValue(newValue);
    if (value_ != before) {
        if (OnChangeByUser) {
            OnChangeByUser(this);
        } else if (OnChange) {
            OnChange(this);
        }
    }
}

void TCDSpinEdit::RepeatTimerTick() {
    const TCDControlState arrow = GetButtonFromMousePos(lastMousePos_.x, lastMousePos_.y);
    if (arrow != 0) {
        DoClickStep(arrow, true);
    }
}

void TCDSpinEdit::mousePressEvent(QMouseEvent* event) {
    lastMousePos_ = TPoint{event->pos().x(), event->pos().y()};
    const TCDControlState arrow = GetButtonFromMousePos(lastMousePos_.x, lastMousePos_.y);
    SetState(State() | arrow);
    if (arrow != 0) {
        DoClickStep(arrow, false);
        if (useClickTimer_) {
            repeatTimer_->start();
        }
    }
    TCDEdit::mousePressEvent(event);
    selStart_ = TPoint{std::max(0, visibleTextStart_.x - 1), 0};
    selLength_ = TPoint{static_cast<int>(ValueText(maxValue_).size()), 0};
    caretPos_ = TPoint{static_cast<int>(CurrentLine().size()), caretPos_.y};
    update();
}

void TCDSpinEdit::mouseMoveEvent(QMouseEvent* event) {
    lastMousePos_ = TPoint{event->pos().x(), event->pos().y()};
    TCDEdit::mouseMoveEvent(event);
}

void TCDSpinEdit::mouseReleaseEvent(QMouseEvent* event) {
    repeatTimer_->stop();
    repeatStep_ = 0.2;
    SetState(State() & ~(csfLeftArrow | csfRightArrow));
    update();
    TCDEdit::mouseReleaseEvent(event);
}

void TCDSpinEdit::focusOutEvent(QFocusEvent* event) {
    double value;
    if (!ReadsAsNumber(CurrentLine(), value)) {
        SetText("0");
    }
    TCDEdit::focusOutEvent(event);
}
