// The image view's retouching brushes (clone stamp, smudge, eraser) and the object-detection marks.
// Each dab changes FullPicture at full resolution and, for the brushes, the display picture at once.
#include "imageview/image_view.h"
#include "imageview/image_view_math.h"
#include "imaging/picture_geometry.h"

#include <algorithm>
#include <cstdint>

using namespace imageview_math;

namespace {

// The smudge rule of one pixel pulled towards its source with the weights ws (source) and
// wd = total - ws (pixel).
void SmudgePixel(TBGRAPixel& pixel, TBGRAPixel source, std::int32_t ws, std::int32_t total) {
    const std::int32_t wd = total - ws;
    if (pixel.alpha == 0) {
        pixel.blue = source.blue;
        pixel.green = source.green;
        pixel.red = source.red;
    } else if (source.alpha != 0) {
        pixel.blue = std::uint8_t((wd * pixel.blue + ws * source.blue) / total);
        pixel.green = std::uint8_t((wd * pixel.green + ws * source.green) / total);
        pixel.red = std::uint8_t((wd * pixel.red + ws * source.red) / total);
    }
    pixel.alpha = std::uint8_t((wd * pixel.alpha + ws * source.alpha) / total);
}

// One smudge pass over the disc of radius r about the centre, pulling from the pixels offset by
// (shiftX, shiftY); the box may be larger than the disc.
void SmudgeDisc(TBGRABitmap& bitmap, TPoint centre, int boxX, int boxY, int r, std::int32_t k, int shiftX,
                int shiftY) {
    if (r <= 0)
        return;
    const std::int32_t total = k * r;
    for (int y = std::max(centre.y - boxY, 0); y <= std::min(centre.y + boxY, bitmap.Height() - 1); ++y) {
        const int sy = y + shiftY;
        if (sy < 0 || sy >= bitmap.Height())
            continue;
        TBGRAPixel* row = bitmap.ScanLine(y);
        const TBGRAPixel* sourceRow = bitmap.ScanLine(sy);
        for (int x = std::max(centre.x - boxX, 0); x <= std::min(centre.x + boxX, bitmap.Width() - 1); ++x) {
            const int sx = x + shiftX;
            if (sx < 0 || sx >= bitmap.Width())
                continue;
            const int d = PointsDistance(TPoint{x, y}, centre);
            if (d > r)
                continue;
            SmudgePixel(row[x], sourceRow[sx], std::max(r - d, 0), total);
        }
    }
}

// One eraser pass: clears the centre, lowers alpha to alpha * t * f towards the rim (t = d / r).
void EraseDisc(TBGRABitmap& bitmap, TPoint centre, int r, double f) {
    if (r <= 0)
        return;
    for (int y = std::max(centre.y - r, 0); y <= std::min(centre.y + r, bitmap.Height() - 1); ++y) {
        TBGRAPixel* row = bitmap.ScanLine(y);
        for (int x = std::max(centre.x - r, 0); x <= std::min(centre.x + r, bitmap.Width() - 1); ++x) {
            TBGRAPixel& pixel = row[x];
            const int d = PointsDistance(TPoint{x, y}, centre);
            if (d > r || pixel.alpha == 0)
                continue;
            const double t = double(d) / r;
            if (t < 0.05) {
                pixel = BGRAPixelTransparent;
                continue;
            }
            const int a = std::clamp(Rnd(pixel.alpha * t * f), 0, 255);
            if (a < pixel.alpha)
                pixel.alpha = std::uint8_t(a);
            if (pixel.alpha == 0)
                pixel = BGRAPixelTransparent;
        }
    }
}

} // namespace

void TVyxBGRAImageManipulation::SetCloneSourcePoint(TPoint p) {
    cloneSourceControl_ = p;
    cloneSourceFull_ = BitmapToOriginalPoint(ViewToBitmapPoint(p));
}

