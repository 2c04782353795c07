// TImageViewWidget: the widget that shows an image view's composed screen and hands it the mouse.
#pragma once

#include "imageview/image_view.h"

#include <QCursor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QPainter;

class TImageViewWidget : public QWidget, public IImageViewHost {
    Q_OBJECT

public:
    explicit TImageViewWidget(QWidget* parent = nullptr);
    ~TImageViewWidget() override;

    TVyxBGRAImageManipulation& View() { return *view_; }
    // Paints over the composed screen after the view's OnPaint (the capture program's preview grid).
    std::function<void(QPainter& painter)> OnCanvasPaint;

    // The widget's cursor for a cursor code of the view.
    static Qt::CursorShape CursorShape(TCursor cursor);
    // A cursor of the program's own under a code of its own (a positive number), such as the colour picker.
    void SetCustomCursor(TCursor cursor, const QCursor& shape);

    // IImageViewHost.
    void BoundsChanged(int left, int top, int width, int height) override;
    bool GetParentSize(int& width, int& height) const override;
    void CursorChanged(TCursor cursor) override;
    void VisibleChanged(bool visible) override;
    void Invalidate() override;
    void Repaint() override;
    void ObjectsShownChanged(bool shown) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void TakeGeometry();

    std::unique_ptr<TVyxBGRAImageManipulation> view_;
    bool placing_ = false;
    bool painting_ = false;
    std::map<TCursor, QCursor> customCursors_;
    // The child controls the view hid, shown again when the view shows its objects.
    std::vector<QPointer<QWidget>> hiddenObjects_;
};
