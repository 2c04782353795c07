#include "programs/mask_and_picture_processor.h"

#include "imaging/image_operations.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace mask_and_picture {

namespace {

constexpr std::int64_t One = 10000;
constexpr TBGRAPixel PureBlack = BGRA(0, 0, 0, 255);

TBGRAPixel Grey(std::uint8_t level) {
    return BGRA(level, level, level, 255);
}

// Equal in all four channels, or both fully transparent.
bool SameColor(TBGRAPixel a, TBGRAPixel b) {
    return a == b || (a.alpha == 0 && b.alpha == 0);
}

int Round(double value) {
    return int(FixedToInt(ToFixed(value)));
}

std::int32_t MaxCount(const TLevelHistogram& h) {
    return std::max(1, *std::max_element(h.begin(), h.end()));
}

// One smoothing pass of one channel.
TLevelHistogram SmoothOnce(const TLevelHistogram& histogram, bool ignoreWhite) {
    const std::int32_t q = MaxCount(histogram);
    TLevelHistogram normalised;
    for (int i = 0; i < 256; ++i) {
        const std::uint8_t v = FixedToByte(ToFixed(histogram[size_t(i)] * 255.0 / q));
        normalised[size_t(i)] = v <= 1 ? 0 : v;
    }
    if (ignoreWhite)
        normalised[255] = 0;
    std::array<std::int64_t, 256> sum{};
    for (int k = 0; k < 4; ++k) {
        TLevelHistogram r = normalised;
        for (int start = k; start + 4 <= 256; start += 4) {
            const std::int32_t group =
                r[size_t(start)] + r[size_t(start) + 1] + r[size_t(start) + 2] + r[size_t(start) + 3];
            for (int i = start; i < start + 4; ++i)
                r[size_t(i)] = Round(group * 0.25);
        }
        for (int i = 0; i < 256; ++i)
            sum[size_t(i)] += r[size_t(i)];
    }
    TLevelHistogram result;
    for (int i = 0; i < 256; ++i)
        result[size_t(i)] = Round(double(sum[size_t(i)]) * 0.25);
    return result;
}

// The mask pixel's brightness as a fixed-point value: (red + green + blue) / 3.
std::int64_t Brightness(TBGRAPixel p) {
    return ToFixed((p.red + p.green + p.blue) / 3.0);
}

void ThresholdRed(TBGRABitmap& b, int below) {
    TBGRAPixel* p = b.Data();
    for (size_t i = 0, n = b.NbPixels(); i < n; ++i)
        p[i] = p[i].red < below ? PureBlack : BGRAWhite;
}

} // namespace

std::int64_t ToFixed(double value) {
    return std::int64_t(std::nearbyint(value * double(One)));
}

std::int64_t FixedToInt(std::int64_t fixed) {
    const std::int64_t shifted = fixed + One / 2;
    return shifted >= 0 ? shifted / One : -((-shifted + One - 1) / One);
}

std::uint8_t FixedToByte(std::int64_t fixed) {
    if (fixed < 0)
        return 0;
    if (fixed > 255 * One)
        return 255;
    return std::uint8_t(FixedToInt(fixed));
}

TLevelHistogram SmoothHistogram(const TLevelHistogram& histogram, bool ignoreWhite) {
    TLevelHistogram h = histogram;
    for (int pass = 0; pass < 6; ++pass)
        h = SmoothOnce(h, ignoreWhite);
    return h;
}

int HistogramPeak(const TLevelHistogram& h) {
    const auto upper = std::max_element(h.begin() + 127, h.end());
    if (*upper > 0)
        return int(upper - h.begin());
    return int(std::max_element(h.begin(), h.end()) - h.begin());
}

int HistogramLowerEdge(const TLevelHistogram& h, int peak) {
    // Walk down from the peak while the values do not rise and are not 0.
    int n = 0;
    for (int b = peak; b >= 0; --b)
        if (h[size_t(b)] == 0 || (b < peak && h[size_t(b)] > h[size_t(b) + 1])) {
            n = b;
            break;
        }
    int j = 0;
    for (int b = n + 2; b <= 255; ++b)
        if (h[size_t(b)] > h[size_t(n) + 1]) {
            j = b;
            break;
        }
    return int(std::nearbyint((n + j) * 0.5));
}

