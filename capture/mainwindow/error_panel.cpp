#include "mainwindow/error_panel.h"

#include "mainwindow/theme_colors.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <chrono>
#include <cmath>

namespace {

constexpr int PanelHeight = 32;
constexpr std::int64_t ShowTime = 3000;  // ms fully shown
constexpr std::int64_t SlideTime = 1000; // ms sliding away

std::int64_t SteadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Black on light colours, white on dark ones.
QColor ContrastingColor(const QColor& color) {
    const double luminance = 0.299 * color.red() + 0.587 * color.green() + 0.114 * color.blue();
    return luminance > 140 ? QColor(Qt::black) : QColor(Qt::white);
}

QColor MixWithWhite(const QColor& color) {
    return QColor((color.red() + 255) / 2, (color.green() + 255) / 2, (color.blue() + 255) / 2);
}

} // namespace

int ErrorPanelTop(std::int64_t elapsed, int height, bool& finished) {
    finished = false;
    if (elapsed < ShowTime) {
        return 0;
    }
    if (elapsed < ShowTime + SlideTime) {
        return -static_cast<int>(std::nearbyint(double(height) * double(elapsed - ShowTime) / double(SlideTime)));
    }
    finished = true;
    return -height;
}

TErrorPanel::TErrorPanel(QWidget* parent, QWidget* widthSource)
    : QWidget(parent), TickCount(SteadyMilliseconds), widthSource_(widthSource), label_(new QLabel(this)),
      bottomLine_(new QWidget(this)), timer_(std::make_unique<QTimer>()) {
    setObjectName("pnlErrorMessage");
    label_->setObjectName("lblErrorMessage");
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    label_->installEventFilter(this);
    bottomLine_->setObjectName("pnlErrorMessageBottomLine");
    bottomLine_->setAutoFillBackground(true);
    timer_->setInterval(AnimationInterval);
    connect(timer_.get(), &QTimer::timeout, this, &TErrorPanel::AnimateErrorPanel);
    panelColor_ = ThemeQColor("ERROR_PANEL_ERROR_COLOR", 0x440EE3);
    resize(widthSource ? widthSource->width() : 400, PanelHeight);
    HideAbove();
}

TErrorPanel::~TErrorPanel() = default;

void TErrorPanel::HideAbove() {
    move(widthSource_ ? widthSource_->x() : 0, -height());
}

void TErrorPanel::FollowWidthSource() {
    if (widthSource_) {
        setGeometry(widthSource_->x(), y(), widthSource_->width(), height());
    }
    label_->setGeometry(0, 0, width(), height() - 1);
    bottomLine_->setGeometry(0, height() - 1, width(), 1);
}

void TErrorPanel::ShowErrorPanel(const QString& text, int kind) {
    FollowWidthSource();
    HideAbove();
    timer_->stop();
    QColor font = ThemeQColor("ERROR_PANEL_FONT_COLOR", 0x000000);
    switch (kind) {
    case KindNone:
        return;
    case KindError:
        panelColor_ = ThemeQColor("ERROR_PANEL_ERROR_COLOR", 0x440EE3);
        break;
    case KindWarning:
        panelColor_ = ThemeQColor("ERROR_PANEL_WARNING_COLOR", 0x0082E1);
        break;
    case KindYellowError:
        panelColor_ = ThemeQColor("ERROR_PANEL_ERROR_YELLOW_COLOR", 0x6AF8FB);
        font = ContrastingColor(panelColor_);
        break;
    default:
        break;
    }
    QPalette labelPalette = label_->palette();
    labelPalette.setColor(QPalette::WindowText, font);
    label_->setPalette(labelPalette);
    QPalette linePalette = bottomLine_->palette();
    linePalette.setColor(QPalette::Window, MixWithWhite(panelColor_));
    bottomLine_->setPalette(linePalette);
    label_->setText(text);
    raise();
    show();
    update();
    shownTick_ = TickCount();
    timer_->start();
}

void TErrorPanel::AnimateErrorPanel() {
    bool finished = false;
    const int top = ErrorPanelTop(TickCount() - shownTick_, height(), finished);
    move(x(), top);
    if (finished) {
        timer_->stop();
    }
}

void TErrorPanel::lblErrorMessageMouseEnter() {
    timer_->stop();
    shownTick_ = TickCount();
    move(x(), 0);
}

void TErrorPanel::lblErrorMessageMouseLeave() {
    shownTick_ = TickCount();
    timer_->start();
}

void TErrorPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), panelColor_);
}

bool TErrorPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == label_) {
        if (event->type() == QEvent::Enter) {
            lblErrorMessageMouseEnter();
        } else if (event->type() == QEvent::Leave) {
            lblErrorMessageMouseLeave();
        }
    }
    return QWidget::eventFilter(watched, event);
}
