#include "imageview/image_view_widget.h"

#include "bgra/qt/bgra_qimage.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    TShiftState shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= ssShift;
    if (modifiers & Qt::AltModifier)
        shift |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        shift |= ssCtrl;
    if (buttons & Qt::LeftButton)
        shift |= ssLeft;
    if (buttons & Qt::RightButton)
        shift |= ssRight;
    if (buttons & Qt::MiddleButton)
        shift |= ssMiddle;
    return shift;
}

bool ButtonOf(Qt::MouseButton qtButton, TMouseButton& button) {
    switch (qtButton) {
    case Qt::LeftButton:
        button = mbLeft;
        return true;
    case Qt::RightButton:
        button = mbRight;
        return true;
    case Qt::MiddleButton:
        button = mbMiddle;
        return true;
    default:
        return false;
    }
}

} // namespace

TImageViewWidget::TImageViewWidget(QWidget* parent)
    : QWidget(parent), view_(std::make_unique<TVyxBGRAImageManipulation>()) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    placing_ = true;
    setGeometry(view_->Left(), view_->Top(), view_->Width(), view_->Height());
    placing_ = false;
    view_->SetHost(this);
}

TImageViewWidget::~TImageViewWidget() {
    view_->SetHost(nullptr);
}

Qt::CursorShape TImageViewWidget::CursorShape(TCursor cursor) {
    switch (cursor) {
    case crCross:
        return Qt::CrossCursor;
    case crSizeNESW:
        return Qt::SizeBDiagCursor;
    case crSizeNS:
        return Qt::SizeVerCursor;
    case crSizeNWSE:
        return Qt::SizeFDiagCursor;
    case crSizeWE:
        return Qt::SizeHorCursor;
    case crHandPoint:
        return Qt::PointingHandCursor;
    case crSizeAll:
        return Qt::SizeAllCursor;
    default:
        return Qt::ArrowCursor;
    }
}

void TImageViewWidget::BoundsChanged(int left, int top, int width, int height) {
    placing_ = true;
    setGeometry(left, top, width, height);
    placing_ = false;
}

bool TImageViewWidget::GetParentSize(int& width, int& height) const {
    const QWidget* parent = parentWidget();
    if (!parent)
        return false;
    width = parent->width();
    height = parent->height();
    return true;
}

void TImageViewWidget::SetCustomCursor(TCursor cursor, const QCursor& shape) {
    customCursors_[cursor] = shape;
}

void TImageViewWidget::CursorChanged(TCursor cursor) {
    const auto custom = customCursors_.find(cursor);
    if (custom != customCursors_.end())
        setCursor(custom->second);
    else
        setCursor(CursorShape(cursor));
}

void TImageViewWidget::VisibleChanged(bool visible) {
    setVisible(visible);
}

void TImageViewWidget::ObjectsShownChanged(bool shown) {
    if (!shown) {
        for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!child->isHidden()) {
                hiddenObjects_.emplace_back(child);
                child->hide();
            }
        }
        return;
    }
    for (const QPointer<QWidget>& child : hiddenObjects_) {
        if (child) {
            child->show();
        }
    }
    hiddenObjects_.clear();
}

void TImageViewWidget::Invalidate() {
    update();
}

void TImageViewWidget::Repaint() {
    // A repaint asked for while painting (by an OnPaint handler) waits for the next paint.
    if (isVisible() && !painting_)
        repaint();
    else
        update();
}

void TImageViewWidget::TakeGeometry() {
    if (!placing_)
        view_->SetBounds(x(), y(), width(), height());
}

void TImageViewWidget::paintEvent(QPaintEvent*) {
    painting_ = true;
    struct TDone {
        bool& flag;
        ~TDone() { flag = false; }
    } done{painting_};
    QPainter painter(this);
    const TBGRABitmap& screen = view_->VirtualScreen();
    if (!screen.Empty())
        painter.drawImage(0, 0, BitmapAsQImage(screen));
    view_->Paint();
    if (OnCanvasPaint)
        OnCanvasPaint(painter);
}

void TImageViewWidget::resizeEvent(QResizeEvent*) {
    TakeGeometry();
}

void TImageViewWidget::moveEvent(QMoveEvent*) {
    TakeGeometry();
}

void TImageViewWidget::mousePressEvent(QMouseEvent* event) {
    TMouseButton button;
    if (ButtonOf(event->button(), button))
        view_->MouseDown(button, ShiftOf(event->modifiers(), event->buttons()), event->x(), event->y());
}

void TImageViewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    TMouseButton button;
    if (ButtonOf(event->button(), button))
        view_->MouseDown(button, ShiftOf(event->modifiers(), event->buttons()) | ssDouble, event->x(),
                         event->y());
}

void TImageViewWidget::mouseMoveEvent(QMouseEvent* event) {
    view_->MouseMove(ShiftOf(event->modifiers(), event->buttons()), event->x(), event->y());
}

void TImageViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    TMouseButton button;
    if (ButtonOf(event->button(), button))
        view_->MouseUp(button, ShiftOf(event->modifiers(), event->buttons()), event->x(), event->y());
}

void TImageViewWidget::enterEvent(QEvent*) {
    view_->MouseEnter();
}

void TImageViewWidget::leaveEvent(QEvent*) {
    view_->MouseLeave();
}

void TImageViewWidget::wheelEvent(QWheelEvent* event) {
    const QPoint position = event->position().toPoint();
    if (view_->MouseWheel(ShiftOf(event->modifiers(), event->buttons()), event->angleDelta().y(),
                          TPoint{position.x(), position.y()}))
        event->accept();
    else
        event->ignore();
}
