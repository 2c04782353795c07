#include "look/bgra_controls.h"

#include "look/standard_controls.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

QColor WithOpacity(TColor color, int opacity) {
    QColor c = ToQColor(ColorToRGB(color));
    c.setAlpha(std::clamp(opacity, 0, 255));
    return c;
}

// A rounded rectangle whose listed corners stay square.
QPainterPath RoundedPath(const QRectF& r, const TBCRounding& rounding) {
    const double rx = std::min<double>(std::max(0, rounding.RoundX), r.width() / 2);
    const double ry = std::min<double>(std::max(0, rounding.RoundY), r.height() / 2);
    QPainterPath path;
    if (rx <= 0 || ry <= 0) {
        path.addRect(r);
        return path;
    }
    auto square = [&](unsigned corner) { return (rounding.RoundOptions & corner) != 0; };
    path.moveTo(r.left() + (square(rrTopLeftSquare) ? 0 : rx), r.top());
    if (square(rrTopRightSquare)) {
        path.lineTo(r.topRight());
    } else {
        path.lineTo(r.right() - rx, r.top());
        path.arcTo(QRectF(r.right() - 2 * rx, r.top(), 2 * rx, 2 * ry), 90, -90);
    }
    if (square(rrBottomRightSquare)) {
        path.lineTo(r.bottomRight());
    } else {
        path.lineTo(r.right(), r.bottom() - ry);
        path.arcTo(QRectF(r.right() - 2 * rx, r.bottom() - 2 * ry, 2 * rx, 2 * ry), 0, -90);
    }
    if (square(rrBottomLeftSquare)) {
        path.lineTo(r.bottomLeft());
    } else {
        path.lineTo(r.left() + rx, r.bottom());
        path.arcTo(QRectF(r.left(), r.bottom() - 2 * ry, 2 * rx, 2 * ry), 270, -90);
    }
    if (square(rrTopLeftSquare)) {
        path.lineTo(r.topLeft());
    } else {
        path.lineTo(r.left(), r.top() + ry);
        path.arcTo(QRectF(r.left(), r.top(), 2 * rx, 2 * ry), 180, -90);
    }
    path.closeSubpath();
    return path;
}

QBrush BackgroundBrush(const QRectF& r, const TBCBackground& background, TColor controlColor) {
    switch (background.Style) {
    case bbsClear:
        return QBrush(Qt::NoBrush);
    case bbsColor:
        return QBrush(WithOpacity(background.Color == clDefault ? controlColor : background.Color,
                                  background.ColorOpacity));
    case bbsGradient: {
        QLinearGradient gradient(r.topLeft(), r.bottomLeft());
        const double split = std::clamp(background.Gradient1EndPercent, 0.0, 100.0) / 100.0;
        const TBCGradient& g1 = background.Gradient1;
        const TBCGradient& g2 = background.Gradient2;
        gradient.setColorAt(0, WithOpacity(g1.StartColor, g1.StartColorOpacity));
        gradient.setColorAt(split, WithOpacity(g1.EndColor, g1.EndColorOpacity));
        if (split < 1.0) {
            gradient.setColorAt(std::min(1.0, split + 0.0001),
                                WithOpacity(g2.StartColor, g2.StartColorOpacity));
            gradient.setColorAt(1, WithOpacity(g2.EndColor, g2.EndColorOpacity));
        }
        return QBrush(gradient);
    }
    }
    return QBrush(Qt::NoBrush);
}

} // namespace

void PaintBCShape(QPainter& painter, const QRect& rect, const TBCBackground& background,
                  const TBCBorder& border, const TBCRounding& rounding, TColor controlColor) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const int borderWidth = border.Style == bboSolid ? std::max(0, border.Width) : 0;
    const QRectF r =
        QRectF(rect).adjusted(borderWidth / 2.0, borderWidth / 2.0, -borderWidth / 2.0, -borderWidth / 2.0);
    const QPainterPath path = RoundedPath(r, rounding);
    painter.fillPath(path, BackgroundBrush(r, background, controlColor));
    if (borderWidth > 0) {
        painter.strokePath(path, QPen(ToQColor(ColorToRGB(border.Color)), borderWidth));
    }
    if (border.Style == bboSolid && border.LightWidth > 0) {
        const QRectF inner = r.adjusted(borderWidth, borderWidth, -borderWidth, -borderWidth);
        painter.strokePath(RoundedPath(inner, rounding),
                           QPen(ToQColor(ColorToRGB(border.LightColor)), border.LightWidth));
    }
    painter.restore();
}

