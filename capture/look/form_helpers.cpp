#include "look/form_helpers.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

namespace {

// A line or outline that follows its parent's size.
class TBorderShape : public QWidget {
public:
    TBorderShape(QWidget* parent, int side, const QColor& color)
        : QWidget(parent), side_(side), color_(color) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName("BorderShape");
        parent->installEventFilter(this);
        Place();
        raise();
        show();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::Show ||
                                          event->type() == QEvent::ChildAdded)) {
            Place();
            raise();
        }
        return false;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(color_);
        painter.setBrush(Qt::NoBrush);
        if (side_ == BorderAround) {
            painter.drawRect(0, 0, width() - 1, height() - 1);
        } else {
            painter.fillRect(rect(), color_);
        }
    }

private:
    void Place() {
        const QSize size = parentWidget()->size();
        switch (side_) {
        case BorderTop:
            setGeometry(0, 0, size.width(), 1);
            break;
        case BorderBottom:
            setGeometry(0, size.height() - 1, size.width(), 1);
            break;
        case BorderLeft:
            setGeometry(0, 0, 1, size.height());
            break;
        case BorderRight:
            setGeometry(size.width() - 1, 0, 1, size.height());
            break;
        default:
            setGeometry(0, 0, size.width(), size.height());
            break;
        }
    }

    int side_;
    QColor color_;
};

} // namespace

QWidget* AddBorderShape(QWidget* control, int side, const QColor& color) {
    return new TBorderShape(control, side, color); // owned by the control
}

void AddBorderShapes(QWidget* control, const QColor& color) {
    for (const int side : {BorderLeft, BorderRight, BorderTop, BorderBottom}) {
        AddBorderShape(control, side, color);
    }
}

QSize GetTextSize(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    return QSize(metrics.horizontalAdvance(text), metrics.height());
}
