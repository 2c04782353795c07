// Simple stretch and fine resample of TBGRABitmap.
#include "bgra/bgra_bitmap.h"
#include "bgra/row_bands.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The source pixels one destination pixel takes along one axis, with their weights (sum 1).
struct Contribution {
    int first = 0;
    std::vector<double> weights;
};

std::vector<Contribution> AxisContributions(int srcSize, int dstSize, TResampleFilter filter) {
    std::vector<Contribution> out(static_cast<size_t>(dstSize));
    for (int i = 0; i < dstSize; ++i) {
        Contribution& c = out[size_t(i)];
        if (dstSize == srcSize) {
            c.first = i;
            c.weights = {1.0};
        } else if (dstSize < srcSize) {
            // In units of 1/dstSize of a source pixel: source pixel j spans [j * dst, (j + 1) * dst),
            // destination pixel i spans [i * src, (i + 1) * src); the overlaps are whole numbers.
            const int64_t start = int64_t(i) * srcSize;
            const int64_t end = start + srcSize;
            c.first = int(start / dstSize);
            const int last = int((end - 1) / dstSize);
            for (int j = c.first; j <= last; ++j) {
                const int64_t overlap = std::min<int64_t>(end, int64_t(j + 1) * dstSize) -
                                        std::max<int64_t>(start, int64_t(j) * dstSize);
                c.weights.push_back(double(overlap) / double(srcSize));
            }
        } else {
            const double p = (i + 0.5) * srcSize / dstSize - 0.5;
            int j = int(std::floor(p));
            double t = p - j;
            if (j < 0) {
                j = 0;
                t = 0;
            }
            if (j >= srcSize - 1) {
                j = srcSize - 1;
                t = 0;
            }
            if (filter == TResampleFilter::rfHalfCosine)
                t = (1 - std::cos(kPi * t)) / 2;
            c.first = j;
            c.weights = t > 0 ? std::vector<double>{1 - t, t} : std::vector<double>{1.0};
        }
    }
    return out;
}

uint8_t ToByte(double v) {
    return uint8_t(std::clamp(std::nearbyint(v), 0.0, 255.0));
}

TBGRABitmap FineResample(const TBGRABitmap& src, int newWidth, int newHeight, TResampleFilter filter) {
    TBGRABitmap out(newWidth, newHeight);
    if (src.Empty() || out.Empty())
        return out;
    const std::vector<Contribution> cols = AxisContributions(src.Width(), newWidth, filter);
    const std::vector<Contribution> rows = AxisContributions(src.Height(), newHeight, filter);
    ForEachRowBand(newHeight, [&](int begin, int end) {
        // One row of premultiplied sums: red * alpha, green * alpha, blue * alpha, alpha.
        std::vector<double> line(size_t(src.Width()) * 4);
        for (int y = begin; y < end; ++y) {
            std::fill(line.begin(), line.end(), 0.0);
            const Contribution& rc = rows[size_t(y)];
            for (size_t k = 0; k < rc.weights.size(); ++k) {
                const TBGRAPixel* sp = src.ScanLine(rc.first + int(k));
                const double w = rc.weights[k];
                for (int x = 0; x < src.Width(); ++x) {
                    const double wa = w * sp[x].alpha;
                    double* l = &line[size_t(x) * 4];
                    l[0] += wa * sp[x].red;
                    l[1] += wa * sp[x].green;
                    l[2] += wa * sp[x].blue;
                    l[3] += wa;
                }
            }
            TBGRAPixel* dp = out.ScanLine(y);
            for (int x = 0; x < newWidth; ++x) {
                const Contribution& cc = cols[size_t(x)];
                double r = 0, g = 0, b = 0, a = 0;
                for (size_t k = 0; k < cc.weights.size(); ++k) {
                    const double* l = &line[size_t(cc.first + int(k)) * 4];
                    const double w = cc.weights[k];
                    r += w * l[0];
                    g += w * l[1];
                    b += w * l[2];
                    a += w * l[3];
                }
                const uint8_t alpha = ToByte(a);
                if (alpha == 0)
                    continue; // stays transparent black
                dp[x] = BGRA(ToByte(r / a), ToByte(g / a), ToByte(b / a), alpha);
            }
        }
    }, 16);
    return out;
}

TBGRABitmap SimpleStretch(const TBGRABitmap& src, int newWidth, int newHeight) {
    TBGRABitmap out(newWidth, newHeight);
    if (src.Empty() || out.Empty())
        return out;
    std::vector<int> sx(static_cast<size_t>(newWidth));
    for (int x = 0; x < newWidth; ++x)
        sx[size_t(x)] = int(((int64_t(2) * x + 1) * src.Width()) / (int64_t(2) * newWidth));
    for (int y = 0; y < newHeight; ++y) {
        const int sy = int(((int64_t(2) * y + 1) * src.Height()) / (int64_t(2) * newHeight));
        const TBGRAPixel* sp = src.ScanLine(sy);
        TBGRAPixel* dp = out.ScanLine(y);
        for (int x = 0; x < newWidth; ++x)
            dp[x] = sp[sx[size_t(x)]];
    }
    return out;
}

} // namespace

TBGRABitmap TBGRABitmap::Resample(int newWidth, int newHeight, TResampleMode mode) const {
    if (newWidth == width_ && newHeight == height_) {
        TBGRABitmap copy(*this);
        copy.NoClip();
        return copy;
    }
    TBGRABitmap out = mode == TResampleMode::rmSimpleStretch
                          ? SimpleStretch(*this, newWidth, newHeight)
                          : FineResample(*this, newWidth, newHeight, ResampleFilter);
    out.ResampleFilter = ResampleFilter;
    return out;
}
