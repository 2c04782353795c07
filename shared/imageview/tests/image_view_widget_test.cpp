#include "imageview/image_view_widget.h"
#include "imageview/tests/image_view_fixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>

TEST(ImageViewWidget, FollowsTheViewsLayoutAndPaintsItsScreen) {
    QWidget parent;
    parent.resize(800, 700);
    TImageViewWidget widget(&parent);
    parent.show();
    const TBGRABitmap picture = Gradient(400, 300);
    widget.View().SetBitmap(&picture);
    EXPECT_EQ(widget.geometry(), QRect(0, 50, 800, 600));

    const QImage shown = widget.grab().toImage();
    const TBGRAPixel expected = widget.View().VirtualScreen().GetPixel(300, 200);
    EXPECT_EQ(shown.pixel(300, 200), QColor(expected.red, expected.green, expected.blue).rgb());

    // A geometry set from outside reaches the view, which lays itself out in its parent again.
    int resizes = 0;
    widget.View().OnImageResize = [&](TVyxBGRAImageManipulation&, TPrecisionRatio) { ++resizes; };
    widget.setGeometry(10, 20, 400, 300);
    EXPECT_GT(resizes, 0);
    EXPECT_EQ(widget.geometry(), QRect(0, 50, 800, 600));
    EXPECT_EQ(widget.View().Width(), 800);
    EXPECT_EQ(widget.View().VirtualScreen().Width(), 800);
    EXPECT_EQ(widget.View().ResampledBitmap.Width(), 800);
}

TEST(ImageViewWidget, HidingItsObjectsHidesTheControlsOverThePictureUntilShownAgain) {
    QWidget parent;
    parent.resize(400, 300);
    TImageViewWidget widget(&parent);
    QWidget text(&widget);
    QWidget watermark(&widget);
    QWidget closed(&widget);
    closed.hide();
    parent.show();

    widget.View().ShowObjects(false);
    EXPECT_FALSE(widget.View().ObjectsShown());
    EXPECT_TRUE(text.isHidden());
    EXPECT_TRUE(watermark.isHidden());
    widget.View().ShowObjects(false); // unchanged: nothing more happens
    {
        QWidget added(&widget); // gone before the objects come back
        widget.View().ShowObjects(true);
    }
    EXPECT_FALSE(text.isHidden());
    EXPECT_FALSE(watermark.isHidden());
    EXPECT_TRUE(closed.isHidden()) << "a control hidden before stays hidden";
}

namespace {

void Send(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

} // namespace

TEST(ImageViewWidget, HandsTheMouseToTheView) {
    TImageViewWidget widget;
    widget.resize(320, 240);
    widget.show();
    TVyxBGRAImageManipulation& view = widget.View();
    const TBGRABitmap picture = Gradient(300, 200);
    view.SetBitmap(&picture);
    view.SetCropSelection(true);
    Send(widget, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
    Send(widget, QEvent::MouseMove, QPoint(100, 80), Qt::NoButton, Qt::LeftButton);
    Send(widget, QEvent::MouseButtonRelease, QPoint(100, 80), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(view.CropArea(), (TRect{10, 10, 100, 70}));
    Send(widget, QEvent::MouseMove, QPoint(50, 40), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(widget.cursor().shape(), Qt::SizeAllCursor);
}
