#include "look/custom_drawn_extra2.h"

#include "bgra/gamma.h"
#include "look/custom_drawn_track_bars.h"

#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QColor Q(TColor color) {
    return ToQColor(ColorToRGB(color));
}

TColor ParamColor(const TNameValueList& params, const std::string& name, TColor defaultColor) {
    return static_cast<TColor>(params.IntValue(name, static_cast<std::int32_t>(defaultColor)));
}

QImage TransparentPicture(int width, int height) {
    QImage picture(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    return picture;
}

// A vertical gradient from Top to Bottom mixed in linear light, its position eased by a sine.
QLinearGradient EditGradient(int height, TColor top, TColor bottom) {
    QLinearGradient gradient(0, 0, 0, std::max(1, height));
    const TColor a = ColorToRGB(top);
    const TColor b = ColorToRGB(bottom);
    constexpr int Stops = 16;
    for (int i = 0; i <= Stops; ++i) {
        const double t = static_cast<double>(i) / Stops;
        const double s = (1.0 - std::cos(t * M_PI)) / 2.0;
        auto mix = [s](uint8_t from, uint8_t to) {
            const double e = GammaExpansion(from) + (GammaExpansion(to) - GammaExpansion(from)) * s;
            return GammaCompression(static_cast<uint16_t>(std::nearbyint(e)));
        };
        gradient.setColorAt(t, QColor(mix(Red(a), Red(b)), mix(Green(a), Green(b)), mix(Blue(a), Blue(b))));
    }
    return gradient;
}

// The edit box's rounded rectangle, its corners read from Params, drawn antialiased in Pen and Brush.
void DrawEditShape(QPainter& canvas, TPoint position, TSize size, const TNameValueList& params,
                   const QPen& pen, const QBrush& brush) {
    const int roundX = std::max(1, params.IntValue("editbox.frame.roundx", 7));
    const int roundY = std::max(1, params.IntValue("editbox.frame.roundy", 7));
    QImage picture = TransparentPicture(size.cx, size.cy);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(pen);
        p.setBrush(brush);
        p.drawRoundedRect(QRectF(0.5, 0.5, size.cx - 1, size.cy - 1), roundX, roundY);
    }
    canvas.drawImage(position.x, position.y, picture);
}

// The ring pixels of the radio-button circle, and the inner ring shown when it is on.
struct TPixelRun {
    int x0, x1, y0, y1;
};
constexpr TPixelRun OuterRing[] = {
    {4, 7, 0, 0},   {2, 3, 1, 1}, {8, 9, 1, 1},   {1, 1, 2, 3},   {10, 10, 2, 3}, {0, 0, 4, 7},
    {11, 11, 4, 7}, {1, 1, 8, 9}, {10, 10, 8, 9}, {2, 3, 10, 10}, {8, 9, 10, 10}, {4, 7, 11, 11},
};
constexpr TPixelRun InnerRing[] = {
    {4, 7, 1, 1},   {2, 3, 2, 2}, {8, 9, 2, 2}, {2, 2, 3, 3}, {9, 9, 3, 3}, {1, 1, 4, 7},
    {10, 10, 4, 7}, {2, 2, 8, 8}, {9, 9, 8, 8}, {2, 3, 9, 9}, {8, 9, 9, 9}, {4, 7, 10, 10},
};

void SetPixels(QPainter& canvas, TPoint position, const TPixelRun* runs, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const TPixelRun& run = runs[i];
        for (int y = run.y0; y <= run.y1; ++y) {
            for (int x = run.x0; x <= run.x1; ++x) {
                canvas.drawPoint(position.x + x, position.y + y);
            }
        }
    }
}

// The text offset that centres a caption on the check-box square, never above the control's top.
int CaptionTop(const QFont& font, int square) {
    const int textHeight = QFontMetrics(font).height();
    return textHeight < square ? std::max(0, (square - textHeight) / 2 - 1) : 0;
}

