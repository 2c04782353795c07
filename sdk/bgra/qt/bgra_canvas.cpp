#include "bgra/qt/bgra_canvas.h"

#include "bgra/qt/bgra_qimage.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>

#include <algorithm>

namespace {

QFont ToQFont(const TBGRAFont& font) {
    QFont f(QString::fromStdString(font.Name));
    f.setPixelSize(std::max(1, font.Height));
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setStyleStrategy(font.Antialiasing ? QFont::PreferAntialias : QFont::NoAntialias);
    return f;
}

} // namespace

TBGRACanvas::TBGRACanvas(TBGRABitmap& bitmap) : image_(BitmapAsQImage(bitmap)) {
    if (!image_.isNull())
        painter_.begin(&image_);
}

TBGRACanvas::~TBGRACanvas() {
    if (painter_.isActive())
        painter_.end();
}

void TBGRACanvas::UseFont(const TBGRAFont& font, TBGRAPixel color) {
    painter_.setFont(ToQFont(font));
    painter_.setRenderHint(QPainter::TextAntialiasing, font.Antialiasing);
    painter_.setPen(QColor(color.red, color.green, color.blue, color.alpha));
}

void TBGRACanvas::TextOut(int x, int y, const std::string& text, const TBGRAFont& font, TBGRAPixel color) {
    if (!painter_.isActive())
        return;
    UseFont(font, color);
    const QFontMetrics metrics(painter_.font());
    painter_.drawText(x, y + metrics.ascent(), QString::fromStdString(text));
}

void TBGRACanvas::TextRect(const TRect& rect, const std::string& text, const TBGRATextStyle& style,
                           const TBGRAFont& font, TBGRAPixel color) {
    if (!painter_.isActive())
        return;
    UseFont(font, color);
    int flags = 0;
    switch (style.Alignment) {
    case TTextAlignment::taLeftJustify:
        flags |= Qt::AlignLeft;
        break;
    case TTextAlignment::taCenter:
        flags |= Qt::AlignHCenter;
        break;
    case TTextAlignment::taRightJustify:
        flags |= Qt::AlignRight;
        break;
    }
    switch (style.Layout) {
    case TTextLayout::tlTop:
        flags |= Qt::AlignTop;
        break;
    case TTextLayout::tlCenter:
        flags |= Qt::AlignVCenter;
        break;
    case TTextLayout::tlBottom:
        flags |= Qt::AlignBottom;
        break;
    }
    if (style.Wordbreak)
        flags |= Qt::TextWordWrap;
    const QRect r(rect.Left, rect.Top, rect.Width(), rect.Height());
    painter_.save();
    painter_.setClipRect(r);
    painter_.drawText(r, flags, QString::fromStdString(text));
    painter_.restore();
}

TSize TBGRACanvas::TextSize(const std::string& text, const TBGRAFont& font) {
    const QFontMetrics metrics(ToQFont(font));
    return TSize{metrics.horizontalAdvance(QString::fromStdString(text)), metrics.height()};
}
