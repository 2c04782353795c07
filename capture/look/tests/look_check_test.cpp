// The measures of the window walk: contrast by luminance, and the contrast of a text read off its picture.
#include "look/drawn_caption.h"
#include "look/testing/look_check.h"
#include "look/theme_manager.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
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

    // In the program's look: its scroll bar shows.
    InitThemeManager();
    QWidget scrolled;
    auto* area = new QScrollArea(&scrolled);
    area->setWidgetResizable(true);
    area->setWidget(column(nullptr));
    area->setGeometry(0, 0, 200, 100);
    scrolled.resize(200, 100);
    TLookCheck inside;
    inside.Visit(&scrolled, "scrolled");
    EXPECT_TRUE(inside.Faults.empty()) << inside.Report();
    FinalizeThemeManager();
}

// A column taller than its scroll area, in a window of Width; Dark paints the window black with dark
// buttons, as the platform draws on the dark theme's colours.
struct TScrolledColumn {
    QWidget Window;
    QScrollArea* Area = nullptr;
    explicit TScrolledColumn(bool dark) {
        if (dark) {
            QPalette palette(QColor(0x20, 0x20, 0x20), Qt::black);
            Window.setPalette(palette);
        }
        Area = new QScrollArea(&Window);
        auto* column = new QWidget;
        column->setMinimumHeight(400);
        Area->setWidget(column);
        Area->setWidgetResizable(true);
        Area->setGeometry(0, 0, 200, 150);
        Window.resize(260, 150);
    }
};

TEST(LookCheck, AScrollBarHiddenOrDrawnFaintIsAFault) {
    const auto faults = [](QWidget& window) {
        TLookCheck look;
        look.Visit(&window, "column");
        return look.Report();
    };
    {
        // The platform's slider on dark colours: dark grey on black.
        TScrolledColumn dark(true);
        EXPECT_NE(faults(dark.Window).find("QScrollBar shows its scroll bar's slider with contrast"), std::string::npos)
            << faults(dark.Window);
    }
    InitThemeManager();
    {
        TScrolledColumn themed(false);
        EXPECT_EQ(faults(themed.Window), "");
        // A panel beside the column laid over its scroll bar.
        auto* over = new QWidget(&themed.Window);
        over->setAutoFillBackground(true);
        over->setGeometry(190, 0, 70, 150);
        over->show();
        EXPECT_NE(faults(themed.Window).find("QScrollBar is a scroll bar partly hidden"), std::string::npos)
            << faults(themed.Window);
    }
    FinalizeThemeManager();
}

// A caption that fits its label but runs over an edge of the label's parent: the bottom of a scroll
// area's view, the side of a panel too narrow for it.
TEST(LookCheck, ATextRunningOverAParentsEdgeIsCut) {
    QWidget window;
    window.resize(300, 200);
    auto* panel = new QWidget(&window);
    panel->setGeometry(0, 0, 300, 100);
    auto* label = new QLabel("ISO speed", panel);
    label->setWordWrap(true);
    const int line = label->fontMetrics().height();
    const struct {
        QRect Place;
        bool Cut;
    } cases[] = {
        {QRect(10, 10, 150, line + 4), false},          // whole
        {QRect(10, 100 - line / 2, 150, line + 4), true}, // half under the panel's bottom
        {QRect(10, 99 - line, 150, line + 4), false},     // but a pixel of the room under its letters
        {QRect(250, 10, 150, line + 4), true},            // its end beyond the panel's side
        {QRect(10, 120, 150, line + 4), false},           // wholly out of view
    };
    for (const auto& c : cases) {
        label->setGeometry(c.Place);
        TLookCheck look;
        look.Visit(&window, "window");
        EXPECT_EQ(!look.CutTexts.empty(), c.Cut) << c.Place.y() << ", " << c.Place.x() << ": " << look.CutTextReport();
    }
}

// A picture tile drawing its own name, as it is told to.
class TCaptionTile : public QWidget, public IDrawnCaption {
public:
    using QWidget::QWidget;
    QString Shown;
    QRect Box;
    QString ShownCaption() const override { return Shown; }
    QString WholeCaption() const override { return "Photo001.jpg"; }
    QRect CaptionRect() const override { return Box; }
};

TEST(LookCheck, ADrawnCaptionShortenedWithoutAnEllipsisOrRunningOverAnEdgeIsCut) {
    QWidget window;
    window.resize(300, 120);
    auto* strip = new QWidget(&window);
    strip->setGeometry(0, 0, 200, 120);
    auto* tile = new TCaptionTile(strip);
    const int line = tile->fontMetrics().height();
    const struct {
        QString Shown;
        int TileLeft;
        int CaptionWidth;
        bool Cut;
    } cases[] = {
        {"Photo001.jpg", 10, 80, false},
        {QString("Pho") + QChar(0x2026) + "1.jpg", 10, 60, false}, // shortened in the middle
        {"Photo001.jp", 10, 75, true},                              // its end lost, no ellipsis
        {"Photo001.jpg", 10, 120, true},                            // drawn past the tile's end
        {"Photo001.jpg", 150, 80, true},                            // the tile's end beyond the strip's side
    };
    for (const auto& c : cases) {
        tile->Shown = c.Shown;
        tile->setGeometry(c.TileLeft, 0, 100, 100);
        tile->Box = QRect(10, 80, c.CaptionWidth, line);
        TLookCheck look;
        look.Visit(&window, "strip");
        EXPECT_EQ(!look.CutTexts.empty(), c.Cut) << c.Shown.toStdString() << " at " << c.TileLeft << ": "
                                                 << look.CutTextReport();
    }
}

} // namespace
