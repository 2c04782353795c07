// The host's shared controls in the real window: the sliders' "-" and "+" and the mouse wheel take the
// number they show, and the spin boxes show what is typed while they have the focus.
#include "host_window.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QQuickItem>
#include <QTest>

#include <cmath>

namespace {

QQuickItem* part(HostWindow& host, const char* slider, const char* name) {
    return host.item(name, host.item(slider));
}

double shown(HostWindow& host, const char* slider) {
    return numberOf(part(host, slider, "spinBox"));
}

// Types the digits into the box without finishing, and reads what the box shows meanwhile: its text, and
// whether the text stands out from the box's background.
void typeAndRead(HostWindow& host, QQuickItem* box, const QString& digits) {
    ASSERT_NE(box, nullptr);
    host.click(box);
    box->forceActiveFocus();
    HostWindow::settle();
    QTest::keyClick(host.window(), Qt::Key_A, Qt::ControlModifier);
    for (const QChar digit : digits) {
        QTest::keyClick(host.window(), digit.toLatin1());
    }
    HostWindow::settle();
    auto* text = box->property("contentItem").value<QQuickItem*>();
    auto* background = box->property("background").value<QQuickItem*>();
    ASSERT_NE(text, nullptr);
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(text->hasActiveFocus()) << box->objectName().toStdString();
    EXPECT_EQ(text->property("text").toString(), digits) << box->objectName().toStdString();
    const QColor ink = text->property("color").value<QColor>();
    const QColor paper = background->property("color").value<QColor>();
    EXPECT_GT(std::abs(ink.lightness() - paper.lightness()), 100)
        << box->objectName().toStdString() << ": " << ink.name().toStdString() << " on "
        << paper.name().toStdString();
    QTest::keyClick(host.window(), Qt::Key_Return);
    HostWindow::settle();
    EXPECT_EQ(numberOf(box), digits.toDouble()) << box->objectName().toStdString();
}

} // namespace

// One click of "-" or "+" is one step that the box, the slider and the project all take at once; the
// shadow tab's sliders do the same.
TEST(SliderControls, MinusAndPlusTakeTheNumberTheyShow) {
    HostPicture picture{cv::Mat(240, 360, CV_8UC3), "shot.png"};
    picture.toolMasks = true;
    HostWindow host(picture, "maskShadowEditor");
    ASSERT_NE(host.window(), nullptr);
    ASSERT_TRUE(HostWindow::waitFor([&] { return host.currentPanel()->isEnabled() && host.project().isShadowEnabled(); }));
    ASSERT_EQ(host.project().smoothEdge(), 2);

    host.click(part(host, "smoothEdgeSlider", "minusButton"));
    EXPECT_EQ(shown(host, "smoothEdgeSlider"), 1);
    EXPECT_EQ(numberOf(part(host, "smoothEdgeSlider", "slider")), 1);
    EXPECT_EQ(host.project().smoothEdge(), 1) << "the click's own step is taken";
    EXPECT_TRUE(host.item("hostApplyButton")->isEnabled());
    host.click(part(host, "smoothEdgeSlider", "plusButton"));
    host.click(part(host, "smoothEdgeSlider", "plusButton"));
    EXPECT_EQ(shown(host, "smoothEdgeSlider"), 3);
    EXPECT_EQ(host.project().smoothEdge(), 3);

    host.click(host.item("shadowTabButton"));
    QQuickItem* opacity = host.item("shadowOpacitySlider");
    ASSERT_EQ(numberOf(opacity), 100);
    host.click(part(host, "shadowOpacitySlider", "minusButton"));
    EXPECT_EQ(shown(host, "shadowOpacitySlider"), 99);
    EXPECT_EQ(numberOf(opacity), 99);

    // The box's typed number is shown while it has the focus.
    host.click(host.item("maskTabButton"));
    typeAndRead(host, part(host, "densitySlider", "spinBox"), "120");
    EXPECT_EQ(host.project().density(), 120);
}

// The beautify panel's slider is the same control: "+" beautifies at once, "-" back to 0 restores.
TEST(SliderControls, TheBeautifyButtonsTakeTheLevel) {
    HostWindow host({HostWindow::rampPicture(), "shot.jpg"}, "beautify");
    ASSERT_NE(host.window(), nullptr);
    QQuickItem* level = host.item("levelSlider");
    const QImage loaded = host.served("original").copy();
    host.click(part(host, "levelSlider", "plusButton"));
    EXPECT_EQ(numberOf(level), 1);
    EXPECT_TRUE(host.model().property("dirty").toBool());
    EXPECT_EQ(host.served("original"), loaded);
    host.click(part(host, "levelSlider", "minusButton"));
    EXPECT_EQ(numberOf(level), 0);
    EXPECT_EQ(shown(host, "levelSlider"), 0);
}

// A wheel notch over the box or the track steps the number shown at once; the slider's value takes it half
// a second after the wheel rests.
TEST(SliderControls, TheWheelStepsTheNumberAndItIsTakenHalfASecondLater) {
    HostPicture picture{HostWindow::rampPicture(), "shot.png", true};
    HostWindow host(picture, "maskShadowEditor");
    ASSERT_NE(host.window(), nullptr);
    ASSERT_TRUE(HostWindow::waitFor([&] { return host.currentPanel()->isEnabled(); }));
    ASSERT_EQ(host.project().density(), 100);
    const double columnTop = host.item("filterScroll")->property("contentY").toDouble();

    host.wheel(part(host, "densitySlider", "spinBox"), 120);
    EXPECT_EQ(shown(host, "densitySlider"), 101);
    EXPECT_EQ(host.project().density(), 100) << "not taken while the wheel turns";
    HostWindow::settle(700);
    EXPECT_EQ(host.project().density(), 101);

    QQuickItem* track = part(host, "densitySlider", "slider");
    host.wheel(track, -120);
    host.wheel(track, -120);
    EXPECT_EQ(shown(host, "densitySlider"), 99);
    EXPECT_EQ(numberOf(track), 99);
    HostWindow::settle(700);
    EXPECT_EQ(host.project().density(), 99);
    EXPECT_EQ(host.item("filterScroll")->property("contentY").toDouble(), columnTop)
        << "the wheel over a slider is the slider's";
}

// Feather, the magic wand's tolerance, the picker's size and tolerance: typed digits stay readable.
TEST(SpinBoxes, TypedNumbersShowWhileTheBoxHasTheFocus) {
    HostWindow host({HostWindow::rampPicture(), "shot.jpg"}, "hueSat");
    ASSERT_NE(host.window(), nullptr);
    host.chooseSelectionTool(4);
    ASSERT_TRUE(HostWindow::waitFor([&] { return host.item("toleranceBox")->isVisible(); }));
    typeAndRead(host, host.item("featherBox"), "12");
    EXPECT_EQ(host.model().property("feather").toInt(), 12);
    typeAndRead(host, host.item("toleranceBox"), "40");
    EXPECT_EQ(host.model().property("sensivity").toInt(), 40);

    host.key(Qt::Key_F2);
    ASSERT_TRUE(HostWindow::waitFor([&] { return host.item("pickerSizeBox")->isVisible(); }));
    typeAndRead(host, host.item("pickerSizeBox"), "30");
    EXPECT_EQ(host.model().property("colorPickerRadius").toInt(), 30);
    typeAndRead(host, host.item("pickerToleranceBox"), "5");
    EXPECT_EQ(host.model().property("colorPickerGapSize").toInt(), 5);
}