int HistogramUpperEdge(const TLevelHistogram& h, int peak) {
    int u = 255;
    for (int b = peak; b <= 255; ++b)
        if (h[size_t(b)] == 0 || (b > peak && h[size_t(b)] > h[size_t(b) - 1])) {
            u = b;
            break;
        }
    int w = 255;
    for (int b = u - 2; b >= 0; --b)
        if (h[size_t(b)] > h[size_t(u) - 1]) {
            w = b;
            break;
        }
    return int(std::nearbyint((u + w) * 0.5));
}

void KeepLargeDarkRegions(const TBGRABitmap& source, TBGRABitmap& target, int minimumRun) {
    const int width = source.Width();
    const int height = source.Height();
    target = TBGRABitmap(width, height, BGRAWhite);
    std::vector<std::uint8_t> free(size_t(width) * size_t(height), 1);
    auto at = [width](int x, int y) { return size_t(y) * size_t(width) + size_t(x); };
    auto black = [&](int x, int y) { return SameColor(source.ScanLine(y)[x], PureBlack); };
    std::vector<TPoint> stack;
    for (int y = 0; y < height; ++y) {
        int run = 0;
        for (int x = 0; x < width; ++x) {
            if (!free[at(x, y)])
                continue;
            if (!black(x, y)) {
                run = 0;
                continue;
            }
            if (++run <= minimumRun)
                continue;
            stack.push_back({x, y});
            while (!stack.empty()) {
                const TPoint p = stack.back();
                stack.pop_back();
                if (!free[at(p.x, p.y)])
                    continue;
                free[at(p.x, p.y)] = 0;
                target.ScanLine(p.y)[p.x] = PureBlack;
                if (!black(p.x, p.y))
                    continue;
                if (p.x < width - 2 && free[at(p.x + 1, p.y)])
                    stack.push_back({p.x + 1, p.y});
                if (p.x > 0 && free[at(p.x - 1, p.y)])
                    stack.push_back({p.x - 1, p.y});
                if (p.y < height - 2 && free[at(p.x, p.y + 1)])
                    stack.push_back({p.x, p.y + 1});
                if (p.y > 0 && free[at(p.x, p.y - 1)])
                    stack.push_back({p.x, p.y - 1});
            }
        }
    }
}

void FloodFillThrough(TBGRABitmap& bitmap, int x, int y, TBGRAPixel color) {
    const TRect area{0, 0, bitmap.Width(), bitmap.Height()};
    if (!area.Contains(x, y) || bitmap.ScanLine(y)[x] == color)
        return;
    std::vector<TPoint> stack{{x, y}};
    while (!stack.empty()) {
        const TPoint p = stack.back();
        stack.pop_back();
        bitmap.ScanLine(p.y)[p.x] = color;
        const TPoint next[] = {{p.x + 1, p.y}, {p.x - 1, p.y}, {p.x, p.y + 1}, {p.x, p.y - 1}};
        for (const TPoint& n : next)
            if (area.Contains(n.x, n.y) && bitmap.ScanLine(n.y)[n.x] != color)
                stack.push_back(n);
    }
}

void SmoothRows(TBGRABitmap& mask) {
    for (int y = 0; y < mask.Height(); ++y) {
        TBGRAPixel* row = mask.ScanLine(y);
        for (int x = 2; x <= mask.Width() - 5; ++x) {
            const int c = row[x].red;
            const int v =
                c < 240
                    ? (row[x - 2].red + 2 * row[x - 1].red + 4 * c + 2 * row[x + 1].red + row[x + 2].red) / 10
                    : 255;
            row[x] = Grey(std::uint8_t(v));
        }
    }
}

} // namespace mask_and_picture

