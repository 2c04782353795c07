#include "look/form_helpers.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QWidget>

namespace {

TEST(FormHelpers, BorderLinesFollowTheirSideWhenTheControlResizes) {
    QWidget control;
    control.resize(100, 50);
    control.show();
    QWidget* bottom = AddBorderShape(&control, BorderBottom, Qt::red);
    QWidget* right = AddBorderShape(&control, BorderRight, Qt::red);
    QWidget* around = AddBorderShape(&control, BorderAround, Qt::red);
    EXPECT_EQ(bottom->geometry(), QRect(0, 49, 100, 1));
    EXPECT_EQ(right->geometry(), QRect(99, 0, 1, 50));
    control.resize(200, 80);
    EXPECT_EQ(bottom->geometry(), QRect(0, 79, 200, 1));
    EXPECT_EQ(right->geometry(), QRect(199, 0, 1, 80));
    EXPECT_EQ(around->geometry(), QRect(0, 0, 200, 80));
    EXPECT_TRUE(bottom->testAttribute(Qt::WA_TransparentForMouseEvents));

    QWidget framed;
    AddBorderShapes(&framed, Qt::blue);
    EXPECT_EQ(framed.findChildren<QWidget*>("BorderShape").size(), 4);
}

TEST(FormHelpers, TextSizeGrowsWithTheText) {
    QFont font("DejaVu Sans");
    font.setPixelSize(20);
    const QSize one = GetTextSize(font, "M");
    const QSize three = GetTextSize(font, "MMM");
    EXPECT_GT(one.width(), 0);
    EXPECT_NEAR(three.width(), 3 * one.width(), 2);
    EXPECT_GE(one.height(), 20);
}

} // namespace
