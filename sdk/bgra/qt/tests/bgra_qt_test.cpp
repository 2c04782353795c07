#include "bgra/qt/bgra_canvas.h"
#include "bgra/qt/bgra_file.h"
#include "bgra/qt/bgra_qimage.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

namespace {

TBGRABitmap Pattern(int w, int h) {
    TBGRABitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, BGRA(uint8_t(x * 40), uint8_t(y * 50), uint8_t(x * y), uint8_t(255 - x * 30)));
    return b;
}

} // namespace

TEST(BitmapQImage, WrapSharesPixelsAndCopiesRoundTrip) {
    TBGRABitmap b(4, 3);
    QImage view = BitmapAsQImage(b);
    ASSERT_EQ(view.format(), QImage::Format_ARGB32);
    view.setPixel(2, 1, qRgba(10, 20, 30, 40));
    EXPECT_EQ(b.GetPixel(2, 1), BGRA(10, 20, 30, 40));
    EXPECT_EQ(static_cast<const void*>(view.constBits()), static_cast<const void*>(b.Data()));

    const TBGRABitmap p = Pattern(5, 4);
    EXPECT_EQ(BitmapFromQImage(BitmapToQImage(p)), p);
    EXPECT_TRUE(BitmapAsQImage(TBGRABitmap()).isNull());
    EXPECT_TRUE(BitmapFromQImage(QImage()).Empty());
}

TEST(BitmapCanvas, PainterAndTextDrawIntoTheBitmap) {
    TBGRABitmap b(120, 60);
    {
        TBGRACanvas canvas(b);
        canvas.Painter().fillRect(0, 0, 10, 10, QColor(255, 0, 0));
        TBGRAFont font;
        font.Height = 30;
        font.Bold = true;
        canvas.TextOut(20, 15, "Wm", font, BGRAWhite);
        const TSize size = canvas.TextSize("Wm", font);
        EXPECT_GT(size.cx, 20);
        EXPECT_GE(size.cy, 30);
    }
    EXPECT_EQ(b.GetPixel(5, 5), BGRA(255, 0, 0));
    int white = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x) {
            const TBGRAPixel p = b.GetPixel(x, y);
            if (x >= 10 || y >= 10) {
                if (p.alpha != 0) {
                    EXPECT_TRUE(x >= 20 && y >= 15) << x << "," << y;
                }
                white += p == BGRAWhite;
            }
        }
    EXPECT_GT(white, 30);
}

TEST(BitmapCanvas, TextRectIsClippedToTheRectangle) {
    TBGRABitmap b(100, 40);
    {
        TBGRACanvas canvas(b);
        TBGRAFont font;
        font.Height = 24;
        TBGRATextStyle style;
        style.Alignment = TTextAlignment::taCenter;
        style.Layout = TTextLayout::tlCenter;
        canvas.TextRect(Rect(30, 10, 70, 30), "MMMMMMMM", style, font, BGRA(0, 0, 255));
    }
    int inside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
            if (b.GetPixel(x, y).alpha != 0) {
                EXPECT_TRUE(Rect(30, 10, 70, 30).Contains(x, y)) << x << "," << y;
                ++inside;
            }
    EXPECT_GT(inside, 50);
}

TEST(BitmapFile, SavesByExtension) {
    QTemporaryDir dir;
    const std::filesystem::path file = dir.path().toStdString() + "/picture.BMP";
    TBGRABitmap opaque = Pattern(6, 5);
    opaque.AlphaFill(255);
    SaveBitmapToFile(opaque, file);
    EXPECT_EQ(BitmapFromQImage(QImage(QString::fromStdString(file.string()))), opaque);
}

TEST(BitmapFile, FailedSavesThrowAndKeepTheOldFile) {
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    { std::ofstream(base + "/keep.xyz") << "old"; }
    EXPECT_THROW(SaveBitmapToFile(Pattern(2, 2), base + "/keep.xyz"), TBitmapFileException);
    std::ifstream in(base + "/keep.xyz");
    std::string content;
    in >> content;
    EXPECT_EQ(content, "old");
    EXPECT_THROW(SaveBitmapToFile(Pattern(2, 2), base + "/no/such/folder/a.bmp"), TBitmapFileException);
}