using namespace mask_and_picture;

TMaskAndPictureProcessor::TMaskAndPictureProcessor(TMaskAndPicture& pair)
    : Params(pair.Params), pair_(pair) {}

void TMaskAndPictureProcessor::ProcessMaskAndPicture() {
    pair_.CheckDimensions(true);
    if (Params.Mode == 1)
        HistogramCutOut();
    else if (Params.Mode >= 2 && Params.Mode <= 5)
        Refine(Params.Mode);
    const TBGRAPixel* mask = pair_.MaskLayer->Data();
    TBGRAPixel* picture = pair_.PictureLayer->Data();
    for (size_t i = 0, n = pair_.PictureLayer->NbPixels(); i < n; ++i)
        picture[i].alpha = std::uint8_t(255 - mask[i].red);
}

void TMaskAndPictureProcessor::GetResult(TBGRABitmap& bitmap) const {
    if (pair_.PictureLayer)
        bitmap = *pair_.PictureLayer;
}

void TMaskAndPictureProcessor::HistogramCutOut() {
    TBGRABitmap& maskLayer = *pair_.MaskLayer;
    const int width = pair_.PictureLayer->Width();
    const int height = pair_.PictureLayer->Height();
    const TBGRABitmap unprocessed = maskLayer;
    TBGRABitmap work = maskLayer;

    // Levels: histograms, smoothing, the window around the background peak, the level map.
    std::array<TLevelHistogram, 3> histograms{};
    for (size_t i = 0, n = work.NbPixels(); i < n; ++i) {
        const TBGRAPixel p = work.Data()[i];
        ++histograms[0][p.red];
        ++histograms[1][p.green];
        ++histograms[2][p.blue];
    }
    const std::int64_t gains[3] = {Params.RedGain, Params.GreenGain, Params.BlueGain};
    std::array<std::array<std::uint8_t, 256>, 3> levelMap{};
    for (size_t c = 0; c < 3; ++c) {
        TLevelHistogram h = SmoothHistogram(histograms[c], Params.IgnoreWhite);
        const int peak = HistogramPeak(h);
        const int lo = HistogramLowerEdge(h, peak);
        const int hi = HistogramUpperEdge(h, peak);
        const int windowLo = int(FixedToInt(peak * One - Params.WindowScale * (peak - lo)));
        const int windowHi =
            Params.IgnoreWhite ? 255 : int(FixedToInt(peak * One + Params.WindowScale * (hi - peak)));
        for (int i = 0; i < 256; ++i) {
            if (i < windowLo || i > windowHi)
                h[size_t(i)] = 0;
            levelMap[c][size_t(i)] = FixedToByte(gains[c] * h[size_t(i)]);
        }
    }

    // Gray ramp from the ramp start over the ramp width.
    const std::int64_t a = Params.RampStart;
    const std::int64_t b = Params.RampWidth;
    for (size_t i = 0, n = work.NbPixels(); i < n; ++i) {
        TBGRAPixel& p = work.Data()[i];
        const TBGRAPixel mapped =
            BGRA(levelMap[0][p.red], levelMap[1][p.green], levelMap[2][p.blue], p.alpha);
        const std::int64_t v = Brightness(mapped);
        std::uint8_t grey;
        if (v < a)
            grey = 0;
        else if (v > a + b)
            grey = 255;
        else
            grey = FixedToByte((One - ToFixed(double(a + b - v) / double(b))) * 255);
        p = Grey(grey);
    }

    // Only large dark regions stay, those touching the corners go.
    KeepLargeDarkRegions(work, maskLayer, 40);
    const TPoint seeds[] = {
        {0, 0},          {10, 10},          {width - 1, 0},          {width - 11, 10},
        {0, height - 1}, {10, height - 11}, {width - 1, height - 1}, {width - 11, height - 11}};
    for (const TPoint& seed : seeds)
        FloodFillThrough(maskLayer, seed.x, seed.y, BGRAWhite);

    for (int pass = 0; pass < 2; ++pass) {
        SmoothRows(maskLayer);
        maskLayer = maskLayer.RotateCW();
        SmoothRows(maskLayer);
        maskLayer = maskLayer.RotateCCW();
    }

    // Bright parts of the shot pull the mask towards white.
    for (size_t i = 0, n = maskLayer.NbPixels(); i < n; ++i) {
        const TBGRAPixel u = unprocessed.Data()[i];
        const int l = int(std::nearbyint((u.red + u.green + u.blue) / 3.0 / 5.0));
        const int f = 15 * std::max(l - 30, 0);
        const int g = maskLayer.Data()[i].red;
        maskLayer.Data()[i] = Grey(std::uint8_t(std::min(255.0, std::nearbyint(g / 255.0 * (255 - f) + f))));
    }
}