QFont BCTextFont(const TBCFont& font, const QFont& controlFont) {
    QFont f = controlFont;
    if (font.Height > 0) {
        f.setPixelSize(font.Height);
    }
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    if (!font.Name.empty() && font.Name != "default") {
        f.setFamily(QString::fromStdString(font.Name));
    }
    return f;
}

void PaintBCText(QPainter& painter, const QRect& rect, const QString& text, const TBCFont& font,
                 const QFont& controlFont, TColor fallbackColor) {
    if (text.isEmpty()) {
        return;
    }
    painter.save();
    painter.setFont(BCTextFont(font, controlFont));
    int flags = Qt::AlignVCenter | Qt::TextShowMnemonic;
    flags |= font.TextAlignment == taLeftJustify    ? Qt::AlignLeft
             : font.TextAlignment == taRightJustify ? Qt::AlignRight
                                                    : Qt::AlignHCenter;
    if (font.WordBreak) {
        flags |= Qt::TextWordWrap;
    }
    if (font.Shadow) {
        painter.setPen(ToQColor(ColorToRGB(font.ShadowColor)));
        painter.drawText(rect.translated(1, 1), flags, text);
    }
    painter.setPen(ToQColor(ColorToRGB(font.Color == clDefault ? fallbackColor : font.Color)));
    painter.drawText(rect, flags, text);
    painter.restore();
}

// ---- TBCButton ----

TBCButton::TBCButton(QWidget* parent) : QWidget(parent) {
    MarkAsGraphicControl(this);
    resize(123, 33);
    for (TBCButtonState* state : {&StateNormal, &StateHover, &StateClicked}) {
        state->Background.Color = 0xF0F0F0;
        state->Border.Style = bboSolid;
        state->Border.Color = 0xA0A0A0;
    }
    StateHover.Background.Color = 0xFAFAFA;
    StateClicked.Background.Color = 0xD8D8D8;
}

void TBCButton::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void TBCButton::SetDown(bool down) {
    down_ = down;
    update();
}

const TBCButtonState& TBCButton::CurrentState() const {
    if (!isEnabled()) {
        return StateNormal;
    }
    if (pressed_ || down_) {
        return StateClicked;
    }
    return hover_ ? StateHover : StateNormal;
}

void TBCButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const TBCButtonState& state = CurrentState();
    const TColor controlColor =
        ControlColor(this) == clDefault ? FromQColor(palette().color(QPalette::Button)) : ControlColor(this);
    PaintBCShape(painter, rect(), state.Background, state.Border, Rounding, controlColor);
    const QRect content = ContentRect();
    if (!Glyph.isNull()) {
        const QSize glyph = Glyph.size().boundedTo(content.size());
        if (!ShowCaption || caption_.isEmpty()) {
            painter.drawPixmap(QRect(content.center().x() - glyph.width() / 2 + 1,
                                     content.center().y() - glyph.height() / 2 + 1, glyph.width(),
                                     glyph.height()),
                               Glyph);
            return;
        }
        painter.drawPixmap(QRect(content.left(), content.center().y() - glyph.height() / 2 + 1, glyph.width(),
                                 glyph.height()),
                           Glyph);
    }
    if (ShowCaption) {
        TColor fallback = StateNormal.FontEx.Color;
        if (fallback == clDefault) {
            fallback = FromQColor(palette().color(QPalette::ButtonText));
        }
        PaintBCText(painter, CaptionRoom(), caption_, state.FontEx, font(), fallback);
    }
}

QRect TBCButton::ContentRect() const {
    return rect().adjusted(InnerMargin + 2, InnerMargin, -InnerMargin - 2, -InnerMargin);
}

