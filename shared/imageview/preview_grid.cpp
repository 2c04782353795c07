#include "imageview/preview_grid.h"

#include <QFont>
#include <QPainter>
#include <QPen>
#include <QString>

namespace {

void GridLine(QPainter& canvas, int x1, int y1, int x2, int y2) {
    canvas.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    canvas.drawLine(x1, y1, x2, y2);
    canvas.setPen(QPen(Qt::white, 1, Qt::DotLine));
    canvas.drawLine(x1, y1, x2, y2);
}

// The number centred on (x, y), white on black.
void Label(QPainter& canvas, int x, int y, int number) {
    const QString text = QString::number(number);
    const QRect box = canvas.fontMetrics().boundingRect(text);
    QRect placed(0, 0, box.width() + 2, box.height());
    placed.moveCenter(QPoint(x, y));
    canvas.fillRect(placed, Qt::black);
    canvas.setPen(Qt::white);
    canvas.drawText(placed, Qt::AlignCenter, text);
}

} // namespace

void TPreviewGrid::DrawGrid(QPainter& canvas, int step, int width, int height) {
    canvas.save();
    QFont font("Arial");
    font.setPointSize(8);
    canvas.setFont(font);
    const int cx = width / 2, cy = height / 2;
    for (int i = 0;;) {
        for (const int x : {cx + step * i, cx - step * i}) {
            GridLine(canvas, x, 20, x, height - 20);
            Label(canvas, x, 10, i);
            Label(canvas, x, height - 10, i);
        }
        ++i;
        if (step <= 0 || !(cx + step * i + 20 < width && cx - step * i - 20 > 0))
            break;
    }
    for (int i = 0;;) {
        for (const int y : {cy + step * i, cy - step * i}) {
            GridLine(canvas, 20, y, width - 20, y);
            Label(canvas, 10, y, i);
            Label(canvas, width - 10, y, i);
        }
        ++i;
        if (step <= 0 || !(cy + step * i + 20 < height && cy - step * i - 20 > 0))
            break;
    }
    canvas.restore();
}
