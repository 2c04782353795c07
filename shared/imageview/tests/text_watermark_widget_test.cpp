#include "imageview/image_view_widget.h"
#include "imageview/tests/image_view_fixture.h"
#include "imageview/text_watermark_widget.h"

#include <gtest/gtest.h>

TEST(TextAndWatermarkWidget, FollowsTheViewAndShowsWithItsHandles) {
    QWidget parent;
    parent.resize(800, 600);
    TImageViewWidget view(&parent);
    parent.show();
    const TBGRABitmap picture = Gradient(1000, 750);
    view.View().SetBitmap(&picture);
    TTextAndWatermarkWidget box(view, 0, 0);
    box.show();
    EXPECT_EQ(box.geometry(), QRect(100, 100, 240, 240));
    const QList<QWidget*> handles = parent.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(handles.size(), 6); // the view, the box and four handles
    box.SetObjectVisible(false);
    for (QWidget* child : handles) {
        if (child != &view) {
            EXPECT_FALSE(child->isVisible());
        }
    }

    // The parent halves; the view is laid out again and the box keeps its place on it.
    parent.resize(400, 300);
    view.View().AdjustBoundsToImage();
    EXPECT_EQ(box.geometry(), QRect(50, 50, 120, 120));
}
