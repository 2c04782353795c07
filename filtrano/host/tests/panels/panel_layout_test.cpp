// Every panel at the default window size: each control can be reached inside the window and the picture
// keeps its place.
#include "host_window.h"

#include <gtest/gtest.h>

#include <QQuickItem>

namespace {

// The visible, enabled-or-not leaf controls of a panel: buttons, fields, boxes and sliders.
QList<QQuickItem*> controlsOf(QQuickItem* panel) {
    QList<QQuickItem*> controls;
    for (QQuickItem* child : panel->findChildren<QQuickItem*>()) {
        const bool control = child->inherits("QQuickAbstractButton") || child->inherits("QQuickTextField") ||
                             child->inherits("QQuickComboBox") || child->inherits("QQuickSlider") ||
                             child->inherits("QQuickSpinBox") || child->inherits("QQuickTabButton");
        // Controls of the panel's own windows (the progress window) are not in the column.
        if (control && child->window() == panel->window() && child->isVisible() && child->width() > 0 && child->height() > 0) {
            controls.append(child);
        }
    }
    return controls;
}

} // namespace

class PanelLayout : public ::testing::TestWithParam<const char*> {};

// At 1395 x 810 the filter column shows the whole panel or scrolls to each control; the picture view keeps
// its size and place whatever the panel.
TEST_P(PanelLayout, EveryControlCanBeReachedAndThePictureKeepsItsPlace) {
    HostPicture picture{HostWindow::rampPicture(), "shot.jpg", true};
    HostWindow host(picture, "beautify");
    ASSERT_NE(host.window(), nullptr);
    QQuickItem* view = host.item("workArea");
    const QRectF viewBefore = view->mapRectToScene(QRectF(0, 0, view->width(), view->height()));

    host.chooseFilter(GetParam());
    QQuickItem* panel = host.currentPanel();
    ASSERT_NE(panel, nullptr);
    host.keepShot(QString("layout-%1").arg(GetParam()));
    const QRectF viewAfter = view->mapRectToScene(QRectF(0, 0, view->width(), view->height()));
    EXPECT_EQ(viewAfter, viewBefore) << "the picture moved or shrank";

    QQuickItem* column = host.item("filterScroll");
    QQuickItem* stack = host.item("filters");
    // The column's shown part, without its scroll bar.
    const QRectF columnRect = column->mapRectToScene(QRectF(0, 0, stack->width(), column->height()));
    const QRectF windowRect(0, 0, host.window()->width(), host.window()->height());
    for (QQuickItem* control : controlsOf(panel)) {
        // A control below the fold is scrolled into view, as the user scrolls to it.
        QMetaObject::invokeMethod(column, "ensureVisible", Q_ARG(QVariant, QVariant::fromValue(control)));
        HostWindow::settle(20);
        const QRectF rect = control->mapRectToScene(QRectF(0, 0, control->width(), control->height()));
        EXPECT_TRUE(windowRect.contains(rect) && columnRect.adjusted(-1, -1, 1, 1).contains(rect))
            << GetParam() << ": " << control->metaObject()->className() << " "
            << control->objectName().toStdString() << " at " << rect.x() << "," << rect.y() << " " << rect.width()
            << "x" << rect.height() << " outside the column " << columnRect.x() << "," << columnRect.y() << " "
            << columnRect.width() << "x" << columnRect.height();
    }
    host.keepShot(QString("layout-%1-scrolled").arg(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Filters, PanelLayout,
                         ::testing::Values("maskShadowEditor", "hueSat", "colorize", "beautify", "levels"));
