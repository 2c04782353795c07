#include "imaging/picture_geometry.h"

#include "core/common_exceptions.h"
#include "core/format.h"
#include "imaging/picture_colors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace {

constexpr double kPi = 3.14159265358979323846;

int Round(double v) {
    return int(std::nearbyint(v));
}

} // namespace

int PointsDistance(TPoint a, TPoint b) {
    const float dx = float(a.x - b.x), dy = float(a.y - b.y);
    return int(std::nearbyint(FastSqrt(dx * dx + dy * dy)));
}

TRect ClipRectToImage(const TRect& rect, int width, int height) {
    if (rect.Left > width || rect.Top > height)
        return TRect{0, 0, width, height};
    return TRect{std::max(rect.Left, 0), std::max(rect.Top, 0), std::min(rect.Right, width),
                 std::min(rect.Bottom, height)};
}

void CropImage(TBGRABitmap& picture, const TRect& rect, bool keepSize) {
    const TRect r = ClipRectToImage(rect, picture.Width(), picture.Height());
    if (!keepSize && r.Width() > 0 && r.Height() > 0) {
        picture.CropInPlace(r);
        return;
    }
    TBGRABitmap part = picture.GetPart(r);
    if (!keepSize) {
        picture = std::move(part);
        return;
    }
    TBGRABitmap result(picture.Width(), picture.Height());
    result.PutImage(r.Left, r.Top, part, TDrawMode::dmDrawWithTransparency);
    picture = std::move(result);
}

void CheckCropRect(const TRect& rect, double width, double height) {
    const bool known = width > 0 && height > 0;
    const bool inside =
        !known || (rect.Left < width && rect.Top < height && rect.Right > 0 && rect.Bottom > 0);
    if (rect.Right <= rect.Left || rect.Bottom <= rect.Top || !inside) {
        throw TIntendedException(FORMAT("Cannot crop: the rectangle %d,%d,%d,%d has no area inside the "
                                           "%d x %d picture.",
                                           rect.Left, rect.Top, rect.Right, rect.Bottom,
                                           std::int32_t(std::nearbyint(width)),
                                           std::int32_t(std::nearbyint(height))));
    }
}

TSize GetRotatedSize(int width, int height, double angle) {
    const double a = angle * kPi / 180;
    const double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    return TSize{Round(c * width + s * height), Round(s * width + c * height)};
}

TSize GetRotatedSize(const TBGRABitmap& picture, double angle) {
    return GetRotatedSize(picture.Width(), picture.Height(), angle);
}

TBGRABitmap RotateImage(const TBGRABitmap& picture, double angle, bool keepSize) {
    const TSize size = GetRotatedSize(picture, angle);
    TBGRABitmap rotated(size.cx, size.cy);
    rotated.DrawRotated(picture, size.cx / 2.0, size.cy / 2.0, angle);
    if (!keepSize || rotated.Empty())
        return rotated;
    const int w = picture.Width(), h = picture.Height();
    const TSize fit = h < w ? TSize{Round(double(h) * size.cx / size.cy), h}
                            : TSize{w, Round(double(w) * size.cy / size.cx)};
    const TBGRABitmap stretched = rotated.Resample(fit.cx, fit.cy, TResampleMode::rmSimpleStretch);
    TBGRABitmap result(w, h);
    result.PutImage((w - fit.cx) / 2, (h - fit.cy) / 2, stretched, TDrawMode::dmDrawWithTransparency);
    return result;
}

TBGRABitmap RotateImageKeepSize(const TBGRABitmap& picture, double angle) {
    TBGRABitmap result(picture.Width(), picture.Height());
    result.DrawRotated(picture, picture.Width() / 2.0, picture.Height() / 2.0, angle);
    return result;
}
