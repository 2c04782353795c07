#include "look/custom_drawn_edits.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

bool ReadsAsNumber(const QString& text, double& value) {
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok && !text.trimmed().isEmpty();
}

// The platform's shortest decimal text of a number (15 significant digits).
QString ShortestText(double value) {
    return QString::number(value, 'g', 15);
}

} // namespace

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

bool TCDEdit::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && !readOnly_) {
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
        const bool editing = key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace ||
                             key->key() == Qt::Key_Home || key->key() == Qt::Key_End ||
                             key->key() == Qt::Key_Left || key->key() == Qt::Key_Right;
        const bool typed = !key->text().isEmpty() && key->text().at(0).isPrint();
        if (modifiers == Qt::NoModifier && (editing || typed)) {
            event->accept();
            return true;
        }
    }
    return TCDControl::event(event);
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
    typing_ = false;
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
    if (text.trimmed().isEmpty() || text.trimmed() == "-") {
        return; // on the way to a number
    }
    text = ReadsAsNumber(text, value) ? ShortestText(value) : ShortestText(value_);
}

void TCDSpinEdit::DoChange() {
    // While typing, a text that is no number yet or lies below the minimum stands as typed (the value
    // keeps its last one until the field is left); one above the maximum is capped at once.
    double value;
    const bool number = ReadsAsNumber(CurrentLine(), value);
    if (number && value >= minValue_) {
        const double before = value_;
        SetValue(value);
        typing_ = value_ == before && CurrentLine() != ShortestText(value_);
    } else {
        typing_ = true;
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
    if (!typing_) {
        lines_ = QStringList{ShortestText(value_)};
    }
    caretPos_.x = std::min(caretPos_.x, static_cast<int>(CurrentLine().size()));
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
    } else if (typing_) {
        SetValue(value);
    }
    WriteValueText();
    TCDEdit::focusOutEvent(event);
}
