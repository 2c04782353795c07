#include "editor/histogram.h"

#include "bgra/qt/bgra_qimage.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

std::uint8_t Mix(std::uint8_t from, std::uint8_t to, int step, int steps) {
    if (steps <= 1)
        return from;
    return std::uint8_t(std::nearbyint(from + double(to - from) * step / (steps - 1)));
}

TBGRAPixel MixColor(TBGRAPixel from, TBGRAPixel to, int step, int steps) {
    return BGRA(Mix(from.red, to.red, step, steps), Mix(from.green, to.green, step, steps),
                Mix(from.blue, to.blue, step, steps), Mix(from.alpha, to.alpha, step, steps));
}

// A vertical one-pixel gradient from y0 (colour c0) to y1 (colour c1), both included, inside the picture.
void VerticalGradient(TBGRABitmap& picture, int x, int y0, int y1, TBGRAPixel c0, TBGRAPixel c1) {
    const int steps = y1 - y0 + 1;
    for (int y = std::max(y0, 0); y <= std::min(y1, picture.Height() - 1); ++y)
        picture.SetPixel(x, y, MixColor(c0, c1, y - y0, steps));
}

} // namespace

void CountHistogram(const TBGRABitmap& picture, THistogramCounts& counts) {
    const std::uint64_t pixels =
        std::uint64_t(std::max(picture.Width(), 0)) * std::uint64_t(std::max(picture.Height(), 0));
    if (pixels == 0)
        return;
    counts.Red.fill(0);
    counts.Green.fill(0);
    counts.Blue.fill(0);
    counts.Alpha.fill(0);
    counts.Luminance.fill(0);
    counts.ScaleFactor = std::int64_t(std::nearbyint(100.0 / double(pixels) * 10000));
    for (int y = 0; y < picture.Height(); ++y) {
        const TBGRAPixel* row = picture.ScanLine(y);
        for (int x = 0; x < picture.Width(); ++x) {
            const TBGRAPixel p = row[x];
            ++counts.Red[p.red];
            ++counts.Green[p.green];
            ++counts.Blue[p.blue];
            ++counts.Alpha[p.alpha];
            const int luminance = int(std::nearbyint((p.red + p.green + p.blue) / 3.0));
            ++counts.Luminance[std::size_t(std::min(luminance, 255))];
        }
    }
    for (THistogramBins* bins : {&counts.Alpha, &counts.Red, &counts.Green, &counts.Blue, &counts.Luminance})
        SmoothHistogramBins(*bins);
}

void SmoothHistogramBins(THistogramBins& bins) {
    for (std::size_t i = 1; i < 255; ++i) {
        const std::uint64_t a = bins[i - 1];
        const std::uint64_t b = bins[i + 1];
        if (a == 0 || b == 0)
            continue;
        const std::uint64_t average = (a + b) / 2;
        const std::uint64_t difference = a > b ? a - b : b - a;
        if (bins[i] == 0 || difference * 100 < 30 * average)
            bins[i] = average;
    }
}

THistogram::THistogram() {
    IncludeOptions({hoLuminance, hoTopMargin, hoBottomMargin, hoLines, hoUnused16});
}

void THistogram::SetOutputSize(int width, int height) {
    if (width != output_.Width() || height != output_.Height())
        output_ = TBGRABitmap(std::max(width, 1), std::max(height, 1));
}

void THistogram::IncludeOptions(std::initializer_list<THistogramOption> options) {
    for (THistogramOption option : options)
        options_ |= 1u << option;
    flags_ = options_ & ~(1u << hoUnused11);
}

void THistogram::ExcludeOptions(std::initializer_list<THistogramOption> options) {
    for (THistogramOption option : options)
        options_ &= ~(1u << option);
    flags_ = options_ & ~(1u << hoUnused11);
}

void THistogram::ClearOptions() {
    options_ = 0;
    flags_ = 0;
}

const TBGRABitmap& THistogram::GetPicture() {
    if (source_)
        CountHistogram(*source_, counts_);
    Draw();
    return output_;
}