void TMaskAndPictureProcessor::Refine(std::int32_t mode) {
    TBGRABitmap& maskLayer = *pair_.MaskLayer;
    TRect rect;
    TImageOperations().FastAutoCrop(rect, maskLayer, MaskAndPictureAutoCropParameters);
    const int fullWidth = maskLayer.Width();
    const int fullHeight = maskLayer.Height();
    const TBGRABitmap part = maskLayer.GetPart(rect);
    TBGRABitmap source = part;
    TBGRABitmap target = part;

    if (mode == 5) {
        target = target.FilterBlurRadial(15);
        TImageOperations::AdjustContrast(target, 5000);
        for (size_t i = 0, n = target.NbPixels(); i < n; ++i)
            if (target.Data()[i] != BGRAWhite)
                target.Data()[i] = PureBlack;
        target = target.FilterBlurRadial(11);
        ThresholdRed(target, 50);
        target = target.FilterBlurRadial(3);
    } else {
        const int w = source.Width();
        const int h = source.Height();
        auto difference = [&](int x, int y, int dx, int dy) {
            const TBGRAPixel p = source.ScanLine(y)[x];
            const TBGRAPixel q = source.ScanLine(y + dy)[x + dx];
            return std::abs(p.red - q.red) + std::abs(p.green - q.green) + std::abs(p.blue - q.blue);
        };
        for (int y = 3; y <= h - 4; ++y)
            for (int x = 3; x <= w - 4; ++x) {
                int ring[3];
                for (int d = 1; d <= 3; ++d)
                    ring[d - 1] = difference(x, y, 0, d) + difference(x, y, 0, -d) + difference(x, y, -d, 0) +
                                  difference(x, y, d, 0);
                bool flat;
                if (mode == 2)
                    flat = (ring[0] < 20) + (ring[1] < 20) + (ring[2] < 20) >= 2;
                else if (mode == 3)
                    flat = ring[0] + ring[1] + ring[2] < 120;
                else
                    flat = ring[2] < 20;
                TBGRAPixel& t = target.ScanLine(y)[x];
                const std::uint8_t level = flat ? 80 : 200;
                t = BGRA(level, level, level, t.alpha);
            }
        source = TBGRABitmap();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (x < 3 || y < 3 || x >= w - 3 || y >= h - 3)
                    target.ScanLine(y)[x] = Grey(80);
        target.FloodFill(0, 0, BGRAWhite);
        for (size_t i = 0, n = target.NbPixels(); i < n; ++i)
            if (target.Data()[i].red != 255)
                target.Data()[i] = PureBlack;
        target = target.FilterBlurRadial(7);
        for (size_t i = 0, n = target.NbPixels(); i < n; ++i)
            target.Data()[i] = target.Data()[i].red == 0 ? PureBlack : BGRAWhite;
        source = target;
        KeepLargeDarkRegions(source, target, 50);
        target = target.FilterBlurRadial(10);
        ThresholdRed(target, 110);
        target = target.FilterBlurRadial(3);
    }

    TBGRABitmap result(fullWidth, fullHeight, BGRAWhite);
    result.PutImage(rect.Left, rect.Top, target, TDrawMode::dmLinearBlend);
    maskLayer = std::move(result);
}
