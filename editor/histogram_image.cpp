#include "editor/histogram_image.h"

#include "bgra/qt/bgra_qimage.h"
#include "look/theme_manager.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

// The floating window: it tells the control when it is resized.
class THistogramWindow : public QWidget {
public:
    explicit THistogramWindow(THistogramImage& owner)
        : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint), owner_(owner) {
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle("Histogram");
        setGeometry(50, 50, 500, 400);
        setMinimumSize(300, 150);
    }

protected:
    void resizeEvent(QResizeEvent*) override { owner_.UpdateHistogramWindow(); }

private:
    THistogramImage& owner_;
};

} // namespace

THistogramImage::THistogramImage(QWidget* parent) : QWidget(parent) {
    setObjectName("HistogramImage");
    setMouseTracking(true);
}

THistogramImage::~THistogramImage() {
    if (window_)
        delete window_.data();
}

void THistogramImage::SetSource(const TBGRABitmap* picture) {
    source_ = picture;
    histogram_.SetSource(picture);
    SizeToControl();
    Redraw();
}

void THistogramImage::SizeToControl() {
    histogram_.SetOutputSize(width(), height());
    UpdateHistogramWindow();
}

void THistogramImage::UpdateHistogramWindow() {
    if (!window_ || !windowImage_)
        return;
    const int width = histogram_.OutputWidth(), height = histogram_.OutputHeight();
    windowImage_->clear();
    histogram_.SetOutputSize(windowImage_->width(), windowImage_->height());
    windowImage_->setPixmap(QPixmap::fromImage(BitmapToQImage(histogram_.GetPicture())));
    histogram_.SetOutputSize(width, height);
}

QRect THistogramImage::ButtonRect() const {
    return QRect(QPoint(width() / 2 - 15, height() - 20), QPoint(width() / 2 + 15, height()));
}

void THistogramImage::DrawButton(QPainter& painter) const {
    const QRect box = ButtonRect();
    QPixmap picture;
    const std::string& name = overButton_ ? ButtonPictureNameMouse : ButtonPictureName;
    if (!name.empty() && LoadThemeImage(picture, name)) {
        painter.drawPixmap(box, picture);
        return;
    }
    painter.fillRect(box, QColor(30, 30, 30));
    painter.setPen(Qt::black);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    const QColor outline = overButton_ ? QColor(150, 220, 150) : QColor(200, 200, 200);
    painter.setPen(outline);
    painter.drawRect(box.left() + 4, box.top() + 4, 10, 8);
    painter.drawRect(box.left() + 16, box.top() + 6, 10, 8);
    painter.setPen(overButton_ ? QColor(0, 220, 0) : Qt::white);
    painter.drawLine(box.left() + 9, box.bottom() - 3, box.right() - 6, box.bottom() - 3);
    painter.drawLine(box.right() - 9, box.bottom() - 6, box.right() - 6, box.bottom() - 3);
}

void THistogramImage::Redraw() {
    histogram_.SetOutputSize(std::max(width(), 1), std::max(height(), 1));
    QImage image = BitmapToQImage(histogram_.GetPicture());
    QPainter painter(&image);
    DrawButton(painter);
    painter.end();
    shown_ = QPixmap::fromImage(image);
    update();
}

void THistogramImage::OpenWindow() {
    if (window_) {
        window_->activateWindow();
        window_->raise();
        return;
    }
    auto* window = new THistogramWindow(*this);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    windowImage_ = new QLabel(window);
    windowImage_->setMinimumSize(1, 1);
    layout->addWidget(windowImage_);
    connect(window, &QObject::destroyed, this, [this] { windowImage_ = nullptr; });
    window_ = window;
    window->show();
    UpdateHistogramWindow();
}

void THistogramImage::ClickAt(Qt::MouseButton button, QPoint position) {
    int channelMode = tag_ & 15;
    int styleMode = (tag_ >> 4) & 15;
    if (button == Qt::LeftButton && ButtonRect().contains(position)) {
        OpenWindow();
        return;
    }
    if (button == Qt::LeftButton) {
        switch (channelMode) {
        case 0:
            histogram_.ExcludeOptions({hoRed, hoGreen, hoBlue});
            histogram_.IncludeOptions({hoLuminance});
            break;
        case 1:
            histogram_.ExcludeOptions({hoLuminance});
            histogram_.IncludeOptions({hoRed});
            break;
        case 2:
            histogram_.ExcludeOptions({hoRed});
            histogram_.IncludeOptions({hoGreen});
            break;
        case 3:
            histogram_.ExcludeOptions({hoGreen});
            histogram_.IncludeOptions({hoBlue});
            break;
        default:
            histogram_.IncludeOptions({hoRed, hoGreen});
            break;
        }
        channelMode = (channelMode + 1) % 5;
    } else if (button == Qt::RightButton) {
        switch (styleMode) {
        case 0:
            histogram_.ExcludeOptions({hoBars, hoShadedBars, hoLines});
            break;
        case 1:
            histogram_.IncludeOptions({hoLines});
            break;
        default:
            histogram_.IncludeOptions({hoBars, hoShadedBars});
            break;
        }
        styleMode = (styleMode + 1) % 3;
    } else {
        return;
    }
    tag_ = channelMode | (styleMode << 4);
    Redraw();
    UpdateHistogramWindow();
}

void THistogramImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, shown_);
}

void THistogramImage::mousePressEvent(QMouseEvent* event) {
    ClickAt(event->button(), event->pos());
}

void THistogramImage::mouseMoveEvent(QMouseEvent* event) {
    const bool over = ButtonRect().contains(event->pos());
    if (over != overButton_) {
        overButton_ = over;
        Redraw();
    }
}

void THistogramImage::leaveEvent(QEvent*) {
    overButton_ = false;
    Redraw();
}

void THistogramImage::resizeEvent(QResizeEvent*) {
    Redraw();
}