// The caption right of a check-box square or radio-button circle Indicator pixels high.
void DrawCaption(QPainter& canvas, TPoint position, int indicator, const TCDControlStateEx& stateEx) {
    canvas.setFont(stateEx.Font);
    canvas.setPen(Q(stateEx.FontColor));
    canvas.setBrush(Qt::NoBrush);
    const QFontMetrics metrics(stateEx.Font);
    canvas.drawText(QPoint(position.x + indicator + 5,
                           position.y + CaptionTop(stateEx.Font, indicator) + metrics.ascent()),
                    QString::fromStdString(stateEx.ExtraParams.Value("text")));
}

} // namespace

int TCDDrawerExtra2::GetMeasures(int measureId) {
    if (measureId == TCDTRACKBAR_LEFT_SPACING || measureId == TCDTRACKBAR_RIGHT_SPACING) {
        return 0;
    }
    return TCDDrawerCommon::GetMeasures(measureId);
}

void TCDDrawerExtra2::DrawFocusMark(QPainter& canvas, const QRect& rect) {
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.setBrush(Qt::NoBrush);
    const QRect outline(rect.left(), rect.top(), rect.width() - 1, rect.height() - 1);
    canvas.setPen(QPen(QColor(0xF1, 0xEF, 0xE2), 1, Qt::SolidLine));
    canvas.drawRect(outline);
    canvas.setPen(QPen(QColor(0x71, 0x6F, 0x64), 1, Qt::DotLine));
    canvas.drawRect(outline);
    canvas.restore();
}

void TCDDrawerExtra2::DrawArrowButton(QPainter& canvas, TPoint position, TCDControlState state,
                                      const TCDControlStateEx& stateEx) {
    const TNameValueList& params = stateEx.ExtraParams;
    const int size = params.IntValue("arrow.size", 18);
    if (size <= 0) {
        return;
    }
    const TColor fill = ParamColor(params, "arrow.color", ParamColor(params, "bar.color", 0));
    const QString glyph = (state & (csfLeftArrow | csfUpArrow)) ? QStringLiteral("-") : QStringLiteral("+");
    const bool pressed = (state & csfSunken) != 0;
    const int shift = pressed ? 1 : 0;
    const int side = size - shift;

    QColor fillColor = Q(fill);
    fillColor.setAlpha(pressed ? std::clamp(params.IntValue("arrow.color.alpha", 125), 0, 255) : 255);
    const QColor border = Q(ParamColor(params, "button.border.color", fill));
    const int roundX = params.IntValue("button.roundx", 5);
    const int roundY = params.IntValue("button.roundy", 5);

    QImage picture = TransparentPicture(size, size);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(border, 1));
        p.setBrush(fillColor);
        p.drawRoundedRect(QRectF(shift + 0.5, shift + 0.5, side - 1, side - 1), roundX, roundY);

        QFont font;
        font.setPixelSize(size + 2);
        p.setFont(font);
        p.setPen(Q(ParamColor(params, "arrow.pen.color", stateEx.FontColor)));
        const int top = (glyph == "+" ? -2 : -3) + shift;
        const int height = QFontMetrics(font).height();
        p.drawText(QRect(shift, top, size, height), Qt::AlignHCenter | Qt::AlignTop, glyph);
    }
    canvas.drawImage(position.x, position.y, picture);
}

void TCDDrawerExtra2::DrawEditBackground(QPainter& canvas, TPoint position, TSize size,
                                         TCDControlState /*state*/, const TCDEditStateEx& stateEx) {
    canvas.fillRect(position.x, position.y, size.cx, size.cy, Q(stateEx.ParentRGBColor));
    const TNameValueList& params = stateEx.ExtraParams;
    DrawEditShape(canvas, position, size, params, Qt::NoPen,
                  EditGradient(size.cy, ParamColor(params, "editbox.gradient1", 0xF1F1F1),
                               ParamColor(params, "editbox.gradient2", 0xC4C0C0)));
}

void TCDDrawerExtra2::DrawEditFrame(QPainter& canvas, TPoint position, TSize size, TCDControlState /*state*/,
                                    const TCDEditStateEx& stateEx) {
    const TNameValueList& params = stateEx.ExtraParams;
    DrawEditShape(canvas, position, size, params,
                  QPen(Q(ParamColor(params, "editbox.frame.color", stateEx.FontColor)), 1), Qt::NoBrush);
}

