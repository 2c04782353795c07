#include "look/custom_drawn_track_bars.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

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
