// The object-detection fill: flood fills from the detection points, the fill mask, and the outline.
#include "imaging/image_operations.h"
#include "imaging/picture_colors.h"
#include "imaging/picture_transparency.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int MaxCoordinate = 32767; // columns and rows are counted in 16-bit signed integers
constexpr TBGRAPixel FillColor = BGRABlack;

void CheckRange(const TBGRABitmap& bitmap) {
    if (bitmap.Width() > MaxCoordinate || bitmap.Height() > MaxCoordinate)
        throw TPictureTooLargeException(
            "The picture is too large for the object detection: " + std::to_string(bitmap.Width()) + " x " +
            std::to_string(bitmap.Height()) + " pixels, at most " + std::to_string(MaxCoordinate) +
            " in each direction.");
}

// One bit a pixel, rows of 32-bit words.
class TVisitedMap {
public:
    TVisitedMap(int width, int height) : words_((width + 31) / 32), bits_(size_t(words_) * size_t(height)) {}
    bool Test(int x, int y) const { return bits_[Index(x, y)] >> (x % 32) & 1u; }
    void Set(int x, int y) { bits_[Index(x, y)] |= 1u << (x % 32); }

private:
    size_t Index(int x, int y) const { return size_t(y) * size_t(words_) + size_t(x / 32); }
    int words_;
    std::vector<std::uint32_t> bits_;
};

// A detection point's coordinate on a picture of another size than the one it was clicked on.
std::int32_t ScaleCoordinate(std::int32_t value, int size, std::int32_t recordedSize) {
    if (recordedSize == 0)
        return value;
    const double scale = double(size) / recordedSize;
    return scale == 1 ? value : std::int32_t(std::nearbyint(value * scale));
}

} // namespace

void TImageOperations::FillFromDetectionPoint(const TBGRABitmap& source, TBGRABitmap& fillMask,
                                              std::uint8_t tolerance, std::int32_t x, std::int32_t y,
                                              std::int32_t channel) {
    CheckRange(source);
    const TRect clip = source.ClipRect();
    if (!clip.Contains(x, y))
        return;
    const float threshold = tolerance * 0.25f;
    const TBGRAPixel seed = source.GetPixel(x, y);
    TVisitedMap visited(source.Width(), source.Height());
    auto qualifies = [&](int px, int py) {
        return !visited.Test(px, py) && ColorDistance(source.ScanLine(py)[px], seed, channel) < threshold;
    };
    const TRect maskArea = TRect{0, 0, fillMask.Width(), fillMask.Height()};

    // x, y pairs; the array doubles whenever it is full.
    std::vector<int> stack;
    stack.reserve(2);
    stack.push_back(x);
    stack.push_back(y);
    auto pushRuns = [&](int row, int sx, int ex) {
        bool inRun = false;
        for (int i = sx; i <= ex; ++i) {
            const bool q = qualifies(i, row);
            if (q && !inRun) {
                stack.push_back(i);
                stack.push_back(row);
            }
            inRun = q;
        }
    };
    while (!stack.empty()) {
        const int py = stack.back();
        stack.pop_back();
        const int px = stack.back();
        stack.pop_back();
        if (!qualifies(px, py))
            continue;
        int sx = px;
        while (sx > clip.Left && qualifies(sx - 1, py))
            --sx;
        int ex = px;
        while (ex < clip.Right - 1 && qualifies(ex + 1, py))
            ++ex;
        TBGRAPixel* maskRow = maskArea.Contains(0, py) ? fillMask.ScanLine(py) : nullptr;
        for (int i = sx; i <= ex; ++i) {
            visited.Set(i, py);
            if (maskRow && i < maskArea.Right)
                maskRow[i] = FillColor;
        }
        if (py > clip.Top)
            pushRuns(py - 1, sx, ex);
        if (py < clip.Bottom - 1)
            pushRuns(py + 1, sx, ex);
    }
}

void TImageOperations::ClearAlphaOutsideMask(TBGRABitmap& bitmap, const TBGRABitmap& fillMask) {
    CheckRange(bitmap);
    const int width = std::min(bitmap.Width(), fillMask.Width());
    const int height = std::min(bitmap.Height(), fillMask.Height());
    for (int y = 0; y < height; ++y) {
        TBGRAPixel* row = bitmap.ScanLine(y);
        const TBGRAPixel* mask = fillMask.ScanLine(y);
        for (int x = 0; x < width; ++x)
            if (mask[x].red == 0)
                row[x].alpha = 0;
    }
}

void TImageOperations::DrawMaskOutline(TBGRABitmap& bitmap, TBGRAPixel color) {
    const int width = bitmap.Width();
    const int height = bitmap.Height();
    TBGRAPixel painted = color;
    painted.alpha = std::uint8_t(color.alpha - 1);
    auto opaque = [&](int x, int y) { return bitmap.ScanLine(y)[x].alpha == 255; };
    auto paint = [&](int x, int y) { bitmap.ScanLine(y)[x] = painted; };
    for (int y = 0; y < height; ++y) {
        const bool rowBelow = y < height - 1;
        for (int x = 0; x < width; ++x) {
            if (opaque(x, y)) {
                if (x < width - 1 && !opaque(x + 1, y))
                    paint(x + 1, y);
                if (x > 0 && !opaque(x - 1, y))
                    paint(x - 1, y);
                if (rowBelow && !opaque(x, y + 1))
                    paint(x, y);
            }
            if (rowBelow && opaque(x, y + 1) && !opaque(x, y))
                paint(x, y);
        }
    }
}

void TImageOperations::ApplyObjectDetection(TBGRABitmap& bitmap, const TObjectDetectionPoints& points,
                                            bool keepTransparency, std::uint8_t backgroundRed,
                                            std::uint8_t backgroundGreen, std::uint8_t backgroundBlue,
                                            std::uint8_t backgroundAlpha, bool preview,
                                            const TBGRABitmap* brushMask) {
    if (points.empty())
        return;
    CheckRange(bitmap);
    TBGRABitmap work = bitmap;
    TBGRABitmap mask(work.Width(), work.Height(), BGRAWhite);
    for (const TObjectDetectionPointItem& item : points) {
        const TObjectDetectionPoint& p = item.Point;
        const std::int32_t x = ScaleCoordinate(p.X, work.Width(), p.ImageSize.cx);
        const std::int32_t y = ScaleCoordinate(p.Y, work.Height(), p.ImageSize.cy);
        FillFromDetectionPoint(work, mask, std::uint8_t(p.Tolerance), x, y, p.RGBChannel);
    }
    if (brushMask)
        MergeBrushMask(mask, *brushMask);
    ClearAlphaOutsideMask(work, mask);
    if (!preview)
        SmoothAlphaEdges(work, 3);
    else
        DrawMaskOutline(work, BGRA(255, 0, 0));
    if (!keepTransparency) {
        bitmap.Fill(BGRA(backgroundRed, backgroundGreen, backgroundBlue, backgroundAlpha));
        FillTransparentPixels(work, GetTransparentColor());
        bitmap.PutImage(0, 0, work, TDrawMode::dmLinearBlend);
    } else {
        bitmap = std::move(work);
    }
}