void TCDDrawerExtra2::DrawCheckBox(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                                   const TCDControlStateEx& stateEx) {
    canvas.fillRect(position.x, position.y, size.cx, size.cy, Q(stateEx.ParentRGBColor));
    const int square = GetMeasures(TCDCHECKBOX_SQUARE_HEIGHT);
    // The square on the dark panels: the parent's colour framed, and ticked, in the font colour (the
    // theme's inactive colour while disabled).
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.setPen(Q(stateEx.FontColor));
    canvas.setBrush(Qt::NoBrush);
    canvas.drawRect(QRect(position.x, position.y, square - 2, square - 2));
    canvas.restore();
    if (state & (csfOn | csfPartiallyOn)) {
        const int x = ScaledSize(3);
        DrawTickmarkIn(canvas,
                       TPoint{position.x + x,
                              position.y + x + size.cy / 2 - GetMeasures(TCDCHECKBOX_SQUARE_HALF_HEIGHT)},
                       Q(stateEx.FontColor));
    }
    if (state & csfHasFocus) {
        DrawFocusMark(canvas, QRect(position.x + square + 4, position.y, size.cx - square - 4, size.cy));
    }
    DrawCaption(canvas, position, square, stateEx);
}

void TCDDrawerExtra2::DrawRadioButtonCircle(QPainter& canvas, TPoint position, TSize /*size*/,
                                            TCDControlState state, const TCDControlStateEx& stateEx) {
    QColor color;
    if (!(state & csfEnabled)) {
        color = QColor(0x30, 0x30, 0x30);
    } else if (state & csfOn) {
        color = (state & csfMouseOver) ? QColor(0x63, 0x77, 0x63) : QColor(0x55, 0x66, 0x55);
    } else {
        color = (state & csfMouseOver) ? QColor(0xFF, 0xEE, 0xEE) : QColor(0xEE, 0xDD, 0xDD);
    }
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.setPen(color);
    SetPixels(canvas, position, OuterRing, std::size(OuterRing));
    if (state & csfOn) {
        SetPixels(canvas, position, InnerRing, std::size(InnerRing));
    }
    canvas.restore();
    if (state & csfOn) {
        // In the middle of the circle and in the font colour, so that a chosen button shows on the dark
        // panels.
        DrawTickmarkIn(canvas, TPoint{position.x + 2, position.y + 2}, Q(stateEx.FontColor));
    }
}

void TCDDrawerExtra2::DrawRadioButton(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                                      const TCDControlStateEx& stateEx) {
    canvas.fillRect(position.x, position.y, size.cx, size.cy, Q(stateEx.ParentRGBColor));
    const int circle = GetMeasures(TCDRADIOBUTTON_CIRCLE_HEIGHT);
    DrawRadioButtonCircle(canvas, position, size, state, stateEx);
    if (state & csfHasFocus) {
        DrawFocusMark(canvas, QRect(position.x + circle + 3, position.y, size.cx - circle - 3, size.cy));
    }
    DrawCaption(canvas, position, circle, stateEx);
}

