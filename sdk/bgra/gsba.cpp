#include "bgra/gsba.h"

#include "bgra/gamma.h"

#include <algorithm>
#include <cmath>

namespace {

double HueToChannel(double p, double q, double t) {
    if (t < 0)
        t += 1;
    if (t >= 1)
        t -= 1;
    if (t < 1.0 / 6)
        return p + (q - p) * 6 * t;
    if (t < 0.5)
        return q;
    if (t < 2.0 / 3)
        return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

uint8_t Compress(double linear) {
    const double v = std::nearbyint(std::clamp(linear, 0.0, 1.0) * 65535.0);
    return GammaCompression(uint16_t(v));
}

} // namespace

TGSBAPixel BGRAToGSBA(TBGRAPixel pixel) {
    const double r = GammaExpansion(pixel.red) / 65535.0;
    const double g = GammaExpansion(pixel.green) / 65535.0;
    const double b = GammaExpansion(pixel.blue) / 65535.0;
    const double maxC = std::max({r, g, b});
    const double minC = std::min({r, g, b});
    const double l = (maxC + minC) / 2;

    TGSBAPixel out;
    out.alpha = uint16_t(pixel.alpha * 257);
    out.lightness = uint16_t(std::nearbyint(l * 65535.0));
    const double d = maxC - minC;
    if (d <= 0)
        return out;

    const double s = l > 0.5 ? d / (2 - maxC - minC) : d / (maxC + minC);
    double h;
    if (maxC == r)
        h = (g - b) / d + (g < b ? 6 : 0);
    else if (maxC == g)
        h = (b - r) / d + 2;
    else
        h = (r - g) / d + 4;
    out.saturation = uint16_t(std::nearbyint(std::min(s, 1.0) * 65535.0));
    out.hue = uint16_t(long(std::nearbyint(h / 6 * 65536.0)) & 0xFFFF);
    return out;
}

TBGRAPixel GSBAToBGRA(TGSBAPixel pixel) {
    const double h = pixel.hue / 65536.0;
    const double s = pixel.saturation / 65535.0;
    const double l = pixel.lightness / 65535.0;
    const uint8_t alpha = uint8_t(pixel.alpha >> 8);
    if (pixel.saturation == 0) {
        const uint8_t grey = Compress(l);
        return BGRA(grey, grey, grey, alpha);
    }
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    return BGRA(Compress(HueToChannel(p, q, h + 1.0 / 3)), Compress(HueToChannel(p, q, h)),
                Compress(HueToChannel(p, q, h - 1.0 / 3)), alpha);
}
