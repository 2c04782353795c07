// TTextAndWatermarkWidget: the widget of a text-and-watermark box over the image view, with its four
// resize handles; the box's logic is TTextAndWatermarkObject.
#pragma once

#include "imageview/text_watermark_object.h"
#include "imaging/image_operations.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class TImageViewWidget;

class TTextAndWatermarkWidget : public QWidget, public IImageOverlayObject {
    Q_OBJECT

public:
    // A box in the view's parent, placed from (x, y); it follows the view's moves and resizes.
    TTextAndWatermarkWidget(TImageViewWidget& view, int x, int y);
    ~TTextAndWatermarkWidget() override;

    TTextAndWatermarkObject& Box() { return *box_; }
    // Takes the box's bounds after the owner changed them.
    void SyncGeometry();

    // IImageOverlayObject: the box shows or hides with its handles.
    void SetObjectVisible(bool visible) override;

    // A press on the box, and the release after a move or a handle drag.
    std::function<void(TTextAndWatermarkWidget* sender)> OnClick;
    std::function<void(TTextAndWatermarkWidget* sender)> OnMouseUp;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TImageViewWidget& view_;
    std::unique_ptr<TTextAndWatermarkObject> box_;
    std::array<std::unique_ptr<QWidget>, 4> handles_;
};
