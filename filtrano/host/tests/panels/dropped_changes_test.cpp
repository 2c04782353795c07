// No to the keep-changes question drops the changes: every panel, also one hidden at that moment, shows the
// values of the picture as it now is when it is shown again.
#include "host_window.h"

#include <gtest/gtest.h>

#include <QJSValue>
#include <QQuickItem>
#include <QVariantList>

namespace {

// The levels panel's mean histogram of a picture: the bins of red, green and blue summed, divided by three.
QVariantList meanHistogram(const QImage& picture) {
    int red[256] = {}, green[256] = {}, blue[256] = {};
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            ++red[c.red()];
            ++green[c.green()];
            ++blue[c.blue()];
        }
    }
    QVariantList bins;
    for (int k = 0; k < 256; ++k) {
        bins.append((green[k] + blue[k] + red[k]) / 3);
    }
    return bins;
}

QVariantList binsOf(QQuickItem* histogram) {
    QVariantList bins;
    QVariant value = histogram->property("bins");
    if (value.userType() == qMetaTypeId<QJSValue>()) {
        value = value.value<QJSValue>().toVariant();
    }
    for (const QVariant& bin : value.value<QSequentialIterable>()) {
        bins.append(bin.toInt());
    }
    return bins;
}

} // namespace

TEST(DroppedChanges, TheHiddenLevelsPanelShowsThePicturesLevels) {
    HostWindow host({HostWindow::rampPicture(), "shot.jpg"}, "levels");
    ASSERT_NE(host.window(), nullptr);
    QQuickItem* input = host.item("inputSlider");
    QQuickItem* output = host.item("outputSlider");
    const QImage original = host.served("original");

    host.typeInto(host.item("lowField", input), "100");
    host.typeInto(host.item("highField", output), "128");
    ASSERT_TRUE(HostWindow::waitFor([&] { return host.served("filtered") != original; }));
    host.dropChangesFor("beautify");
    host.chooseFilter("levels");
    ASSERT_EQ(host.currentPanel(), host.item("gradafilterPanel"));
    EXPECT_EQ(host.served("filtered"), original);
    EXPECT_FALSE(host.model().property("dirty").toBool());

    for (QQuickItem* slider : {input, output}) {
        QQuickItem* track = host.item("track", slider);
        EXPECT_EQ(slider->property("lowValue").toInt(), 0);
        EXPECT_EQ(slider->property("highValue").toInt(), 255);
        EXPECT_EQ(host.item("lowField", slider)->property("text").toString().toStdString(), "0");
        EXPECT_EQ(host.item("highField", slider)->property("text").toString().toStdString(), "255");
        EXPECT_NEAR(host.item("lowHandle", slider)->x(), -8, 1.0);
        EXPECT_NEAR(host.item("highHandle", slider)->x(), track->width() - 8, 1.0);
    }
    EXPECT_EQ(binsOf(host.item("histogram")), meanHistogram(original)) << "the histogram of the picture as it is";

    // The next change starts from the picture's levels: the input shadows are back at 0.
    const int blue = original.pixelColor(10, 10).blue();
    ASSERT_GT(blue, 0);
    host.typeInto(host.item("highField", output), "254");
    ASSERT_TRUE(HostWindow::waitFor([&] { return host.served("filtered") != original; }));
    EXPECT_NEAR(host.served("filtered").pixelColor(10, 10).blue(), blue, 1);
}

TEST(DroppedChanges, TheHiddenBeautifyPanelShowsLevelZero) {
    HostWindow host({HostWindow::rampPicture(), "shot.jpg"}, "beautify");
    ASSERT_NE(host.window(), nullptr);
    QQuickItem* level = host.item("levelSlider");
    host.typeInto(host.item("spinBox", level), "40");
    ASSERT_TRUE(HostWindow::waitFor([&] { return host.served("filtered") != host.served("original"); }));
    host.dropChangesFor("levels");
    host.chooseFilter("beautify");
    EXPECT_EQ(numberOf(level), 0);
    EXPECT_EQ(numberOf(host.item("spinBox", level)), 0);
    EXPECT_EQ(numberOf(host.item("slider", level)), 0);
    EXPECT_FALSE(host.model().property("dirty").toBool());
}

