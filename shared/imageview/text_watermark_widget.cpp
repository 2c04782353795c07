#include "imageview/text_watermark_widget.h"

#include "bgra/qt/bgra_qimage.h"
#include "imageview/image_view_widget.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// A square that drags one side of the box.
class THandleWidget : public QWidget {
public:
    THandleWidget(QWidget* parent, TTextAndWatermarkWidget& owner, int tag)
        : QWidget(parent), owner_(owner), tag_(tag) {
        const bool vertical =
            tag == TTextAndWatermarkObject::HandleTop || tag == TTextAndWatermarkObject::HandleBottom;
        setCursor(vertical ? Qt::SizeVerCursor : Qt::SizeHorCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            owner_.Box().BeginHandleDrag(tag_, ParentPoint(event));
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (owner_.Box().Dragging()) {
            owner_.Box().DragTo(ParentPoint(event));
            owner_.SyncGeometry();
        }
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        owner_.Box().EndDrag();
        if (owner_.OnMouseUp)
            owner_.OnMouseUp(&owner_);
    }

private:
    TPoint ParentPoint(QMouseEvent* event) const {
        const QPoint p = mapToParent(event->pos());
        return TPoint{p.x(), p.y()};
    }

    TTextAndWatermarkWidget& owner_;
    int tag_;
};

} // namespace

TTextAndWatermarkWidget::TTextAndWatermarkWidget(TImageViewWidget& view, int x, int y)
    : QWidget(view.parentWidget()), view_(view),
      box_(std::make_unique<TTextAndWatermarkObject>(view.View(), x, y)) {
    setCursor(Qt::SizeAllCursor);
    setAttribute(Qt::WA_TranslucentBackground);
    const int tags[] = {TTextAndWatermarkObject::HandleTop, TTextAndWatermarkObject::HandleRight,
                        TTextAndWatermarkObject::HandleBottom, TTextAndWatermarkObject::HandleLeft};
    for (size_t i = 0; i < handles_.size(); ++i)
        handles_[i] = std::make_unique<THandleWidget>(parentWidget(), *this, tags[i]);
    view_.installEventFilter(this);
    SyncGeometry();
}

TTextAndWatermarkWidget::~TTextAndWatermarkWidget() {
    view_.removeEventFilter(this);
}

void TTextAndWatermarkWidget::SyncGeometry() {
    const TRect b = box_->BoundsRect();
    setGeometry(b.Left, b.Top, b.Width(), b.Height());
    const int tags[] = {TTextAndWatermarkObject::HandleTop, TTextAndWatermarkObject::HandleRight,
                        TTextAndWatermarkObject::HandleBottom, TTextAndWatermarkObject::HandleLeft};
    for (size_t i = 0; i < handles_.size(); ++i) {
        const TRect h = box_->HandleRect(tags[i]);
        handles_[i]->setGeometry(h.Left, h.Top, h.Width(), h.Height());
        handles_[i]->raise();
    }
    update();
}

void TTextAndWatermarkWidget::SetObjectVisible(bool visible) {
    setVisible(visible);
}

void TTextAndWatermarkWidget::showEvent(QShowEvent*) {
    for (const auto& handle : handles_)
        handle->show();
}

void TTextAndWatermarkWidget::hideEvent(QHideEvent*) {
    for (const auto& handle : handles_)
        handle->hide();
}

bool TTextAndWatermarkWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &view_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        box_->ViewBoundsChanged();
        SyncGeometry();
    }
    return false;
}

void TTextAndWatermarkWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const TBGRABitmap content = box_->RenderContent();
    if (!content.Empty())
        painter.drawImage(0, 0, BitmapAsQImage(content));
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    painter.drawRect(frame);
    painter.setPen(QPen(Qt::white, 1, Qt::DashDotDotLine));
    painter.drawRect(frame);
}

void TTextAndWatermarkWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint p = mapToParent(event->pos());
        box_->BeginMove(TPoint{p.x(), p.y()});
        if (OnClick)
            OnClick(this);
    }
}

void TTextAndWatermarkWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!box_->Dragging())
        return;
    const QPoint p = mapToParent(event->pos());
    box_->DragTo(TPoint{p.x(), p.y()});
    SyncGeometry();
}

void TTextAndWatermarkWidget::mouseReleaseEvent(QMouseEvent*) {
    box_->EndDrag();
    if (OnMouseUp)
        OnMouseUp(this);
}
