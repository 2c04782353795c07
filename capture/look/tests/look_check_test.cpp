// The measures of the window walk: contrast by luminance, and the contrast of a text read off its picture.
#include "look/testing/look_check.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>
#include <QPainter>

namespace {

QImage Text(const QColor& text, const QColor& background) {
    QImage picture(120, 24, QImage::Format_ARGB32);
    picture.fill(background);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(text);
    painter.drawText(picture.rect(), Qt::AlignCenter, "Do not show this");
    return picture;
}

TEST(LookCheck, ContrastRunsFromOneForTheSameColourToTwentyOneForBlackOnWhite) {
    EXPECT_DOUBLE_EQ(ContrastRatio(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(Qt::white, Qt::black), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(QColor(0x40, 0x40, 0x40), QColor(0x40, 0x40, 0x40)), 1.0);
    // The dark colour set's dimmed text on its buttons passes, its old value did not.
    EXPECT_GE(ContrastRatio(QColor(0x9A, 0x9A, 0x9A), QColor(0x30, 0x30, 0x30)), TLookCheck::MinimumContrast);
    EXPECT_LT(ContrastRatio(QColor(0x6F, 0x6F, 0x6F), QColor(0x30, 0x30, 0x30)), TLookCheck::MinimumContrast);
}

TEST(LookCheck, TheMeasuredContrastIsTheTextsOwnEvenWhenSmoothed) {
    const struct {
        QColor Text;
        QColor Background;
        double Least;
        double Most;
    } cases[] = {
        {Qt::black, Qt::black, 1.0, 1.0},                                     // black on the black panel
        {QColor(0xF0, 0xF0, 0xF0), Qt::black, 15.0, 21.0},                    // the theme's text colour
        {QColor(0x50, 0x50, 0x50), QColor(0x30, 0x30, 0x30), 1.0, 2.0},      // grey on grey
    };
    for (const auto& c : cases) {
        const double contrast = MeasuredTextContrast(Text(c.Text, c.Background));
        EXPECT_GE(contrast, c.Least) << c.Text.name().toStdString();
        EXPECT_LE(contrast, c.Most) << c.Text.name().toStdString();
    }
    EXPECT_DOUBLE_EQ(MeasuredTextContrast(QImage()), 1.0);
}

TEST(LookCheck, APanelSqueezedBelowItsControlsIsAFaultUnlessItScrolls) {
    const auto column = [](QWidget* parent) {
        auto* panel = new QWidget(parent);
        auto* layout = new QVBoxLayout(panel);
        for (int i = 0; i < 3; ++i) {
            auto* control = new QLabel(QString("Field %1").arg(i), panel);
            control->setFixedHeight(60);
            layout->addWidget(control);
        }
        return panel;
    };
    QWidget squeezed;
    auto* panel = column(&squeezed);
    panel->setObjectName("pnlFields");
    squeezed.resize(200, 100);
    panel->setGeometry(0, 0, 200, 100);
    TLookCheck look;
    look.Visit(&squeezed, "squeezed");
    ASSERT_EQ(look.Faults.size(), 1u) << look.Report();
    EXPECT_NE(look.Faults[0].find("pnlFields is squeezed"), std::string::npos) << look.Faults[0];

    QWidget scrolled;
    auto* area = new QScrollArea(&scrolled);
    area->setWidgetResizable(true);
    area->setWidget(column(nullptr));
    area->setGeometry(0, 0, 200, 100);
    scrolled.resize(200, 100);
    TLookCheck inside;
    inside.Visit(&scrolled, "scrolled");
    EXPECT_TRUE(inside.Faults.empty()) << inside.Report();
}

} // namespace