void TVyxBGRAImageManipulation::CloneStamp(int x, int y, int opacity, int size) {
    TBGRABitmap& f = FullPicture;
    TBGRABitmap& d = ResampledBitmap;
    if (f.Empty() || d.Empty() || Bitmap.Empty())
        return;
    opacity = std::clamp(opacity, 0, 100);
    const TPoint p = BitmapToOriginalPoint(ViewToBitmapPoint(TPoint{x, y}));
    const double kx = double(Bitmap.Width()) / d.Width(), ky = double(Bitmap.Height()) / d.Height();
    const TPrecisionRatio s = GetSizeRatio();
    const int ex = Rnd(size * kx * s.Width), ey = Rnd(size * ky * s.Height);
    const int r = Rnd(size * kx * s.Width) / 2;
    const TPoint o{std::int16_t(p.x - cloneSourceFull_.x), std::int16_t(p.y - cloneSourceFull_.y)};
    if (ex <= 0 || ey <= 0)
        return;
    TBGRABitmap patch(2 * ex, 2 * ey);
    for (int py = std::max(p.y - ey, 0); py <= std::min(p.y + ey, f.Height() - 1); ++py)
        for (int px = std::max(p.x - ex, 0); px <= std::min(p.x + ex, f.Width() - 1); ++px) {
            if (PointsDistance(TPoint{px, py}, p) > r)
                continue;
            patch.SetPixel(px - (p.x - ex), py - (p.y - ey),
                           TImageOperations::BlendPixelsWeighted(f.GetPixel(px - o.x, py - o.y),
                                                                 std::uint16_t(opacity), f.GetPixel(px, py),
                                                                 std::uint16_t(100 - opacity)));
        }
    f.PutImage(p.x - ex, p.y - ey, patch, TDrawMode::dmLinearBlend);
    const TBGRABitmap shown = patch.Resample(Rnd(patch.Width() * s.Width), Rnd(patch.Height() * s.Height));
    d.PutImage(x - Rnd(shown.Width() * 0.5), y - Rnd(shown.Height() * 0.5), shown, TDrawMode::dmLinearBlend);
    ShowScreenLayers();
    Invalidate();
}

void TVyxBGRAImageManipulation::Smudge(int x, int y, int opacity, int size) {
    TBGRABitmap& f = FullPicture;
    TBGRABitmap& d = ResampledBitmap;
    if (d.Empty())
        return;
    std::int32_t k = (100 - opacity) / 12;
    if (k == 0)
        k = 1;
    const TPrecisionRatio s = GetSizeRatio();
    const int r = Rnd(size * 0.5 * s.Width);
    SmudgeDisc(d, TPoint{x, y}, r, r, r, k, LastMousePoint.x - x, LastMousePoint.y - y);
    ShowScreenLayers();
    if (!f.Empty()) {
        const TPoint p = BitmapToOriginalPoint(ViewToBitmapPoint(TPoint{x, y}));
        const TPoint q = BitmapToOriginalPoint(ViewToBitmapPoint(LastMousePoint));
        const double kx = double(f.Width()) / d.Width(), ky = double(f.Height()) / d.Height();
        const int bigSize = Rnd(size * kx);
        const int rf = Rnd(double(d.Width()) / f.Width() * bigSize * 0.5);
        SmudgeDisc(f, p, Rnd(bigSize * kx * 0.5), Rnd(bigSize * ky * 0.5), rf, k, q.x - p.x, q.y - p.y);
    }
    Invalidate();
}

void TVyxBGRAImageManipulation::Erase(int x, int y, int opacity, int size) {
    TBGRABitmap& f = FullPicture;
    TBGRABitmap& d = ResampledBitmap;
    if (d.Empty())
        return;
    const double factor = opacity / 100.0 + 0.5;
    EraseDisc(d, TPoint{x, y}, Rnd(size * 0.5 * GetSizeRatio().Width), factor);
    ShowScreenLayers();
    if (!f.Empty()) {
        const TPoint p = BitmapToOriginalPoint(ViewToBitmapPoint(TPoint{x, y}));
        const int rf = Rnd(double(d.Width()) / f.Width() * Rnd(double(size) * f.Width() / d.Width()) * 0.5);
        EraseDisc(f, p, rf, factor);
    }
    Invalidate();
}

void TVyxBGRAImageManipulation::MarkDetectionArea(int x, int y, int size, bool black) {
    const TBGRAPixel colour = black ? BGRABlack : BGRAWhite;
    const TPoint p = BitmapToOriginalPoint(ViewToBitmapPoint(TPoint{x, y}));
    const int r = Rnd(size * 0.5);
    TBGRABitmap& marks = DetectionMarks;
    const int left = std::clamp(p.x - r, 0, marks.Width()), right = std::clamp(p.x + r, 0, marks.Width());
    const int top = std::clamp(p.y - r, 0, marks.Height()), bottom = std::clamp(p.y + r, 0, marks.Height());
    for (int py = top; py <= bottom && py < marks.Height(); ++py)
        for (int px = left; px <= right && px < marks.Width(); ++px)
            if (PointsDistance(TPoint{px, py}, p) <= r)
                marks.ScanLine(py)[px] = colour;
}
