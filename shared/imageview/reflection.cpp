#include "imageview/reflection.h"

#include <algorithm>
#include <cmath>
#include <cstring>

TBGRABitmap ApplyReflection(const TBGRABitmap& bitmap, const TReflectionParameters& parameters) {
    const double position = std::clamp(parameters.PositionFromTop, 0.0, 1.0);
    const int line = int(std::nearbyint(bitmap.Height() * position));
    return MakeReflection(bitmap, line, parameters.Intensity, 0.0, parameters.Gamma);
}

TBGRABitmap MakeReflection(const TBGRABitmap& source, int lineRow, double intensity, double extendRatio,
                           double gamma) {
    const int line = std::clamp(lineRow, 0, source.Height());
    const int width = source.Width();
    const int height = extendRatio <= 0 ? source.Height() : int(std::nearbyint((extendRatio + 1) * line));
    TBGRABitmap result(width, height);
    if (result.Empty() || source.Empty())
        return result;

    for (int y = 0; y < std::min(line, height); ++y)
        std::memcpy(result.ScanLine(y), source.ScanLine(y), source.RowSize());

    // Written as the effect always computed it: Gamma squared through the slider's tenths.
    const double exponent = ((gamma * 10) * (gamma * 10) * 0.1) / 10;
    const int span = height - 1 - line;
    for (int y = line; y < height; ++y) {
        const double t = span < 1 ? 1.0 : double(y - line) / span;
        const double fade = 1 - std::pow(t, exponent);
        const TBGRAPixel* from = source.ScanLine(std::max(2 * line - y - 1, 0));
        TBGRAPixel* to = result.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            to[x] = from[x];
            to[x].alpha = ClampToByte(intensity * (fade * from[x].alpha));
        }
    }
    return result;
}

uint8_t ClampToByte(double value) {
    if (value > 255)
        return 255;
    if (value < 0)
        return 0;
    return uint8_t(std::nearbyint(value));
}

int FindReflectionLine(const TBGRABitmap& bitmap, TBGRAPixel color, double tolerance, int runLength) {
    constexpr double scale = 0.002264118702704415; // 1 / (255 * sqrt(3))
    for (int y = bitmap.Height() - 1; y >= 0; --y) {
        const TBGRAPixel* p = bitmap.ScanLine(y);
        int run = 0;
        for (int x = 0; x < bitmap.Width(); ++x) {
            const int dr = p[x].red - color.red, dg = p[x].green - color.green, db = p[x].blue - color.blue;
            const bool background =
                p[x].alpha != 255 || std::sqrt(double(dr * dr + dg * dg + db * db)) * scale < tolerance;
            if (background) {
                run = 0;
            } else if (++run >= runLength) {
                return y;
            }
        }
    }
    return 0;
}

void MakeBitmapOpaque(TBGRABitmap& bitmap) {
    TBGRAPixel* p = bitmap.Data();
    for (size_t i = 0, n = bitmap.NbPixels(); i < n; ++i)
        p[i].alpha = 255;
}