QRect TBCButton::CaptionRoom() const {
    QRect content = ContentRect();
    if (!Glyph.isNull()) {
        content.setLeft(content.left() + Glyph.size().boundedTo(content.size()).width() + 4);
    }
    return content;
}

QFont TBCButton::CaptionFont() const {
    return BCTextFont(CurrentState().FontEx, font());
}

void TBCButton::enterEvent(QEvent* event) {
    hover_ = true;
    update();
    QWidget::enterEvent(event);
}

void TBCButton::leaveEvent(QEvent* event) {
    hover_ = false;
    update();
    QWidget::leaveEvent(event);
}

// A button keeps its clicks: the press and the release never reach a clickable panel under it.
void TBCButton::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        update();
        event->accept();
    }
}

void TBCButton::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && pressed_) {
        event->accept();
        pressed_ = false;
        update();
        if (rect().contains(event->pos()) && OnClick) {
            OnClick(this);
        }
    }
}

void TBCButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        update();
    }
    QWidget::changeEvent(event);
}

// ---- TBCLabel ----

TBCLabel::TBCLabel(QWidget* parent) : QWidget(parent) {
    MarkAsGraphicControl(this);
    Background.Style = bbsClear;
}

void TBCLabel::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void TBCLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    PaintBCShape(painter, rect(), Background, Border, Rounding, ControlColor(this));
    PaintBCText(painter, rect().adjusted(4, 0, -4, 0), caption_, FontEx, font(),
                FromQColor(palette().color(QPalette::WindowText)));
}

// ---- TBCPanel ----

TBCPanel::TBCPanel(QWidget* parent) : QWidget(parent) {}

void TBCPanel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const TColor color =
        ControlColor(this) == clDefault ? FromQColor(palette().color(QPalette::Window)) : ControlColor(this);
    PaintBCShape(painter, rect(), Background, Border, Rounding, color);
}

// ---- TBGRAKnob ----

TBGRAKnob::TBGRAKnob(QWidget* parent) : QWidget(parent) {
    MarkAsGraphicControl(this);
    resize(30, 30);
}

void TBGRAKnob::SetValue(double value) {
    value = std::clamp(value, MinValue, MaxValue);
    if (value == value_) {
        return;
    }
    value_ = value;
    update();
    if (OnValueChanged) {
        OnValueChanged(this, value_);
    }
}

void TBGRAKnob::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height()) - 2;
    const QRectF knob((width() - side) / 2, (height() - side) / 2, side, side);
    QRadialGradient shade(knob.center(), side / 2, knob.center() - QPointF(side / 6, side / 6));
    const QColor color = ToQColor(ColorToRGB(KnobColor));
    // The light falls off along the curve's exponent: small exponents keep the knob flat.
    shade.setColorAt(0, color.lighter(160));
    shade.setColorAt(std::clamp(std::pow(0.5, CurveExponent), 0.01, 0.99), color);
    shade.setColorAt(1, color.darker(130));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.drawEllipse(knob);
    // The position mark turns from -135 to +135 degrees.
    const double range = MaxValue - MinValue;
    const double fraction = range > 0 ? (value_ - MinValue) / range : 0;
    const double angle = (-135 + 270 * fraction - 90) * M_PI / 180;
    const QPointF tip = knob.center() + QPointF(std::cos(angle), std::sin(angle)) * side * 0.38;
    painter.setPen(
        QPen(ToQColor(ColorToRGB(PositionColor)), std::max(2.0, side / 10), Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(knob.center() + (tip - knob.center()) * 0.45, tip);
}

void TBGRAKnob::mousePressEvent(QMouseEvent* event) {
    dragY_ = event->pos().y();
    dragValue_ = value_;
    QWidget::mousePressEvent(event);
}

void TBGRAKnob::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        SetValue(dragValue_ + (dragY_ - event->pos().y()) * (MaxValue - MinValue) / 100.0);
    }
    QWidget::mouseMoveEvent(event);
}

void TBGRAKnob::wheelEvent(QWheelEvent* event) {
    SetValue(value_ + (event->angleDelta().y() > 0 ? 1 : -1) * (MaxValue - MinValue) / 100.0);
    event->accept();
}
