#include "imaging/picture_transparency.h"

#include "imaging/picture_colors.h"

#include <algorithm>
#include <cmath>

void ChangeTransparentPictureBackgroundToColorBackground(TBGRABitmap& picture, TBGRAPixel color) {
    TBGRABitmap result(picture.Width(), picture.Height(), color);
    result.PutImage(0, 0, picture, TDrawMode::dmDrawWithTransparency);
    picture = std::move(result);
}

void ChangeColorToTransparent(TBGRABitmap& picture, int32_t tolerance, TBGRAPixel color,
                              TBGRAPixel replacement) {
    const float limit = float(tolerance) / 4;
    TBGRAPixel* p = picture.Data();
    for (size_t i = 0; i < picture.NbPixels(); ++i)
        if (ColorDistance(p[i], color, 0) < limit)
            p[i] = replacement;
}

void FillTransparentPixels(TBGRABitmap& picture, TBGRAPixel pixel) {
    TBGRAPixel* p = picture.Data();
    for (size_t i = 0; i < picture.NbPixels(); ++i)
        if (p[i].alpha == 0)
            p[i] = pixel;
}

bool HasTransparency(const TBGRABitmap& picture) {
    const TBGRAPixel* p = picture.Data();
    return std::any_of(p, p + picture.NbPixels(), [](TBGRAPixel q) { return q.alpha != 255; });
}

bool IsUniformColor(const TBGRABitmap& picture, TBGRAPixel color) {
    const TBGRAPixel* p = picture.Data();
    return std::all_of(p, p + picture.NbPixels(), [color](TBGRAPixel q) {
        return q.red == color.red && q.green == color.green && q.blue == color.blue;
    });
}

void SmoothAlphaEdges(TBGRABitmap& picture, int steps) {
    const int passes = steps != 0 ? steps + 1 : 2;
    const int w = picture.Width(), h = picture.Height();
    for (int level = 0; passes > level + 1; ++level) {
        const uint8_t target = uint8_t(std::nearbyint(level * 255.0 / passes));
        const uint8_t next = uint8_t(std::nearbyint((level + 1) * 255.0 / passes));
        for (int y = 0; y < h; ++y) {
            TBGRAPixel* row = picture.ScanLine(y);
            for (int x = 0; x < w; ++x) {
                if (row[x].alpha != 255)
                    continue;
                const bool touches = (x + 1 < w && row[x + 1].alpha == target) ||
                                     (x > 0 && row[x - 1].alpha == target) ||
                                     (y + 1 < h && picture.ScanLine(y + 1)[x].alpha == target) ||
                                     (y > 0 && picture.ScanLine(y - 1)[x].alpha == target);
                if (touches)
                    row[x].alpha = next;
            }
        }
    }
}

void MergeBrushMask(TBGRABitmap& fillMask, const TBGRABitmap& brushMask) {
    if (fillMask.Width() != brushMask.Width() || fillMask.Height() != brushMask.Height())
        return;
    TBGRAPixel* f = fillMask.Data();
    const TBGRAPixel* b = brushMask.Data();
    for (size_t i = 0; i < fillMask.NbPixels(); ++i)
        if (b[i] == BGRAWhite || b[i] == BGRABlack) {
            f[i].red = b[i].red;
            f[i].green = b[i].green;
            f[i].blue = b[i].blue;
        }
}
