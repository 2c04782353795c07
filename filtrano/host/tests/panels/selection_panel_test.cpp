// The selection tools in the real window: a rectangle and a polygon drawn with the mouse on the picture,
// undone and redone from the keyboard and the menu.
#include "host_window.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>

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

// Opens the selection tools' bar with a right press and picks the tool of the index (0 polygon, 1 rectangle).
void chooseTool(HostWindow& host, int index) {
    QQuickItem* button = host.item("selectionToolsButton");
    const QPoint at = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
    QTest::mousePress(host.window(), Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(host.window(), Qt::RightButton, Qt::NoModifier, at);
    HostWindow::settle(200);
    host.click(host.item(QString("toolOf_%1").arg(index)));
    HostWindow::settle(100);
}

} // namespace

TEST(SelectionPanel, RectangleAndPolygonUndoAndRedoByKeyboardAndMenu) {
    HostWindow host({HostWindow::rampPicture(), "shot.jpg"}, "beautify");
    ASSERT_NE(host.window(), nullptr);
    const int all = 64 * 48;
    ASSERT_EQ(selectedPixels(host), all) << "no selection: the whole picture";

    chooseTool(host, 1);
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
    chooseTool(host, 0);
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
