// The hue and saturation panel and the colorize panel in the real window: the sliders' fields and the hex
// colour, applied with the panel's own Apply, read back through the image provider.
#include "host_window.h"

#include <gtest/gtest.h>

#include <QQuickItem>

#include <cmath>

namespace {

// The angle from a to b in degrees, in -180..180.
int hueDistance(int a, int b) {
    int d = (b - a) % 360;
    if (d > 180) {
        d -= 360;
    }
    if (d < -180) {
        d += 360;
    }
    return d;
}

} // namespace

TEST(HueSatPanel, HueTurnsAndSaturationGoesToGrey) {
    HostWindow host({HostWindow::rampPicture(), "shot.jpg"}, "hueSat");
    ASSERT_NE(host.window(), nullptr);
    const QColor before = host.served("original").pixelColor(10, 10);
    ASSERT_GT(before.hsvSaturation(), 150);
    const QImage loaded = host.served("original").copy();

    host.typeInto(host.item("field", host.item("hueSlider")), "90");
    host.click(host.item("applyButton", host.currentPanel()));
    ASSERT_TRUE(HostWindow::waitFor([&] { return host.filteredAt(10, 10) != before; }));
    EXPECT_NEAR(hueDistance(before.hsvHue(), host.filteredAt(10, 10).hsvHue()), 90, 12);

    host.typeInto(host.item("field", host.item("saturationSlider")), "-100");
    host.click(host.item("applyButton", host.currentPanel()));
    ASSERT_TRUE(HostWindow::waitFor([&] { return host.filteredAt(10, 10).hsvSaturation() < 30; }))
        << host.filteredAt(10, 10).hsvSaturation();
    EXPECT_TRUE(host.model().property("dirty").toBool());
    // The edits go to the working picture alone.
    EXPECT_EQ(host.served("original"), loaded);
}

// The hue and saturation panel's buttons take the theme's width of apply buttons.
TEST(HueSatPanel, ButtonsTakeTheThemesApplyButtonWidth) {
    HostWindow host({HostWindow::rampPicture(), "shot.jpg"}, "hueSat");
    ASSERT_NE(host.window(), nullptr);
    EXPECT_EQ(host.item("applyButton", host.currentPanel())->width(), 110);
    EXPECT_EQ(host.item("resetButton", host.currentPanel())->width(), 110);
}

TEST(ColorizePanel, AHexColourColorizesThePicture) {
    HostWindow host({HostWindow::rampPicture(), "shot.jpg"}, "colorize");
    ASSERT_NE(host.window(), nullptr);
    const QColor before = host.served("original").pixelColor(10, 10);
    const QImage loaded = host.served("original").copy();
    host.typeInto(host.item("hexField"), "#2040E0");
    HostWindow::settle(200);
    host.click(host.item("applyButton", host.item("colorizeBase")));
    ASSERT_TRUE(HostWindow::waitFor([&] { return host.filteredAt(10, 10) != before; }));
    // The whole picture takes the blue's hue.
    const int blue = QColor("#2040E0").hsvHue();
    for (const QPoint at : {QPoint(10, 10), QPoint(40, 30), QPoint(60, 5)}) {
        const QColor after = host.filteredAt(at.x(), at.y());
        EXPECT_LT(std::abs(hueDistance(blue, after.hsvHue())), 15) << at.x() << "," << at.y() << " hue "
                                                                     << after.hsvHue();
    }
    EXPECT_EQ(host.served("original"), loaded);
}