void THistogram::DrawChannel(TBGRABitmap& work, const THistogramBins& bins, TBGRAPixel color, int baseLine,
                             int drawingHeight) const {
    const int height = work.Height();
    TBGRABitmap channel(256, height);
    const bool bars = HasOption(hoBars), shaded = HasOption(hoShadedBars), lines = HasOption(hoLines);
    const int largest = std::max({int(color.red), int(color.green), int(color.blue), 1});
    const TBGRAPixel shadedColor =
        BGRA(std::uint8_t(std::nearbyint(double(color.red) / largest * Style.BarShade.red)),
             std::uint8_t(std::nearbyint(double(color.green) / largest * Style.BarShade.green)),
             std::uint8_t(std::nearbyint(double(color.blue) / largest * Style.BarShade.blue)));
    QImage image = BitmapAsQImage(channel);
    QPainter painter(&image);
    painter.setPen(QColor(color.red, color.green, color.blue, color.alpha));
    QPoint previous;
    for (int i = 0; i < 256; ++i) {
        const double scaled =
            double(counts_.ScaleFactor) * double(bins[std::size_t(i)]) * drawingHeight / 10000;
        const int y = baseLine - int(std::nearbyint(std::min(scaled, 1e9)));
        if (bars)
            VerticalGradient(channel, i, y, std::min(y + Style.BarLength - 1, baseLine), color,
                             BGRA(0, 0, 0));
        if (shaded) {
            const int top = std::min(y + Style.BarLength, baseLine);
            VerticalGradient(channel, i, top, baseLine, BGRA(0, 0, 0), shadedColor);
            for (int row = std::max(y, 0); row <= std::min(baseLine, height - 1); ++row)
                channel.ScanLine(row)[i].alpha = 255;
        }
        const QPoint point(i, y);
        if (lines && i > 0)
            painter.drawLine(previous, point);
        if (!bars && !shaded && !lines)
            painter.drawLine(point, QPoint(i, baseLine));
        previous = point;
    }
    painter.end();
    work.PutImage(0, 0, channel, TDrawMode::dmDrawWithTransparency);
}

void THistogram::DrawLabels(TBGRABitmap& picture) const {
    QImage image = BitmapAsQImage(picture);
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(QColor(Style.LabelColor.red, Style.LabelColor.green, Style.LabelColor.blue));
    const QFontMetrics metrics(font);
    const int top = picture.Height() - 1 - metrics.boundingRect("M").height();
    painter.drawText(QRect(1, top, picture.Width(), metrics.height()), Qt::AlignLeft | Qt::AlignTop, "0");
    painter.drawText(QRect(0, top, picture.Width() - 1, metrics.height()), Qt::AlignRight | Qt::AlignTop,
                     "255");
}

void THistogram::Draw() {
    const int height = output_.Height();
    const int baseLine = HasOption(hoBottomMargin) ? height - 21 : height - 1;
    const int top = HasOption(hoTopMargin) ? height / 10 : 0;
    const int drawingHeight = baseLine - top + 1;
    TBGRABitmap work(256, height);
    for (int x = 0; x < 255; ++x) {
        const TBGRAPixel color = HasOption(hoGradientBackground)
                                     ? MixColor(Style.BackgroundColor, Style.BackgroundEndColor, x, 255)
                                     : Style.BackgroundColor;
        work.FillRect(TRect{x, 0, x + 1, height - 1}, color);
    }
    if (HasOption(hoBaseLine) && baseLine >= 0)
        work.FillRect(TRect{0, baseLine, 256, baseLine + 1}, BGRAWhite);
    if (source_) {
        const struct {
            THistogramOption Option;
            const THistogramBins& Bins;
            TBGRAPixel Color;
        } channels[] = {{hoRed, counts_.Red, Style.RedColor},
                        {hoGreen, counts_.Green, Style.GreenColor},
                        {hoBlue, counts_.Blue, Style.BlueColor},
                        {hoAlpha, counts_.Alpha, Style.AlphaColor},
                        {hoLuminance, counts_.Luminance, Style.LuminanceColor}};
        for (const auto& channel : channels) {
            if (HasOption(channel.Option))
                DrawChannel(work, channel.Bins, channel.Color, baseLine, drawingHeight);
        }
    }
    if (HasOption(hoLabelsBeforeStretch))
        DrawLabels(work);
    output_ = work.Resample(output_.Width(), height, TResampleMode::rmSimpleStretch);
    if (HasOption(hoLabelsOnOutput))
        DrawLabels(output_);
}
