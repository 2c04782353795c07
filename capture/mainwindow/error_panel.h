// The main window's error panel: a line that slides down over the picture, stays 3 s and slides away in 1 s.
#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QTimer;

// The panel's top edge E ms after its text was shown: fully shown below 3000 ms, sliding up until
// 4000 ms, then hidden above (Finished).
int ErrorPanelTop(std::int64_t elapsed, int height, bool& finished);

class TErrorPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int KindNone = 0;
    static constexpr int KindError = 16;
    static constexpr int KindWarning = 48;
    static constexpr int KindYellowError = 80;
    static constexpr int AnimationInterval = 50; // ms

    // Over Parent; as wide as WidthSource.
    TErrorPanel(QWidget* parent, QWidget* widthSource);
    ~TErrorPanel() override;

    // Kind 0 hides the panel and shows nothing.
    void ShowErrorPanel(const QString& text, int kind);
    // The animation timer's handler; tests call it to tick.
    void AnimateErrorPanel();
    // The panel's width and place follow the width source.
    void FollowWidthSource();

    void lblErrorMessageMouseEnter();
    void lblErrorMessageMouseLeave();

    QLabel* lblErrorMessage() const { return label_; }
    QWidget* pnlErrorMessageBottomLine() const { return bottomLine_; }
    QTimer& tmrErrorMessage() const { return *timer_; }
    QColor PanelColor() const { return panelColor_; }
    // A seam for the tests: milliseconds of a steady clock.
    std::function<std::int64_t()> TickCount;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void HideAbove();

    QWidget* widthSource_;
    QLabel* label_;
    QWidget* bottomLine_;
    std::unique_ptr<QTimer> timer_;
    QColor panelColor_;
    std::int64_t shownTick_ = 0;
};
