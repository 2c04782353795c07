// Simple stretch and fine resample of TBGRABitmap.
#include "bgra/bgra_bitmap.h"
#include "bgra/rounding.h"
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

// One axis's contributions laid out flat: destination pixel i takes Count[i] source pixels from
// First[i] on, with the weights from Offset[i] on.
struct FlatAxis {
    std::vector<int> first, count, offset;
    std::vector<double> weights;

    explicit FlatAxis(const std::vector<Contribution>& contributions) {
        for (const Contribution& c : contributions) {
            first.push_back(c.first);
            count.push_back(int(c.weights.size()));
            offset.push_back(int(weights.size()));
            weights.insert(weights.end(), c.weights.begin(), c.weights.end());
        }
    }
};

// Adds one source row, weighted, to the row of premultiplied sums (red, green and blue times alpha,
// then alpha); the first row of a destination row sets the sums instead of adding to zeros.
void AddWeightedRow(double* sums, const TBGRAPixel* row, int width, double weight, bool first) {
    if (first) {
        for (int x = 0; x < width; ++x, sums += 4) {
            const double wa = weight * row[x].alpha;
            sums[0] = wa * row[x].red;
            sums[1] = wa * row[x].green;
            sums[2] = wa * row[x].blue;
            sums[3] = wa;
        }
        return;
    }
    for (int x = 0; x < width; ++x, sums += 4) {
        const double wa = weight * row[x].alpha;
        sums[0] += wa * row[x].red;
        sums[1] += wa * row[x].green;
        sums[2] += wa * row[x].blue;
        sums[3] += wa;
    }
}

TBGRABitmap FineResample(const TBGRABitmap& src, int newWidth, int newHeight, TResampleFilter filter) {
    TBGRABitmap out = TBGRABitmap::ForOverwrite(newWidth, newHeight);
    if (src.Empty() || out.Empty())
        return TBGRABitmap(newWidth, newHeight);
    const FlatAxis cols(AxisContributions(src.Width(), newWidth, filter));
    const FlatAxis rows(AxisContributions(src.Height(), newHeight, filter));
    ForEachRowBand(newHeight, [&](int begin, int end) {
        std::vector<double> line(size_t(src.Width()) * 4);
        for (int y = begin; y < end; ++y) {
            const double* rowWeights = &rows.weights[size_t(rows.offset[size_t(y)])];
            for (int k = 0; k < rows.count[size_t(y)]; ++k)
                AddWeightedRow(line.data(), src.ScanLine(rows.first[size_t(y)] + k), src.Width(), rowWeights[k],
                               k == 0);
            TBGRAPixel* dp = out.ScanLine(y);
            for (int x = 0; x < newWidth; ++x) {
                const double* w = &cols.weights[size_t(cols.offset[size_t(x)])];
                const double* l = &line[size_t(cols.first[size_t(x)]) * 4];
                double r = w[0] * l[0], g = w[0] * l[1], b = w[0] * l[2], a = w[0] * l[3];
                for (int k = 1, n = cols.count[size_t(x)]; k < n; ++k) {
                    l += 4;
                    r += w[k] * l[0];
                    g += w[k] * l[1];
                    b += w[k] * l[2];
                    a += w[k] * l[3];
                }
                const uint8_t alpha = RoundToByte(a);
                dp[x] = alpha == 0 ? BGRAPixelTransparent
                                   : BGRA(RoundToByte(r / a), RoundToByte(g / a), RoundToByte(b / a), alpha);
            }
        }
    }, 16);
    return out;
}

TBGRABitmap SimpleStretch(const TBGRABitmap& src, int newWidth, int newHeight) {
    if (src.Empty() || newWidth <= 0 || newHeight <= 0)
        return TBGRABitmap(newWidth, newHeight);
    TBGRABitmap out = TBGRABitmap::ForOverwrite(newWidth, newHeight);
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
