// The colour levels panel in the real window: its handles at first show, the input and output levels,
// one channel alone and Auto, read back through the image provider.
#include "host_window.h"

#include <gtest/gtest.h>

#include <QQuickItem>

namespace {

// The picture's pixel as blue, green, red.
struct Channels {
    int blue, green, red;
};
Channels at(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return {c.blue(), c.green(), c.red()};
}

// The panel has no Reset of its own: another filter, No to the keep-changes question, and back.
void dropChanges(HostWindow& host) {
    host.dropChangesFor("beautify");
    host.chooseFilter("levels");
}

} // namespace

TEST(LevelsPanel, InputOutputOneChannelAndAuto) {
    HostWindow host({HostWindow::rampPicture(), "shot.jpg"}, "levels");
    ASSERT_NE(host.window(), nullptr);
    QQuickItem* input = host.item("inputSlider");
    QQuickItem* output = host.item("outputSlider");
    // A copy: the served picture shares the project's pixels.
    const QImage original = host.served("original").copy();

    // At first show the white handle stands at the end of its track, as its field says.
    for (QQuickItem* slider : {input, output}) {
        QQuickItem* track = host.item("track", slider);
        EXPECT_EQ(host.item("highField", slider)->property("text").toString(), "255");
        EXPECT_NEAR(host.item("highHandle", slider)->x(), track->width() - 8, 1.0);
        EXPECT_NEAR(host.item("lowHandle", slider)->x(), -8, 1.0);
    }

    // A pixel of the ramp with a dark channel (blue) and a mid one (green); x 10 is orange.
    const Channels before = at(original, 10, 10);
    ASSERT_LT(before.blue, 100);
    ASSERT_GT(before.red, 200);

    // Input shadows at 100: the dark channel goes black.
    host.typeInto(host.item("lowField", input), "100");
    ASSERT_TRUE(HostWindow::waitFor([&] { return at(host.served("filtered"), 10, 10).blue == 0; }))
        << at(host.served("filtered"), 10, 10).blue << " was " << before.blue << " field "
        << host.item("lowField", input)->property("text").toString().toStdString() << " low "
        << input->property("lowValue").toInt();
    dropChanges(host);
    ASSERT_TRUE(HostWindow::waitFor([&] { return host.served("filtered") == original; }));

    // Output white at 128: no channel above it.
    host.typeInto(host.item("highField", output), "128");
    ASSERT_TRUE(HostWindow::waitFor([&] { return at(host.served("filtered"), 10, 10).red <= 129; }))
        << at(host.served("filtered"), 10, 10).red << " out white " << output->property("highValue").toInt()
        << " in black " << input->property("lowValue").toInt();
    dropChanges(host);
    ASSERT_TRUE(HostWindow::waitFor([&] { return host.served("filtered") == original; }));

    // The red channel alone, its input highlights at 128: red saturates, blue and green stay.
    QQuickItem* channels = host.item("channelBox");
    host.chooseEntry(channels, 1);
    ASSERT_EQ(channels->property("currentIndex").toInt(), 1);
    host.typeInto(host.item("highField", input), "128");
    ASSERT_TRUE(HostWindow::waitFor([&] { return at(host.served("filtered"), 10, 10).red == 255; }));
    const Channels red = at(host.served("filtered"), 10, 10);
    EXPECT_EQ(red.blue, before.blue);
    EXPECT_EQ(red.green, before.green);
    dropChanges(host);
    ASSERT_TRUE(HostWindow::waitFor([&] { return host.served("filtered") == original; }));

    // Auto stretches the picture's range.
    host.chooseEntry(channels, 0);
    host.click(host.item("autoButton"));
    ASSERT_TRUE(HostWindow::waitFor([&] { return host.served("filtered") != original; }));
    EXPECT_TRUE(host.model().property("dirty").toBool());
    EXPECT_EQ(host.served("original"), original);
}
