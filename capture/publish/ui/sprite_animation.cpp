#include "publish/ui/sprite_animation.h"

#include "look/theme_manager.h"

#include <QPainter>
#include <QTransform>

namespace {

constexpr int TurnSteps = 12;

} // namespace

TSpriteAnimation::TSpriteAnimation(const std::string& pictureName, QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    QPixmap strip;
    if (LoadThemeImage(strip, pictureName) && strip.height() > 0) {
        const int side = strip.height();
        for (int x = 0; x + side <= strip.width(); x += side)
            frames_.push_back(strip.copy(x, 0, side, side));
        if (frames_.size() == 1) {
            const QPixmap still = frames_.front();
            for (int step = 1; step < TurnSteps; ++step) {
                QPixmap turned(still.size());
                turned.fill(Qt::transparent);
                QPainter painter(&turned);
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                painter.translate(side / 2.0, side / 2.0);
                painter.rotate(360.0 * step / TurnSteps);
                painter.translate(-side / 2.0, -side / 2.0);
                painter.drawPixmap(0, 0, still);
                painter.end();
                frames_.push_back(turned);
            }
        }
        setMinimumSize(side, side);
    }
    timer_.setInterval(80);
    connect(&timer_, &QTimer::timeout, this, [this] { NextFrame(); });
    ShowFrame(0);
}

void TSpriteAnimation::SetActive(bool active) {
    if (active && !timer_.isActive()) {
        timer_.start();
    } else if (!active) {
        timer_.stop();
        ShowFrame(0);
    }
}

void TSpriteAnimation::NextFrame() {
    if (!frames_.empty())
        ShowFrame((current_ + 1) % FrameCount());
}

void TSpriteAnimation::ShowFrame(int index) {
    current_ = index;
    if (index >= 0 && index < FrameCount())
        setPixmap(frames_[static_cast<std::size_t>(index)]);
}
