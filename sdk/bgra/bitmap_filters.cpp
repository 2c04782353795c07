// Sharpen, fast radial blur and grey copy of TBGRABitmap.
#include "bgra/bgra_bitmap.h"
#include "bgra/gamma.h"
#include "bgra/rounding.h"
#include "bgra/row_bands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

uint64_t DivRoundEven(uint64_t n, uint64_t d) {
    const uint64_t q = n / d, r = n % d;
    if (2 * r > d || (2 * r == d && (q & 1)))
        return q + 1;
    return q;
}

// Premultiplied channels on one scale: colour * alpha for red, green, blue, and alpha * 255.
using Premul = std::array<uint16_t, 4>;

// One box pass along a line of n values `step` apart; the window shrinks at the ends.
void BoxPass(Premul* data, int n, size_t step, int half, std::vector<Premul>& scratch) {
    scratch.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        scratch[size_t(i)] = data[size_t(i) * step];
    std::array<uint64_t, 4> sum{};
    int lo = 0, hi = -1; // window [lo, hi] of scratch summed so far
    for (int i = 0; i < n; ++i) {
        const int wantLo = std::max(0, i - half), wantHi = std::min(n - 1, i + half);
        while (hi < wantHi) {
            ++hi;
            for (int c = 0; c < 4; ++c)
                sum[c] += scratch[size_t(hi)][c];
        }
        while (lo < wantLo) {
            for (int c = 0; c < 4; ++c)
                sum[c] -= scratch[size_t(lo)][c];
            ++lo;
        }
        const uint64_t count = uint64_t(hi - lo + 1);
        Premul& out = data[size_t(i) * step];
        for (int c = 0; c < 4; ++c)
            out[c] = uint16_t(DivRoundEven(sum[c], count));
    }
}

} // namespace

TBGRABitmap TBGRABitmap::FilterSharpen(float strength) const {
    TBGRABitmap out(*this);
    out.NoClip();
    const double s = strength;
    auto sharpen = [s](uint8_t v, double sum, int count) { return RoundToByte(v + s * (v - sum / count)); };
    // Any pixel: its visible neighbours inside the picture.
    auto general = [&](int x, int y) {
        const TBGRAPixel c = ScanLine(y)[x];
        if (c.alpha == 0)
            return;
        double sr = 0, sg = 0, sb = 0;
        int count = 0;
        for (int ny = std::max(0, y - 1); ny <= std::min(height_ - 1, y + 1); ++ny)
            for (int nx = std::max(0, x - 1); nx <= std::min(width_ - 1, x + 1); ++nx) {
                const TBGRAPixel n = ScanLine(ny)[nx];
                if ((nx == x && ny == y) || n.alpha == 0)
                    continue;
                sr += n.red;
                sg += n.green;
                sb += n.blue;
                ++count;
            }
        if (count > 0)
            out.ScanLine(y)[x] = BGRA(sharpen(c.red, sr, count), sharpen(c.green, sg, count),
                                      sharpen(c.blue, sb, count), c.alpha);
    };
    // Inside the picture the neighbours' sum is a whole number up to 8 * 255: for a large picture every
    // result is looked up in a table of the rule's values instead of worked out again.
    constexpr int Sums = 8 * 255 + 1;
    std::vector<uint8_t> table;
    if (NbPixels() >= size_t(16) * 256 * Sums / 8) {
        table.resize(size_t(256) * Sums);
        for (int v = 0; v < 256; ++v)
            for (int sum = 0; sum < Sums; ++sum)
                table[size_t(v) * Sums + size_t(sum)] = sharpen(uint8_t(v), sum, 8);
    }
    auto interior = [&](uint8_t v, int sum) {
        return table.empty() ? sharpen(v, sum, 8) : table[size_t(v) * Sums + size_t(sum)];
    };
    ForEachRowBand(height_, [&](int begin, int end) {
        // Per column of the three rows: the sums of red, green and blue, and whether all three are
        // visible. The neighbours' sums are whole numbers, exact in any order.
        struct TColumn {
            int Red, Green, Blue;
            bool Visible;
        };
        std::vector<TColumn> columns(size_t(std::max(width_, 0)));
        for (int y = begin; y < end; ++y) {
            if (y == 0 || y == height_ - 1 || width_ < 3) {
                for (int x = 0; x < width_; ++x)
                    general(x, y);
                continue;
            }
            const TBGRAPixel* above = ScanLine(y - 1);
            const TBGRAPixel* row = ScanLine(y);
            const TBGRAPixel* below = ScanLine(y + 1);
            TBGRAPixel* target = out.ScanLine(y);
            for (int x = 0; x < width_; ++x)
                columns[size_t(x)] = TColumn{above[x].red + row[x].red + below[x].red,
                                             above[x].green + row[x].green + below[x].green,
                                             above[x].blue + row[x].blue + below[x].blue,
                                             above[x].alpha != 0 && row[x].alpha != 0 && below[x].alpha != 0};
            general(0, y);
            for (int x = 1; x < width_ - 1; ++x) {
                const TColumn& l = columns[size_t(x) - 1];
                const TColumn& m = columns[size_t(x)];
                const TColumn& r = columns[size_t(x) + 1];
                if (!(l.Visible && m.Visible && r.Visible)) {
                    general(x, y);
                    continue;
                }
                const TBGRAPixel c = row[x];
                target[x] = BGRA(interior(c.red, l.Red + m.Red + r.Red - c.red),
                                 interior(c.green, l.Green + m.Green + r.Green - c.green),
                                 interior(c.blue, l.Blue + m.Blue + r.Blue - c.blue), c.alpha);
            }
            general(width_ - 1, y);
        }
    });
    return out;
}

