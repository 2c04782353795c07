// The selection tools in the real window: a rectangle and a polygon drawn with the mouse on the picture,
// undone and redone from the keyboard and the menu.
#include "host_window.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QRectF>

#include <opencv2/core.hpp>

#include <algorithm>

namespace {

// The number of selected pixels of the selection mask the image provider serves.
int selectedPixels(const HostWindow& host) {
    const QImage mask = host.served("selectionMask");
    int count = 0;
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            count += qGray(mask.pixel(x, y)) > 127 ? 1 : 0;
        }
    }
    return count;
}

// Near-white pixels of the window's frame inside the rectangle of scene coordinates: the lower, white pass
// of the selection outlines and of the picker circle on a dark picture.
int whitePixels(const QImage& frame, const QRectF& area) {
    int count = 0;
    const QRect inside = area.toRect().intersected(frame.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor colour = frame.pixelColor(x, y);
            count += colour.red() > 225 && colour.green() > 225 && colour.blue() > 225 ? 1 : 0;
        }
    }
    return count;
}

// The scene rectangle of the picture's pixels from the first to the second corner.
QRectF sceneArea(const HostWindow& host, QPoint from, QPoint to) {
    QQuickItem* view = host.activeView();
    return QRectF(view->mapToScene(host.viewPoint(from.x(), from.y())),
                  view->mapToScene(host.viewPoint(to.x(), to.y())));
}

const cv::Mat darkPicture(48, 64, CV_8UC3, cv::Scalar(60, 40, 20));

} // namespace

TEST(SelectionPanel, RectangleAndPolygonUndoAndRedoByKeyboardAndMenu) {
    HostWindow host({HostWindow::rampPicture(), "shot.jpg"}, "beautify");
    ASSERT_NE(host.window(), nullptr);
    const int all = 64 * 48;
    ASSERT_EQ(selectedPixels(host), all) << "no selection: the whole picture";

    host.chooseSelectionTool(1);
    QQuickItem* view = host.activeView();
    host.drag(view, host.viewPoint(10, 10), host.viewPoint(29, 19));
    ASSERT_TRUE(HostWindow::waitFor([&] { return selectedPixels(host) < all; }));
    const int rectangle = selectedPixels(host);
    EXPECT_NEAR(rectangle, 20 * 10, 40);

    host.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(selectedPixels(host), all) << "Ctrl+Z undoes the rectangle";
    host.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(selectedPixels(host), rectangle) << "Ctrl+Shift+Z redoes it";

    // A polygon replaces it: three clicks, closed by a double click.
    host.chooseSelectionTool(0);
    host.click(view, host.viewPoint(40, 5));
    host.click(view, host.viewPoint(60, 5));
    host.click(view, host.viewPoint(60, 40));
    host.doubleClick(view, host.viewPoint(40, 40));
    ASSERT_TRUE(HostWindow::waitFor([&] { return selectedPixels(host) != rectangle; }));
    const int polygon = selectedPixels(host);
    EXPECT_GT(polygon, 200);

    // The file menu's Undo and Redo do the same.
    host.click(host.item("fileButton"));
    HostWindow::settle(200);
    host.click(host.item("undoMenuItem"));
    EXPECT_EQ(selectedPixels(host), rectangle);
    host.click(host.item("fileButton"));
    HostWindow::settle(200);
    host.click(host.item("redoMenuItem"));
    EXPECT_EQ(selectedPixels(host), polygon);
}

// A pick of the colour picker is no corner of the polygon drawn after it.
TEST(SelectionPanel, AColourPickIsNoCornerOfTheNextPolygon) {
    HostWindow host({HostWindow::rampPicture(), "shot.jpg"}, "hueSat");
    ASSERT_NE(host.window(), nullptr);
    QQuickItem* view = host.activeView();
    host.key(Qt::Key_F2);
    host.click(view, host.viewPoint(60, 40));
    ASSERT_FALSE(host.model().colorPickerRange().isEmpty()) << "the pick was taken";

    host.chooseSelectionTool(0);
    host.click(view, host.viewPoint(10, 5));
    host.click(view, host.viewPoint(30, 5));
    host.click(view, host.viewPoint(30, 20));
    host.doubleClick(view, host.viewPoint(10, 20));
    ASSERT_TRUE(HostWindow::waitFor([&] { return selectedPixels(host) < 64 * 48; }));
    const QImage mask = host.served("selectionMask");
    int right = 0;
    int bottom = 0;
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            if (qGray(mask.pixel(x, y)) > 127) {
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
    }
    EXPECT_LE(right, 31) << "the polygon's corners only";
    EXPECT_LE(bottom, 21);
}

// Selections, the gesture and the picker circle show over the original picture left of the split view's
// divider, and the picker circle goes with the picker.
TEST(SelectionPanel, OutlinesShowLeftOfTheDividerAndThePickerCircleGoesWithThePicker) {
    HostWindow host({darkPicture, "shot.png"}, "hueSat");
    ASSERT_NE(host.window(), nullptr);
    ASSERT_EQ(host.item("viewBox")->property("currentIndex").toInt(), 0) << "the split view";
    QQuickItem* view = host.activeView();
    ASSERT_EQ(whitePixels(host.grab(), sceneArea(host, QPoint(2, 2), QPoint(26, 26))), 0);

    host.chooseSelectionTool(1);
    host.drag(view, host.viewPoint(6, 6), host.viewPoint(20, 20));
    ASSERT_TRUE(HostWindow::waitFor([&] { return selectedPixels(host) < 64 * 48; }));
    HostWindow::settle(200);
    EXPECT_GT(whitePixels(host.grab(), sceneArea(host, QPoint(4, 4), QPoint(22, 22))), 20)
        << "the outline left of the divider";
    host.key(Qt::Key_Escape);

    // The picker's circle of 2 pixels around the mouse, on the right of the divider, and gone after F1.
    host.key(Qt::Key_F2);
    ASSERT_TRUE(HostWindow::waitFor([&] { return host.item("pickerSizeBox")->isVisible(); }));
    host.typeInto(host.item("pickerSizeBox"), "2");
    host.moveMouse(view, host.viewPoint(48, 30));
    HostWindow::settle(200);
    const QRectF ring = sceneArea(host, QPoint(44, 26), QPoint(52, 34));
    EXPECT_GT(whitePixels(host.grab(), ring), 10) << "the picker's circle";
    host.key(Qt::Key_F1);
    HostWindow::settle(200);
    EXPECT_EQ(whitePixels(host.grab(), ring), 0) << "no circle once the picker is off";
}
