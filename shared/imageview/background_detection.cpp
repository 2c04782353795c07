#include "imageview/background_detection.h"

#include "imaging/picture_colors.h"

#include <algorithm>
#include <cmath>

void MarkBackgroundEdges(const TBGRABitmap& source, TBGRABitmap& mask, uint8_t tolerance) {
    const double threshold = tolerance * 0.25;
    mask.Fill(BGRAWhite);
    const int w = std::min(source.Width(), mask.Width());
    const int last = w - 1;
    const int h = std::min(source.Height(), mask.Height());
    const int margin = int(std::nearbyint(source.Width() * 0.15));
    for (int y = 0; y < h; ++y) {
        const TBGRAPixel* row = source.ScanLine(y);
        TBGRAPixel* out = mask.ScanLine(y);
        for (int x = 0; x < last; ++x) {
            if (ColorDistance(row[x], row[x + 1], 0) > threshold && x >= margin)
                break;
            out[x] = BGRABlack;
        }
        for (int x = last; x >= 1; --x) {
            if (ColorDistance(row[x - 1], row[x], 0) > threshold && x <= last - margin)
                break;
            out[x] = BGRABlack;
        }
    }
}

namespace {

// The column 5 left of the first object pixel beyond column 5 on the middle row, or -1.
int BackgroundColumn(const TBGRABitmap& source, uint8_t tolerance) {
    if (source.Empty())
        return -1;
    TBGRABitmap mask(source.Width(), source.Height(), BGRAWhite);
    MarkBackgroundEdges(source, mask, tolerance);
    const TBGRAPixel* row = mask.ScanLine(source.Height() / 2);
    for (int x = 6; x < mask.Width(); ++x) {
        if (row[x].red == 255 && row[x].green == 255 && row[x].blue == 255)
            return x - 5;
    }
    return -1;
}

} // namespace

TBGRAPixel DetectBackgroundColor(const TBGRABitmap& source, uint8_t tolerance) {
    const int x = BackgroundColumn(source, tolerance);
    return x < 0 ? BGRAPixelTransparent : source.GetPixel(x, source.Height() / 2);
}

TPoint FindBackgroundPoint(const TBGRABitmap& source, uint8_t tolerance) {
    const int x = BackgroundColumn(source, tolerance);
    return TPoint{std::max(x, 0), source.Height() / 2};
}
