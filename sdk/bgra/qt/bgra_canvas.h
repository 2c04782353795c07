// Text and shape drawing on a TBGRABitmap through a QPainter on the bitmap's own pixels.
#pragma once

#include "bgra/bgra_bitmap.h"

#include <QImage>
#include <QPainter>

#include <string>

struct TBGRAFont {
    std::string Name = "DejaVu Sans";
    int Height = 12; // pixels
    bool Bold = false;
    bool Italic = false;
    bool Antialiasing = true;
};

enum class TTextAlignment { taLeftJustify, taCenter, taRightJustify };
enum class TTextLayout { tlTop, tlCenter, tlBottom };

struct TBGRATextStyle {
    TTextAlignment Alignment = TTextAlignment::taLeftJustify;
    TTextLayout Layout = TTextLayout::tlTop;
    bool Wordbreak = false;
};

// Paints while it lives; the bitmap must not be resized meanwhile. Needs a QGuiApplication.
class TBGRACanvas {
public:
    explicit TBGRACanvas(TBGRABitmap& bitmap);
    ~TBGRACanvas();
    TBGRACanvas(const TBGRACanvas&) = delete;
    TBGRACanvas& operator=(const TBGRACanvas&) = delete;

    // For lines, shapes and anything else QPainter draws; inactive on an empty bitmap.
    QPainter& Painter() { return painter_; }

    // Text (UTF-8) with its top-left corner at (x, y).
    void TextOut(int x, int y, const std::string& text, const TBGRAFont& font, TBGRAPixel color);
    // Text laid out in the rectangle by the style, clipped to it.
    void TextRect(const TRect& rect, const std::string& text, const TBGRATextStyle& style,
                  const TBGRAFont& font, TBGRAPixel color);
    TSize TextSize(const std::string& text, const TBGRAFont& font);

private:
    void UseFont(const TBGRAFont& font, TBGRAPixel color);

    QImage image_;
    QPainter painter_;
};
