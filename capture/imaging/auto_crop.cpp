// The automatic crop: a contrast-stretched brightness test on a half-size copy, an elliptic spiral from
// the centre and region growing from every object pixel the spiral meets.
#include "core/format.h"
#include "core/logger.h"
#include "imaging/image_operations.h"
#include "imaging/picture_tables.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using std::int64_t;

constexpr std::int32_t CellObject = 0;
constexpr std::int32_t CellBackground = 1;
constexpr std::int32_t CellReached = 2;
constexpr int64_t One = 10000; // fixed point: value times 10000

int Round(double value) {
    return int(std::nearbyint(value));
}

// The brightness of the pixel laid over white.
int OverWhite(TBGRAPixel p) {
    const int grey = (p.red + p.green + p.blue) / 3;
    return grey + Round((1 - p.alpha / 255.0) * (255 - grey));
}

// A fixed-point value to the nearest whole number, halves toward positive infinity.
int FixedToInt(int64_t value) {
    const int64_t shifted = value + One / 2;
    return int(shifted >= 0 ? shifted / One : -((-shifted + One - 1) / One));
}

class TAutoCropSearch {
public:
    TAutoCropSearch(const TBGRABitmap& half, const TAutoCropParameters& parameters,
                    const TTickCount& tickCount, const TImageOperations* sender)
        : half_(half), parameters_(parameters), tickCount_(tickCount), sender_(sender), width_(half.Width()),
          height_(half.Height()), map_(size_t(width_) * size_t(height_), CellBackground) {}

    // False when the contrast leaves no usable factor.
    bool Classify();
    TRect Search();

private:
    std::int32_t& Cell(int x, int y) { return map_[size_t(y) * size_t(width_) + size_t(x)]; }
    bool IsObject(int x, int y) {
        return x >= 0 && y >= 0 && x < width_ && y < height_ && Cell(x, y) == CellObject;
    }
    TRect GrowRegion(TPoint seed);

    const TBGRABitmap& half_;
    const TAutoCropParameters& parameters_;
    const TTickCount& tickCount_;
    const TImageOperations* sender_;
    int width_;
    int height_;
    std::vector<std::int32_t> map_;
    TRect area_; // the classified area
};

bool TAutoCropSearch::Classify() {
    const int64_t contrast = parameters_.Contrast;
    if (259 - contrast <= 0)
        return false;
    const int64_t f =
        int64_t(std::nearbyint(double((contrast + 255) * 259) / double((259 - contrast) * 255) * One));
    if (f <= 0)
        return false;

    const int sampleRow = std::min(height_ * 97 / 100, 100);
    int v = OverWhite(half_.GetPixel(20, sampleRow == 0 ? 1 : sampleRow));
    if (v > 100)
        v -= 20;
    const int threshold =
        int(std::trunc(double((f + One) * 127) / double(f) - v + 1)) + parameters_.ThresholdOffset;

    const int bx = Round(width_ * parameters_.Border * 0.01);
    const int by = Round(height_ * parameters_.Border * 0.01);
    area_ = TRect{bx, by, width_ - bx, height_ - by};
    for (int y = area_.Top + 1; y <= area_.Bottom - 2; ++y) {
        if (y < 0 || y >= height_)
            continue;
        const TBGRAPixel* row = half_.ScanLine(y);
        for (int x = std::max(area_.Left + 1, 0); x <= std::min(area_.Right - 1, width_ - 1); ++x) {
            const int64_t u = std::clamp(OverWhite(row[x]) + threshold, 0, 255);
            const int64_t c = std::clamp<int64_t>((f * (u - 128) + 1280000) / One, 0, 255);
            Cell(x, y) = c < 250 ? CellObject : CellBackground;
        }
    }
    return true;
}