TBGRABitmap TBGRABitmap::FilterBlurRadial(double radius) const {
    TBGRABitmap out(*this);
    out.NoClip();
    if (!(radius > 0) || Empty())
        return out;
    const int half = std::max(1, int(std::nearbyint(std::min(radius, 1e6) / 3)));
    const TBGRAPixel* pixels = Data();
    TBGRAPixel* outPixels = out.Data();
    std::vector<Premul> buf(NbPixels());
    for (size_t i = 0; i < NbPixels(); ++i) {
        const TBGRAPixel p = pixels[i];
        buf[i] = Premul{uint16_t(p.red * p.alpha), uint16_t(p.green * p.alpha), uint16_t(p.blue * p.alpha),
                        uint16_t(p.alpha * 255)};
    }
    std::vector<Premul> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height_; ++y)
            BoxPass(&buf[size_t(y) * size_t(width_)], width_, 1, half, scratch);
        for (int x = 0; x < width_; ++x)
            BoxPass(&buf[size_t(x)], height_, size_t(width_), half, scratch);
    }
    for (size_t i = 0; i < NbPixels(); ++i) {
        const Premul& p = buf[i];
        const uint64_t alpha = DivRoundEven(p[3], 255);
        if (alpha == 0) {
            outPixels[i] = BGRAPixelTransparent;
            continue;
        }
        auto channel = [&](uint16_t v) {
            return uint8_t(std::min<uint64_t>(255, DivRoundEven(uint64_t(v) * 255, p[3])));
        };
        outPixels[i] = BGRA(channel(p[0]), channel(p[1]), channel(p[2]), uint8_t(alpha));
    }
    return out;
}

TBGRABitmap TBGRABitmap::FilterGrayscale() const {
    TBGRABitmap out(*this);
    out.NoClip();
    for (TBGRAPixel *p = out.Data(), *end = p + out.NbPixels(); p != end; ++p) {
        const double y =
            0.299 * GammaExpansion(p->red) + 0.587 * GammaExpansion(p->green) + 0.114 * GammaExpansion(p->blue);
        const uint8_t g = GammaCompression(uint16_t(std::clamp(std::nearbyint(y), 0.0, 65535.0)));
        *p = BGRA(g, g, g, p->alpha);
    }
    return out;
}