TEST(DroppedChanges, TheHiddenHueAndSaturationPanelShowsNoChange) {
    HostWindow host({HostWindow::rampPicture(), "shot.jpg"}, "hueSat");
    ASSERT_NE(host.window(), nullptr);
    host.typeInto(host.item("field", host.item("hueSlider")), "90");
    host.click(host.item("applyButton", host.currentPanel()));
    ASSERT_TRUE(HostWindow::waitFor([&] { return host.served("filtered") != host.served("original"); }));
    host.dropChangesFor("levels");
    host.chooseFilter("hueSat");
    for (const char* name : {"hueSlider", "saturationSlider", "brightnessSlider"}) {
        EXPECT_EQ(numberOf(host.item("gradientSlider", host.item(name, host.currentPanel()))), 0) << name;
        EXPECT_EQ(host.item("field", host.item(name, host.currentPanel()))->property("text").toString().toStdString(), "0")
            << name;
    }
    EXPECT_FALSE(host.model().property("dirty").toBool());
}

TEST(DroppedChanges, TheHiddenColorizePanelShowsItsStartingColour) {
    HostWindow host({HostWindow::rampPicture(), "shot.jpg"}, "colorize");
    ASSERT_NE(host.window(), nullptr);
    QQuickItem* base = host.item("colorizeBase");
    const char* sliders[] = {"hueSlider", "saturationSlider", "brightnessSlider"};
    double start[3];
    for (int k = 0; k < 3; ++k) {
        start[k] = numberOf(host.item("gradientSlider", host.item(sliders[k], base)));
    }
    const QString startHex = host.item("hexField")->property("text").toString();

    host.typeInto(host.item("hexField"), "#2040E0");
    HostWindow::settle(200);
    ASSERT_NE(host.item("hexField")->property("text").toString(), startHex);
    host.click(host.item("applyButton", base));
    ASSERT_TRUE(HostWindow::waitFor([&] { return host.served("filtered") != host.served("original"); }));
    host.dropChangesFor("levels");
    host.chooseFilter("colorize");
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(numberOf(host.item("gradientSlider", host.item(sliders[k], base))), start[k], 0.5) << sliders[k];
    }
    EXPECT_EQ(host.item("hexField")->property("text").toString().toStdString(), startHex.toStdString());
    EXPECT_FALSE(host.model().property("dirty").toBool());
}

TEST(DroppedChanges, TheHiddenMaskPanelShowsThePicturesParameters) {
    HostWindow host({HostWindow::rampPicture(), "shot.png", true}, "maskShadowEditor");
    ASSERT_NE(host.window(), nullptr);
    ASSERT_TRUE(HostWindow::waitFor([&] { return host.currentPanel()->isEnabled(); }));
    QQuickItem* density = host.item("densitySlider");
    const int start = host.project().property("density").toInt();
    ASSERT_EQ(numberOf(density), start);

    QQuickItem* detector = host.item("detectorCheck");
    QQuickItem* colour = host.item("colorRadio");
    const bool detectorAtStart = detector->property("checked").toBool();
    const bool colourAtStart = colour->property("checked").toBool();
    ASSERT_FALSE(colourAtStart) << "the picture's mask folder says transparent";

    host.typeInto(host.item("spinBox", density), "200");
    host.click(detector);
    host.click(colour);
    ASSERT_TRUE(HostWindow::waitFor([&] { return host.model().property("dirty").toBool(); }));
    ASSERT_NE(detector->property("checked").toBool(), detectorAtStart);
    ASSERT_TRUE(colour->property("checked").toBool());
    host.dropChangesFor("levels");
    host.chooseFilter("maskShadowEditor");
    EXPECT_EQ(detector->property("checked").toBool(), detectorAtStart);
    EXPECT_EQ(detector->property("checked").toBool(), host.project().property("hDetector").toBool());
    EXPECT_EQ(colour->property("checked").toBool(), colourAtStart);
    EXPECT_EQ(host.project().property("density").toInt(), start);
    EXPECT_EQ(numberOf(density), start);
    EXPECT_EQ(numberOf(host.item("spinBox", density)), start);
    EXPECT_EQ(numberOf(host.item("slider", density)), start);
    EXPECT_FALSE(host.model().property("dirty").toBool());
}