void TCDDrawerExtra2::DrawTrackBar(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                                   const TCDPositionedCStateEx& positionedStateEx) {
    const auto& stateEx = static_cast<const TCDTrackBarStateEx&>(positionedStateEx);
    const bool horizontal = (state & csfHorizontal) != 0;

    // 1. The edit box keeps to its end of the bar.
    if (stateEx.EditBoxVisible) {
        if (auto* trackBar = dynamic_cast<TCDTrackBar*>(CurrentControl())) {
            QWidget* box = trackBar->EditBox();
            const bool atEnd = stateEx.EditBoxAlign == 1;
            if (horizontal) {
                box->move(atEnd ? size.cx - box->width() : 0, box->y());
            } else {
                box->move(box->x(), atEnd ? size.cy - box->height() : 0);
            }
        }
    }

    // 2. Geometry along the axis.
    const int slider = stateEx.SliderSize;
    const int half = slider / 2;
    const int editBox = horizontal ? stateEx.EditBoxWidth : stateEx.EditBoxHeight;
    int length = (horizontal ? size.cx : size.cy) - editBox - slider;
    const int start = stateEx.EditBoxVisible && stateEx.EditBoxAlign == 0 ? editBox : 0;
    const int centre = (horizontal ? size.cy : size.cx) / 2;

    // 3. Background.
    canvas.fillRect(position.x, position.y, size.cx, size.cy, Q(stateEx.ParentRGBColor));

    // 4. Arrows.
    const int arrow = stateEx.ArrowsVisible ? stateEx.ArrowSize : 0;
    if (stateEx.ArrowsVisible) {
        length -= 2 * arrow;
        const TCDControlState decrease = csfLeftArrow | (state & csfLeftArrow ? csfSunken : 0);
        const TCDControlState increase = csfRightArrow | (state & csfRightArrow ? csfSunken : 0);
        if (horizontal) {
            const int y = position.y + (size.cy - arrow) / 2;
            DrawArrowButton(canvas, TPoint{position.x + start, y}, decrease, stateEx);
            DrawArrowButton(canvas, TPoint{position.x + size.cx + start - editBox - arrow, y}, increase,
                            stateEx);
        } else {
            const int x = position.x + (size.cx - arrow) / 2;
            DrawArrowButton(canvas, TPoint{x, position.y + start}, increase, stateEx);
            DrawArrowButton(canvas, TPoint{x, position.y + size.cy + start - editBox - arrow}, decrease,
                            stateEx);
        }
    }

    // 5. The bar.
    const int a = arrow + start + half;
    const int b = a + length;
    const QColor barColor = Q(stateEx.BarColor);
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.setPen(Q(ParamColor(stateEx.ExtraParams, "line.color", stateEx.BarColor)));
    canvas.setBrush(barColor);
    if (stateEx.BarSize / 2 < 3) {
        if (horizontal) {
            canvas.drawLine(position.x + a, position.y + centre, position.x + b, position.y + centre);
        } else {
            canvas.drawLine(position.x + centre, position.y + a, position.x + centre, position.y + b);
        }
    } else {
        const int from = centre - stateEx.BarSize / 2;
        const int to = centre + stateEx.BarSize / 2;
        const QRect bar = horizontal ? QRect(position.x + a, position.y + from, b - a - 1, to - from - 1)
                                     : QRect(position.x + from, position.y + a, to - from - 1, b - a - 1);
        canvas.drawRoundedRect(bar, 5, 5);
    }
    canvas.restore();

    // 6. The slider.
    const int positions = stateEx.PosCount;
    const double k = positions <= 1 ? 1.0 : static_cast<double>(positions) / (positions - 1);
    int offset =
        positions > 0
            ? static_cast<int>(stateEx.PosRelativeToMin * k * (static_cast<double>(length) / positions))
            : 0;
    if (!horizontal) {
        offset = length - offset;
    }
    offset += arrow + start;
    if (slider <= 0) {
        return;
    }
    QImage sliderPicture = TransparentPicture(slider, slider);
    {
        QPainter p(&sliderPicture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Q(stateEx.SliderColor));
        const double radius = half - 2;
        if (radius > 0) {
            p.drawEllipse(QPointF(half + 0.5, half + 0.5), radius, radius);
        }
        if (state & csfHasFocus) {
            QImage focus = TransparentPicture(slider, slider);
            {
                QPainter f(&focus);
                DrawFocusMark(f, QRect(1, 1, slider - 1, slider - 1));
            }
            p.drawImage(0, 0, focus);
        }
    }
    QImage picture = TransparentPicture(size.cx, size.cy);
    {
        QPainter p(&picture);
        p.drawImage(horizontal ? QPoint(offset, centre - half) : QPoint(centre - half, offset),
                    sliderPicture);
    }
    // 7.
    canvas.drawImage(position.x, position.y, picture);
}

void TCDDrawerExtra2::DrawSpinEditBackground(QPainter& canvas, TPoint position, TSize size,
                                             TCDControlState /*state*/, const TCDSpinStateEx& stateEx) {
    canvas.fillRect(position.x, position.y, size.cx, size.cy, Q(stateEx.ParentRGBColor));
}

void TCDDrawerExtra2::DrawSpinEditArrow(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                                        const TCDSpinStateEx& stateEx) {
    const int arrow = stateEx.ExtraParams.IntValue("arrow.size", 18);
    DrawArrowButton(canvas, TPoint{position.x, position.y + (size.cy - arrow) / 2}, state, stateEx);
}