TRect TAutoCropSearch::GrowRegion(TPoint seed) {
    constexpr size_t StackStep = 100000;
    std::vector<TPoint> stack;
    stack.reserve(StackStep);
    stack.push_back(seed);
    TRect region{width_, height_, 0, 0};
    const std::uint64_t start = tickCount_();
    const TRect inner{area_.Left + 2, area_.Top + 2, area_.Right - 2, area_.Bottom - 2}; // edges included
    while (!stack.empty()) {
        const TPoint p = stack.back();
        if (p.x % 30 == 0 && p.y % 7 == 0 && tickCount_() - start > 3000) {
            Log(sender_, "AutoCrop Invalid contrast value !");
            break;
        }
        // A border below 0 widens the inner area past the picture: cells outside it are background.
        if (p.x < 0 || p.y < 0 || p.x >= width_ || p.y >= height_) {
            stack.pop_back();
            continue;
        }
        std::int32_t& cell = Cell(p.x, p.y);
        if (cell == CellObject) {
            region.Left = std::min(region.Left, p.x);
            region.Top = std::min(region.Top, p.y);
            region.Right = std::max(region.Right, p.x);
            region.Bottom = std::max(region.Bottom, p.y);
            stack.pop_back();
            if (p.x >= inner.Left && p.x <= inner.Right && p.y >= inner.Top && p.y <= inner.Bottom) {
                if (stack.capacity() - stack.size() < 5)
                    stack.reserve(stack.capacity() + StackStep);
                stack.push_back({p.x, p.y - 1});
                stack.push_back({p.x, p.y + 1});
                stack.push_back({p.x - 1, p.y});
                stack.push_back({p.x + 1, p.y});
            }
        } else {
            stack.pop_back();
        }
        cell = CellReached;
    }
    if (region.Left <= inner.Left)
        region.Left = 0;
    if (region.Top <= inner.Top)
        region.Top = 0;
    if (region.Right >= inner.Right)
        region.Right = width_ - 1;
    if (region.Bottom >= inner.Bottom)
        region.Bottom = height_ - 1;
    return region;
}

TRect TAutoCropSearch::Search() {
    TRect result{0, 0, width_, height_};
    TRect acc{width_, height_, 0, 0};
    bool found = false;
    const int cx = width_ / 2;
    const int cy = height_ / 2;
    int64_t kx, ky;
    int s;
    if (area_.Width() > area_.Height()) {
        s = area_.Height();
        kx = 11000;
        ky = int64_t(std::nearbyint(cy * 1.1 / cx * One));
    } else {
        s = area_.Width();
        kx = int64_t(std::nearbyint(cx * 1.1 / cy * One));
        ky = 11000;
    }
    const int64_t maxR = int64_t(std::nearbyint(double(s) * parameters_.Diameter / 100));

    int64_t r = One;
    int64_t a = 0;
    TPoint previous{100, 100};
    for (;;) {
        const int d = int(a % 360) - 180;
        const int64_t cosFixed = int64_t(std::nearbyint(CosTable(d) * 10000.0f));
        const int64_t sinFixed = int64_t(std::nearbyint(SinTable(d) * 10000.0f));
        const TPoint point{FixedToInt(cosFixed * (r * kx / One) / One),
                           FixedToInt(sinFixed * (r * ky / One) / One)};

        r += 1000;
        if (a < 200)
            r += 2000;
        if (a < 3000) {
            r += 1000;
            a += 30;
        } else {
            a += 7;
        }
        if (point == previous)
            continue;
        previous = point;
        const int x = cx + point.x;
        const int y = cy + point.y;
        if (IsObject(x, y)) {
            found = true;
            const TRect region = GrowRegion({x, y});
            acc.Left = std::min(acc.Left, region.Left);
            acc.Top = std::min(acc.Top, region.Top);
            acc.Right = std::max(acc.Right, region.Right);
            acc.Bottom = std::max(acc.Bottom, region.Bottom);
        }
        if (r > maxR * One)
            break;
    }
    return found ? acc : result;
}

} // namespace

TTickCount SystemTickCount() {
    return [] {
        return std::uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count());
    };
}

void TImageOperations::FastAutoCrop(TRect& result, const TBGRABitmap& bitmap,
                                    const TAutoCropParameters& parameters) const {
    Log(this, "FastAutoCrop start");
    const TBGRABitmap half = bitmap.Resample(Round(bitmap.Width() * 0.5), Round(bitmap.Height() * 0.5),
                                             TResampleMode::rmSimpleStretch);
    const int w = half.Width();
    const int h = half.Height();
    Log(this, FORMAT("FastAutoCrop Border(%d) Padding(%d) Diameter(%d) Contrast(%d)", parameters.Border,
                     parameters.Padding, parameters.Diameter, parameters.Contrast));

    // Without a centre column and row (a half-size copy under 2 x 2) nothing is cropped; the same for
    // a contrast that leaves no factor.
    if (w < 2 || h < 2) {
        result = TRect{0, 0, bitmap.Width(), bitmap.Height()};
    } else {
        TRect found{0, 0, w, h};
        TAutoCropSearch search(half, parameters, tickCount_, this);
        if (search.Classify())
            found = search.Search();
        found.Left = std::max(found.Left, 0);
        found.Top = std::max(found.Top, 0);
        found.Right = std::min(found.Right, w);
        found.Bottom = std::min(found.Bottom, h);
        result = TRect{found.Left * 2, found.Top * 2, found.Right * 2, found.Bottom * 2};
    }
    Log(this,
        FORMAT("FastAutoCrop Result(%d, %d, %d, %d)", result.Left, result.Top, result.Right, result.Bottom));
    Log(this, "FastAutoCrop end");
}
