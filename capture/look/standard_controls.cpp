#include "look/standard_controls.h"

#include "core/embedded_resources.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariant>

namespace {

constexpr const char* GraphicControlProperty = "GraphicControl";

// The two colours of a bevel: light on the top and left of a raised one, shadow on the bottom and right.
void DrawBevel(QPainter& painter, QRect& r, TPanelBevel bevel, int width, const QColor& light,
               const QColor& shadow) {
    if (bevel == bvNone) {
        return;
    }
    for (int i = 0; i < width; ++i) {
        if (bevel != bvSpace) {
            const QColor& topLeft = bevel == bvRaised ? light : shadow;
            const QColor& bottomRight = bevel == bvRaised ? shadow : light;
            painter.setPen(topLeft);
            painter.drawLine(r.left(), r.top(), r.right(), r.top());
            painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
            painter.setPen(bottomRight);
            painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
            painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
        }
        r.adjust(1, 1, -1, -1);
    }
}

} // namespace

void MarkAsGraphicControl(QWidget* control) {
    control->setProperty(GraphicControlProperty, true);
}

bool IsGraphicControl(const QWidget* control) {
    return control->property(GraphicControlProperty).toBool() ||
           (control->inherits("QLabel") && !control->inherits("TMDLabel"));
}

bool IsLeafControl(const QWidget* control) {
    if (control->inherits("QAbstractScrollArea")) {
        return !control->inherits("QScrollArea");
    }
    for (const char* leaf : {"QAbstractSpinBox", "QComboBox", "QLineEdit", "QAbstractSlider", "QTabBar",
                             "QAbstractButton", "QProgressBar", "QLabel", "QStatusBar"}) {
        if (control->inherits(leaf)) {
            return true;
        }
    }
    return false;
}

bool OwnEnabled(const QWidget* control) {
    return !control->testAttribute(Qt::WA_ForceDisabled);
}

// ---- TPanel ----

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
    setAutoFillBackground(true);
    UpdateMargins();
}

void TPanel::SetBevelInner(TPanelBevel bevel) {
    bevelInner_ = bevel;
    UpdateMargins();
    update();
}

void TPanel::SetBevelOuter(TPanelBevel bevel) {
    bevelOuter_ = bevel;
    UpdateMargins();
    update();
}

void TPanel::SetBevelColor(TColor color) {
    bevelColor_ = color;
    update();
}

void TPanel::SetBevelWidth(int width) {
    bevelWidth_ = std::max(1, width);
    UpdateMargins();
    update();
}

void TPanel::UpdateMargins() {
    const int frame = ((bevelInner_ != bvNone) + (bevelOuter_ != bvNone)) * bevelWidth_;
    setContentsMargins(frame, frame, frame, frame);
}

void TPanel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    QRect r = rect().adjusted(0, 0, -1, -1);
    const QColor base = palette().color(QPalette::Window);
    QColor light = bevelColor_ == clDefault ? base.lighter(150) : ToQColor(bevelColor_);
    QColor shadow = bevelColor_ == clDefault ? base.darker(150) : ToQColor(bevelColor_);
    DrawBevel(painter, r, bevelOuter_, bevelWidth_, light, shadow);
    DrawBevel(painter, r, bevelInner_, bevelWidth_, light, shadow);
}

// ---- TImage ----

TImage::TImage(QWidget* parent) : QWidget(parent) {
    MarkAsGraphicControl(this);
}

void TImage::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    if (autoSize_ && !picture_.isNull()) {
        resize(picture_.size());
    }
    updateGeometry();
    update();
}

bool TImage::LoadFromResource(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    const TResourceEntry* entry = Resources().Find(name, "PNG");
    if (!entry) {
        return false;
    }
    QPixmap picture;
    if (!picture.loadFromData(entry->Data.data(), static_cast<uint>(entry->Data.size()), "PNG")) {
        return false;
    }
    pictureName_ = name;
    SetPicture(picture);
    return true;
}

void TImage::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    if (autoSize_ && !picture_.isNull()) {
        resize(picture_.size());
    }
}

void TImage::SetCenter(bool center) {
    center_ = center;
    update();
}

void TImage::SetStretch(bool stretch) {
    stretch_ = stretch;
    update();
}

QSize TImage::sizeHint() const {
    return picture_.isNull() ? QWidget::sizeHint() : picture_.size();
}

void TImage::paintEvent(QPaintEvent* /*event*/) {
    if (picture_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (stretch_) {
        painter.drawPixmap(rect(), picture_);
    } else if (center_) {
        painter.drawPixmap((width() - picture_.width()) / 2, (height() - picture_.height()) / 2, picture_);
    } else {
        painter.drawPixmap(0, 0, picture_);
    }
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()) && OnClick) {
        OnClick(this);
    }
    QWidget::mouseReleaseEvent(event);
}

// ---- TShape ----

TShape::TShape(QWidget* parent) : QWidget(parent) {
    MarkAsGraphicControl(this);
}

void TShape::SetPenColor(TColor color) {
    penColor_ = color;
    update();
}

void TShape::SetBrushColor(TColor color) {
    brushColor_ = color;
    update();
}

void TShape::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setPen(ToQColor(penColor_));
    painter.setBrush(brushColor_ == clNone ? QBrush(Qt::NoBrush) : QBrush(ToQColor(brushColor_)));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
