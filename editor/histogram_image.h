// THistogramImage: the control that shows a histogram, cycles its channels and drawing styles with
// mouse clicks and opens a larger floating "Histogram" window.
#pragma once

#include "editor/histogram.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

class QLabel;

class THistogramImage : public QWidget {
    Q_OBJECT

public:
    explicit THistogramImage(QWidget* parent = nullptr);
    ~THistogramImage() override;

    THistogram& Histogram() { return histogram_; }
    // The picture names of the button for the normal and the pointed-at state.
    std::string ButtonPictureName;
    std::string ButtonPictureNameMouse;

    // Not owned; the histogram is sized to the control, the floating window refreshed and redrawn.
    void SetSource(const TBGRABitmap* picture);
    void SizeToControl();
    void UpdateHistogramWindow();
    void Redraw();

    // The channel mode (low four bits, 0 to 4) and the style mode (next four bits, 0 to 2).
    int Tag() const { return tag_; }
    // The rectangle of the button that opens the floating window.
    QRect ButtonRect() const;
    // The mouse rules, for the widget events and the tests.
    void ClickAt(Qt::MouseButton button, QPoint position);
    QWidget* HistogramWindow() const { return window_; }
    const QPixmap& Shown() const { return shown_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OpenWindow();
    void DrawButton(QPainter& painter) const;

    THistogram histogram_;
    const TBGRABitmap* source_ = nullptr;
    QPointer<QWidget> window_;
    QLabel* windowImage_ = nullptr;
    bool overButton_ = false;
    int tag_ = 0;
    QPixmap shown_;
};
