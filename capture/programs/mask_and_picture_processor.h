// The mask-and-photo processor: turns the backlit mask shot into a mask by one of five algorithms and
// writes it into the alpha channel of the picture shot.
#pragma once

#include "bgra/bgra_bitmap.h"
#include "programs/mask_and_picture.h"

#include <array>
#include <cstdint>

using TLevelHistogram = std::array<std::int32_t, 256>;

class TMaskAndPictureProcessor {
public:
    // Keeps the pair (not owned) and copies its settings, which the caller may then change.
    explicit TMaskAndPictureProcessor(TMaskAndPicture& pair);

    TMaskAndPictureParams Params;

    // Mode 1 the histogram cut-out, 2 to 4 texture refinement (majority, sum of twelve, outer ring),
    // 5 blur refinement, any other value no mask computation; then every picture pixel's alpha becomes
    // 255 minus the mask's red. Missing layers or layers of different size raise TMaskAndPictureException.
    void ProcessMaskAndPicture();
    // A copy of the picture layer with its new alpha.
    void GetResult(TBGRABitmap& bitmap) const;

private:
    void HistogramCutOut();
    void Refine(std::int32_t mode);

    TMaskAndPicture& pair_;
};

// The building blocks, for the processor and its tests.
namespace mask_and_picture {

// Fixed point (times 10000): a double to four decimals with halves to even, back to a whole number
// with halves up, and to a byte (0 below 0, 255 above 255).
std::int64_t ToFixed(double value);
std::int64_t FixedToInt(std::int64_t fixed);
std::uint8_t FixedToByte(std::int64_t fixed);

// Six smoothing passes over a level histogram (normalised to 0..255, averaged in groups of four at
// four phases).
TLevelHistogram SmoothHistogram(const TLevelHistogram& histogram, bool ignoreWhite);
// The bright background peak: the largest bin from 127 up (first on ties), or of all bins when those
// are all 0.
int HistogramPeak(const TLevelHistogram& histogram);
// The lower and upper edges of the peak's hill.
int HistogramLowerEdge(const TLevelHistogram& histogram, int peak);
int HistogramUpperEdge(const TLevelHistogram& histogram, int peak);

// Into the target (same size as the source): black the 4-connected pure black regions of the source
// that hold a horizontal run longer than `minimumRun`, with the pixels bordering them; white elsewhere.
void KeepLargeDarkRegions(const TBGRABitmap& source, TBGRABitmap& target, int minimumRun);
// Paints every pixel reachable from the seed through pixels of another colour than `color`.
void FloodFillThrough(TBGRABitmap& bitmap, int x, int y, TBGRAPixel color);
// One smoothing pass along every row of a grey mask (columns 2 to width - 5).
void SmoothRows(TBGRABitmap& mask);

} // namespace mask_and_picture
