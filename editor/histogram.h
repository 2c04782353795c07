// THistogram: the counts of a picture's red, green, blue, alpha and luminance values, smoothed, and
// their drawing into a picture of any size with a set of drawing options.
#pragma once

#include "bgra/bgra_bitmap.h"

#include <array>
#include <cstdint>

using THistogramBins = std::array<std::uint64_t, 256>;

struct THistogramCounts {
    THistogramBins Red{};
    THistogramBins Green{};
    THistogramBins Blue{};
    THistogramBins Alpha{};
    THistogramBins Luminance{};
    // round(100 / pixels * 10000): one pixel's share in ten-thousandths of a per cent.
    std::int64_t ScaleFactor = 0;
};

struct THistogramStyle {
    std::int32_t BarLength = 80;
    TBGRAPixel BarShade = BGRA(0x3C, 0x3C, 0x3C);
    TBGRAPixel BackgroundColor = BGRA(0, 0, 0);
    TBGRAPixel BackgroundEndColor = BGRA(0x20, 0x20, 0x20);
    TBGRAPixel RedColor = BGRA(0xA0, 0, 0);
    TBGRAPixel GreenColor = BGRA(0, 0xA0, 0);
    TBGRAPixel BlueColor = BGRA(0x30, 0x30, 0xA0);
    TBGRAPixel AlphaColor = BGRA(0x40, 0x40, 0x40);
    TBGRAPixel LuminanceColor = BGRA(0x90, 0x90, 0x90);
    TBGRAPixel LabelColor = BGRA(0xFF, 0xFF, 0xFF);
};

// Elements of the option set.
enum THistogramOption {
    hoBars = 0,
    hoShadedBars = 1,
    hoRed = 2,
    hoGreen = 3,
    hoBlue = 4,
    hoAlpha = 5,
    hoLuminance = 6,
    hoTopMargin = 7,
    hoBottomMargin = 8,
    hoLines = 9,
    hoGradientBackground = 10,
    hoUnused11 = 11,
    hoLabelsOnOutput = 12,
    hoLabelsBeforeStretch = 13,
    hoBaseLine = 14,
    hoUnused15 = 15,
    hoUnused16 = 16,
};

// Counts every pixel; a picture without pixels leaves the counts as they are.
void CountHistogram(const TBGRABitmap& picture, THistogramCounts& counts);
// One pass from bin 1 to 254 in place: a bin between two non-zero neighbours a and b takes (a + b) div 2
// when it is 0 or when |a - b| * 100 is below 30 * ((a + b) div 2).
void SmoothHistogramBins(THistogramBins& bins);

class THistogram {
public:
    // Luminance as a line with both margins.
    THistogram();

    THistogramStyle Style;
    // Not owned; null draws nothing but the background.
    void SetSource(const TBGRABitmap* picture) { source_ = picture; }
    // A changed size makes the output picture anew.
    void SetOutputSize(int width, int height);
    int OutputWidth() const { return output_.Width(); }
    int OutputHeight() const { return output_.Height(); }

    void IncludeOptions(std::initializer_list<THistogramOption> options);
    void ExcludeOptions(std::initializer_list<THistogramOption> options);
    void ClearOptions();
    bool HasOption(THistogramOption option) const { return (options_ >> option) & 1u; }
    // The set as bits, one per element.
    std::uint32_t Options() const { return options_; }
    // The drawing flags: 1 shifted left by each present element, element 11 left out.
    std::uint32_t Flags() const { return flags_; }

    // Counts the source, smooths the counts and draws them; the output is owned by the histogram.
    const TBGRABitmap& GetPicture();
    const THistogramCounts& Counts() const { return counts_; }

private:
    void Draw();
    void DrawChannel(TBGRABitmap& work, const THistogramBins& bins, TBGRAPixel color, int baseLine,
                     int drawingHeight) const;
    void DrawLabels(TBGRABitmap& picture) const;

    const TBGRABitmap* source_ = nullptr;
    TBGRABitmap output_{1, 1};
    THistogramCounts counts_;
    std::uint32_t options_ = 0;
    std::uint32_t flags_ = 0;
};
