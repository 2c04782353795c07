// The host window's own controls with the plug-ins in place: the zoom shown, the colour picker's size,
// saving a plain picture and the keep-changes question when the filter changes.
#include "host_window.h"

#include "message_capture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QQuickItem>
#include <QTest>

#include <opencv2/core.hpp>

#include <cmath>
#include <vector>

namespace {

// True when the two pictures differ in some pixel.
bool differ(const QImage& a, const QImage& b) {
    return a.convertToFormat(QImage::Format_ARGB32) != b.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// "Zoom:" shows the scale the shown view draws with, not the hidden view's.
TEST(HostPanel, ZoomShowsTheShownViewsScale) {
    HostWindow host({HostWindow::rampPicture(), "shot.jpg"}, "beautify");
    ASSERT_NE(host.window(), nullptr);
    for (int view : {0, 1, 0}) {
        host.item("viewBox")->setProperty("currentIndex", view);
        HostWindow::settle(200);
        const double scale = host.activeView()->property("imageScale").toDouble();
        EXPECT_EQ(host.item("zoomLabel")->property("text").toString(),
                  QString("Zoom: %1%").arg(static_cast<int>(std::floor(scale * 100))))
            << "view " << view;
    }
}

// Moving the picker size's pop-up slider is a change of the size the picker uses.
TEST(HostPanel, ColourPickerSizeFollowsItsPopUpSlider) {
    HostWindow host({HostWindow::rampPicture(), "shot.jpg"}, "hueSat");
    ASSERT_NE(host.window(), nullptr);
    host.key(Qt::Key_F2);
    QQuickItem* sizeBox = host.item("pickerSizeBox");
    ASSERT_TRUE(HostWindow::waitFor([&] { return sizeBox->isVisible(); }));
    host.moveMouse(sizeBox, QPointF(sizeBox->width() / 2, sizeBox->height() / 2));
    QQuickItem* slider = host.item("spinBoxSlider", sizeBox);
    ASSERT_TRUE(HostWindow::waitFor([&] { return slider->isVisible(); }));
    // Down from the box to the slider, then the handle to the slider's first quarter.
    host.moveMouse(slider, QPointF(slider->width() / 2, slider->height() / 2));
    host.drag(slider, QPointF(slider->width() / 2, slider->height() / 2),
              QPointF(slider->width() / 4, slider->height() / 2));
    const int size = sizeBox->property("value").toInt();
    EXPECT_LT(size, 400) << "the slider moved the box";
    EXPECT_EQ(host.model().property("colorPickerRadius").toInt(), size) << "the picker takes the new size";
}

// The first quantisation table of a JPEG file: it tells the quality the file was written with.
QByteArray quantisationOf(const QByteArray& jpeg) {
    const int marker = jpeg.indexOf(QByteArray("\xff\xdb", 2));
    return marker < 0 ? QByteArray() : jpeg.mid(marker + 5, 64);
}

QByteArray jpegAtQuality(const QImage& image, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// A plain JPEG without masks saves over itself without the transparency warning, with the JPEG quality of
// the capture program's settings, and the mask filter, not offered for it, saves nothing of its own.
TEST(HostPanel, SavingAPlainJpegKeepsTheCaptureProgramsQuality) {
    HostPicture picture{HostWindow::rampPicture(), "shot.jpg"};
    picture.captureSettings = R"(<?xml version="1.0" encoding="utf-8"?>
<CONFIG><Settings><JPGCompressionQuality Value="80"/></Settings></CONFIG>)";
    HostWindow host(picture, "beautify");
    ASSERT_NE(host.window(), nullptr);
    QStringList warnings;
    host.model().showWarning = [&](const QString& title, const QString&) { warnings << title; };
    MessageCapture messages;

    // A change applied and saved over the picture, without a transparency warning.
    host.typeInto(host.item("spinBox", host.item("levelSlider")), "40");
    ASSERT_TRUE(HostWindow::waitFor([&] { return differ(host.served("filtered"), host.served("original")); }));
    host.click(host.item("hostApplyButton"));
    EXPECT_TRUE(host.model().property("edited").toBool());
    const qint64 before = QFileInfo(host.picturePath()).size();
    host.click(host.item("fileButton"));
    HostWindow::settle(200);
    host.click(host.item("saveMenuItem"));
    ASSERT_TRUE(host.dialogShown("overwriteDialog"));
    host.answerDialog("overwriteDialog", 0x00004000); // Yes
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(", ").toStdString();
    EXPECT_FALSE(host.model().property("edited").toBool());
    EXPECT_NE(QFileInfo(host.picturePath()).size(), before) << "the picture was written";
    EXPECT_FALSE(messages.contains("Could not write configuration file")) << messages.lines().join("\n").toStdString();

    QFile saved(host.picturePath());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray table = quantisationOf(saved.readAll());
    const QImage sample(8, 8, QImage::Format_RGB32);
    ASSERT_EQ(table.size(), 64);
    EXPECT_EQ(table, quantisationOf(jpegAtQuality(sample, 80))) << "the capture program's quality";
    EXPECT_NE(table, quantisationOf(jpegAtQuality(sample, -1))) << "not the writer's default";
}

// A stored filter index beyond the list, or a plug-in ID that is not loaded, selects the second filter.
TEST(HostPanel, AFilterIndexOutOfRangeSelectsTheSecondFilter) {
    HostPicture picture{HostWindow::rampPicture(), "shot.jpg"};
    picture.settings = R"({"hostSettings": {"currentFilter": 9}})";
    HostWindow host(picture);
    ASSERT_NE(host.window(), nullptr);
    EXPECT_EQ(host.item("filterBox")->property("currentIndex").toInt(), 1);
    EXPECT_EQ(host.model().property("currentIndex").toInt(), 1);
    EXPECT_EQ(host.item("filters")->property("currentIndex").toInt(), 1);
}

// Choosing another filter with changes asks whether to keep them: Yes keeps them in the picture, No drops
// them.
TEST(HostPanel, TheKeepChangesQuestionKeepsOnYesAndDropsOnNo) {
    HostWindow host({HostWindow::rampPicture(), "shot.jpg"}, "beautify");
    ASSERT_NE(host.window(), nullptr);
    const QImage original = host.served("original");

    host.typeInto(host.item("spinBox", host.item("levelSlider")), "80");
    ASSERT_TRUE(HostWindow::waitFor([&] { return differ(host.served("filtered"), original); }));
    host.chooseFilter("levels");
    ASSERT_TRUE(HostWindow::waitFor([&] { return host.dialogShown("keepDialog"); }));
    host.answerDialog("keepDialog", 0x00010000); // No
    EXPECT_FALSE(differ(host.served("filtered"), original));
    EXPECT_FALSE(host.model().property("dirty").toBool());
    EXPECT_EQ(host.currentPanel(), host.item("gradafilterPanel")) << "the switch itself has happened";

    host.chooseFilter("beautify");
    host.typeInto(host.item("spinBox", host.item("levelSlider")), "40");
    ASSERT_TRUE(HostWindow::waitFor([&] { return differ(host.served("filtered"), original); }));
    const QImage changed = host.served("filtered");
    host.chooseFilter("levels");
    ASSERT_TRUE(HostWindow::waitFor([&] { return host.dialogShown("keepDialog"); }));
    host.answerDialog("keepDialog", 0x00004000); // Yes
    EXPECT_FALSE(differ(host.served("original"), changed)) << "the change became the original";
    EXPECT_FALSE(host.model().property("dirty").toBool());
}

// For square and portrait pictures the scroll handles stay inside their bars in both views.
class ScrollBars : public ::testing::TestWithParam<cv::Size> {};

TEST_P(ScrollBars, HandlesStayInsideTheirBars) {
    HostWindow host({HostWindow::rampPicture(GetParam().width, GetParam().height), "shot.jpg"}, "beautify");
    ASSERT_NE(host.window(), nullptr);
    for (int view : {0, 1}) {
        host.item("viewBox")->setProperty("currentIndex", view);
        HostWindow::settle(200);
        for (const char* name : view == 0 ? std::vector<const char*>{"splitHorizontalBar", "splitVerticalBar"}
                                          : std::vector<const char*>{"dualHorizontalBar", "dualVerticalBar"}) {
            QQuickItem* bar = host.item(name);
            auto* handle = bar->property("contentItem").value<QQuickItem*>();
            ASSERT_NE(handle, nullptr) << name;
            EXPECT_LE(bar->property("size").toDouble(), 1.0) << name;
            EXPECT_LE(handle->x() + handle->width(), bar->width() + 0.5) << name;
            EXPECT_LE(handle->y() + handle->height(), bar->height() + 0.5) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SquareAndPortrait, ScrollBars, ::testing::Values(cv::Size(64, 64), cv::Size(48, 64)),
                         [](const ::testing::TestParamInfo<cv::Size>& info) {
                             return info.param.width == info.param.height ? "square" : "portrait";
                         });

// On a first start the capture program puts the shipped settings in place: the colorize panel has a
// palette to choose from and both colour panels have presets.
TEST(HostPanel, TheShippedSettingsBringAPaletteAndPresets) {
    QFile shipped(KAVENDA_PROGRAM_DIR "/Filtrano.json");
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    HostPicture picture{HostWindow::rampPicture(), "shot.jpg"};
    picture.settings = shipped.readAll();
    HostWindow host(picture, "colorize");
    ASSERT_NE(host.window(), nullptr);
    const auto entries = [&](const char* box) {
        return host.item(box, host.currentPanel())->property("model").toStringList().size();
    };
    EXPECT_GT(entries("groupBox"), 2) << "colour groups besides \"+ New group\"";
    EXPECT_GT(entries("colorBox"), 2) << "the colours of the group shown";
    EXPECT_GT(entries("presetBox"), 2);
    host.chooseFilter("hueSat");
    EXPECT_GT(entries("presetBox"), 2);
}

// The window starts without its layouts laying out again and again, whichever colour panel is shown.
class StartLayout : public ::testing::TestWithParam<const char*> {};

TEST_P(StartLayout, NoPolishLoop) {
    MessageCapture messages;
    HostWindow host({HostWindow::rampPicture(64, 64), "shot.jpg"}, GetParam());
    ASSERT_NE(host.window(), nullptr);
    HostWindow::settle(300);
    EXPECT_FALSE(messages.contains("Polish loop")) << messages.lines().join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Filters, StartLayout, ::testing::Values("levels", "colorize", "hueSat"));

// Only the view on screen holds the pictures, and it asks for them at about the size it shows them.
TEST(HostPanel, OnlyTheShownViewHoldsThePicturesAtTheSizeItShowsThem) {
    HostWindow host({HostWindow::rampPicture(2000, 1500), "shot.jpg"}, "beautify");
    ASSERT_NE(host.window(), nullptr);
    const auto source = [&](const char* view) { return host.item(view)->property("sourceImage").toUrl(); };
    ASSERT_EQ(host.item("viewBox")->property("currentIndex").toInt(), 0);
    EXPECT_FALSE(source("splitFilteredView").isEmpty());
    EXPECT_FALSE(source("splitOriginalView").isEmpty());
    EXPECT_TRUE(source("dualFilteredView").isEmpty()) << "the hidden view holds no picture";
    EXPECT_TRUE(source("dualOriginalView").isEmpty());

    QQuickItem* view = host.item("splitFilteredView");
    const double scale = view->property("imageScale").toDouble();
    ASSERT_LT(scale, 0.5);
    const QSizeF asked = view->property("textureSize").toSizeF();
    EXPECT_LT(asked.width(), 2000) << "a smaller copy while zoomed out";
    EXPECT_GE(asked.width(), 2000 * scale) << "never smaller than shown";
    EXPECT_GE(asked.height(), 1500 * scale);

    host.item("viewBox")->setProperty("currentIndex", 1);
    HostWindow::settle(200);
    EXPECT_FALSE(source("dualFilteredView").isEmpty());
    EXPECT_FALSE(source("dualOriginalView").isEmpty());
    EXPECT_TRUE(source("splitFilteredView").isEmpty());
    EXPECT_TRUE(host.item("dualFilteredView")->property("hasPicture").toBool());
}
