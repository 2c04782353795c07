// A picture that plays the square frames of a strip from the program's pictures while it is active;
// a strip of one frame turns that frame.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QTimer>

#include <string>
#include <vector>

class TSpriteAnimation : public QLabel {
    Q_OBJECT

public:
    TSpriteAnimation(const std::string& pictureName, QWidget* parent);

    void SetActive(bool active);
    bool Active() const { return timer_.isActive(); }
    int FrameCount() const { return static_cast<int>(frames_.size()); }
    int CurrentFrame() const { return current_; }
    // The timer's tick: the next frame.
    void NextFrame();

private:
    void ShowFrame(int index);

    std::vector<QPixmap> frames_;
    int current_ = 0;
    QTimer timer_;
};
