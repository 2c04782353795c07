// Drawing a TBGRABitmap turned by any angle about its centre.
#include "bgra/bgra_bitmap.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

bool IsWhole(double v) {
    return std::fabs(v - std::nearbyint(v)) < 1e-9;
}

struct Premultiplied {
    double r = 0, g = 0, b = 0, a = 0;
};

Premultiplied Sample(const TBGRABitmap& src, int x, int y) {
    if (x < 0 || y < 0 || x >= src.Width() || y >= src.Height())
        return {};
    const TBGRAPixel p = src.ScanLine(y)[x];
    return {double(p.red) * p.alpha, double(p.green) * p.alpha, double(p.blue) * p.alpha, double(p.alpha)};
}

// Bilinear sample at a position in pixel-index coordinates (pixel centres at whole numbers).
TBGRAPixel Bilinear(const TBGRABitmap& src, double sx, double sy) {
    const double fx = std::floor(sx), fy = std::floor(sy);
    const int x0 = int(fx), y0 = int(fy);
    const double tx = sx - fx, ty = sy - fy;
    const Premultiplied p00 = Sample(src, x0, y0), p10 = Sample(src, x0 + 1, y0);
    const Premultiplied p01 = Sample(src, x0, y0 + 1), p11 = Sample(src, x0 + 1, y0 + 1);
    const double w00 = (1 - tx) * (1 - ty), w10 = tx * (1 - ty), w01 = (1 - tx) * ty, w11 = tx * ty;
    const double a = w00 * p00.a + w10 * p10.a + w01 * p01.a + w11 * p11.a;
    const double alpha = std::nearbyint(a);
    if (alpha <= 0)
        return BGRAPixelTransparent;
    auto channel = [&](double Premultiplied::*c) {
        const double v = (w00 * (p00.*c) + w10 * (p10.*c) + w01 * (p01.*c) + w11 * (p11.*c)) / a;
        return uint8_t(std::clamp(std::nearbyint(v), 0.0, 255.0));
    };
    return BGRA(channel(&Premultiplied::r), channel(&Premultiplied::g), channel(&Premultiplied::b),
                uint8_t(std::min(alpha, 255.0)));
}

} // namespace

void TBGRABitmap::DrawRotated(const TBGRABitmap& source, double centerX, double centerY, double angle,
                              uint8_t opacity) {
    if (source.Empty() || Empty() || !std::isfinite(angle))
        return;
    angle = std::fmod(angle, 360.0);
    const double turns = angle / 90.0;
    if (IsWhole(turns)) {
        const int k = int(((long long)std::nearbyint(turns) % 4 + 4) % 4);
        const TBGRABitmap turned = k == 0   ? source
                                   : k == 1 ? source.RotateCW()
                                   : k == 2 ? source.RotateUD()
                                            : source.RotateCCW();
        const double left = centerX - turned.Width() / 2.0;
        const double top = centerY - turned.Height() / 2.0;
        if (IsWhole(left) && IsWhole(top)) {
            PutImage(int(std::nearbyint(left)), int(std::nearbyint(top)), turned,
                     TDrawMode::dmDrawWithTransparency, opacity);
            return;
        }
    }

    const double rad = angle * kPi / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    const double hw = source.Width() / 2.0, hh = source.Height() / 2.0;
    // Bounding box of the turned source, one pixel wider for the bilinear border.
    const double ex = std::fabs(c) * hw + std::fabs(s) * hh + 1;
    const double ey = std::fabs(s) * hw + std::fabs(c) * hh + 1;
    const TRect box = TRect{int(std::floor(centerX - ex)), int(std::floor(centerY - ey)),
                            int(std::ceil(centerX + ex)), int(std::ceil(centerY + ey))}
                          .Intersect(clip_);
    for (int y = box.Top; y < box.Bottom; ++y) {
        TBGRAPixel* row = ScanLine(y);
        const double vy = y + 0.5 - centerY;
        for (int x = box.Left; x < box.Right; ++x) {
            const double vx = x + 0.5 - centerX;
            // Inverse of a clockwise turn on screen (y pointing down).
            const double ux = c * vx + s * vy;
            const double uy = -s * vx + c * vy;
            const TBGRAPixel p = Bilinear(source, hw + ux - 0.5, hh + uy - 0.5);
            DrawPixelGamma(row[x], p, opacity);
        }
    }
}
