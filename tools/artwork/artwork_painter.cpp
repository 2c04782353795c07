#include "artwork_painter.h"

#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace {

[[noreturn]] void Fail(const TArtworkEntry& entry, const QString& message) {
    throw TArtworkTableError(
        ("line " + QString::number(entry.Line) + " (" + entry.Name + "): " + message).toStdString());
}

QString ReadText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw TArtworkTableError(("cannot read " + path).toStdString());
    }
    return QString::fromUtf8(file.readAll());
}

// A glyph of one colour keeps its shape (alpha) and takes the colour.
void Tint(QImage& glyph, const QColor& color) {
    if (!color.isValid()) {
        return;
    }
    QPainter painter(&glyph);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(glyph.rect(), color);
}

QImage Blank(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

TArtworkPainter::TArtworkPainter(QString breezeFolder, const QString& mdiFont, const QString& mdiCss)
    : breezeFolder_(std::move(breezeFolder)) {
    const int id = QFontDatabase::addApplicationFont(mdiFont);
    if (id < 0 || QFontDatabase::applicationFontFamilies(id).isEmpty()) {
        throw TArtworkTableError(("cannot load the icon font " + mdiFont).toStdString());
    }
    mdiFamily_ = QFontDatabase::applicationFontFamilies(id).front();
    // .mdi-camera:before { content: "\F100"; }
    static const QRegularExpression rule(R"(\.mdi-([a-z0-9-]+):+before\s*\{\s*content:\s*"\\([0-9A-Fa-f]+)\")");
    QRegularExpressionMatchIterator it = rule.globalMatch(ReadText(mdiCss));
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        mdiCodes_[match.captured(1)] = match.captured(2).toUInt(nullptr, 16);
    }
    if (mdiCodes_.empty()) {
        throw TArtworkTableError(("no glyph names in " + mdiCss).toStdString());
    }
}

QImage TArtworkPainter::Paint(const TArtworkEntry& entry) const {
    QImage image = Blank(entry.Width, entry.Height);
    for (const TArtworkLayer& layer : entry.Layers) {
        PaintLayer(image, layer, entry);
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

void TArtworkPainter::PaintLayer(QImage& image, const TArtworkLayer& layer, const TArtworkEntry& entry) const {
    // Every layer is centred in the picture's largest square, scaled by its factor.
    const int side = std::max(1, int(std::nearbyint(std::min(entry.Width, entry.Height) * layer.Scale)));
    const QRectF square((entry.Width - side) / 2.0, (entry.Height - side) / 2.0, side, side);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (layer.Kind == "breeze" || layer.Kind == "mdi") {
        QImage glyph = layer.Kind == "breeze" ? Breeze(layer.Source, side, entry) : FontGlyph(layer.Source, side, entry);
        Tint(glyph, layer.Color);
        painter.drawImage(square.topLeft(), glyph);
    } else if (layer.Kind == "disc") {
        painter.setPen(Qt::NoPen);
        painter.setBrush(layer.Color);
        painter.drawEllipse(square.adjusted(0.5, 0.5, -0.5, -0.5));
    } else if (layer.Kind == "ring") {
        const double width = std::max(1.0, side / 12.0);
        painter.setPen(QPen(layer.Color, width));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(square.adjusted(width / 2, width / 2, -width / 2, -width / 2));
    } else if (layer.Kind == "frame") {
        // The backing of a button drawn over the live view: the whole picture, rounded.
        painter.setPen(Qt::NoPen);
        painter.setBrush(layer.Color);
        const double radius = std::min(entry.Width, entry.Height) / 6.0;
        painter.drawRoundedRect(QRectF(0.5, 0.5, entry.Width - 1, entry.Height - 1), radius, radius);
    } else if (layer.Kind == "text") {
        QFont font("DejaVu Sans");
        font.setBold(true);
        font.setPixelSize(std::max(6, side / 4));
        painter.setFont(font);
        painter.setPen(layer.Color);
        painter.drawText(square, Qt::AlignCenter, layer.Source);
    }
}

QImage TArtworkPainter::Breeze(const QString& path, int side, const TArtworkEntry& entry) const {
    const QString file = breezeFolder_ + "/" + path + ".svg";
    QSvgRenderer renderer(file);
    if (!renderer.isValid()) {
        Fail(entry, "no icon " + file);
    }
    QImage glyph = Blank(side, side);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, side, side));
    return glyph;
}

QImage TArtworkPainter::FontGlyph(const QString& name, int side, const TArtworkEntry& entry) const {
    const auto code = mdiCodes_.find(name);
    if (code == mdiCodes_.end()) {
        Fail(entry, "no glyph mdi-" + name);
    }
    // The font's em square is the glyph's 24-unit grid; its ascent is 448 of 512 units.
    QFont font(mdiFamily_);
    font.setPixelSize(side);
    QPainterPath path;
    const uint codePoint = code->second;
    path.addText(QPointF(0, side * 448.0 / 512.0), font, QString::fromUcs4(&codePoint, 1));
    QImage glyph = Blank(side, side);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, Qt::black);
    return glyph;
}
