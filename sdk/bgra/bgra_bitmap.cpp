#include "bgra/bgra_bitmap.h"

#include "bgra/pixel_buffers.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

TBGRABitmap::TBGRABitmap(int width, int height) {
    SetSize(width, height);
}

TBGRABitmap::TBGRABitmap(int width, int height, TBGRAPixel color) {
    Allocate(width, height, false);
    std::fill(pixels_->begin(), pixels_->end(), color);
}

TBGRABitmap TBGRABitmap::ForOverwrite(int width, int height) {
    TBGRABitmap bitmap;
    bitmap.Allocate(width, height, false);
    return bitmap;
}

TBGRABitmap TBGRABitmap::SharedCopy() const {
    TBGRABitmap copy;
    copy.ResampleFilter = ResampleFilter;
    copy.width_ = width_;
    copy.height_ = height_;
    copy.pixels_ = pixels_;
    copy.clip_ = clip_;
    return copy;
}

TBGRABitmap::TBGRABitmap(const TBGRABitmap& other) : ResampleFilter(other.ResampleFilter) {
    Allocate(other.width_, other.height_, false);
    std::copy(other.Data(), other.Data() + other.NbPixels(), pixels_->begin());
    clip_ = other.clip_;
}

TBGRABitmap& TBGRABitmap::operator=(const TBGRABitmap& other) {
    if (this == &other)
        return *this;
    if (pixels_ != other.pixels_) {
        if (pixels_ && !SharesPixels() && pixels_->capacity() >= other.NbPixels())
            pixels_->assign(other.Data(), other.Data() + other.NbPixels());
        else {
            Allocate(other.width_, other.height_, false);
            std::copy(other.Data(), other.Data() + other.NbPixels(), pixels_->begin());
        }
    }
    width_ = other.width_;
    height_ = other.height_;
    clip_ = other.clip_;
    ResampleFilter = other.ResampleFilter;
    return *this;
}

TBGRABitmap::~TBGRABitmap() {
    Release();
}

TBGRABitmap::TBGRABitmap(TBGRABitmap&& other) noexcept
    : ResampleFilter(other.ResampleFilter), width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)), pixels_(std::move(other.pixels_)),
      clip_(std::exchange(other.clip_, TRect{})) {}

TBGRABitmap& TBGRABitmap::operator=(TBGRABitmap&& other) noexcept {
    if (this != &other) {
        ResampleFilter = other.ResampleFilter;
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        Release();
        pixels_ = std::move(other.pixels_);
        clip_ = std::exchange(other.clip_, TRect{});
    }
    return *this;
}

bool operator==(const TBGRABitmap& a, const TBGRABitmap& b) {
    return a.width_ == b.width_ && a.height_ == b.height_ &&
           (a.pixels_ == b.pixels_ ||
            (a.NbPixels() == b.NbPixels() && std::equal(a.Data(), a.Data() + a.NbPixels(), b.Data())));
}

void TBGRABitmap::Release() {
    if (pixels_ && pixels_.use_count() == 1)
        TPixelBuffers::GiveForThisThread(std::move(*pixels_));
    pixels_.reset();
}

void TBGRABitmap::Unshare() {
    auto own = std::make_shared<TPixelStorage>(TPixelBuffers::TakeForThisThread(pixels_->size(), false));
    std::copy(pixels_->begin(), pixels_->end(), own->begin());
    pixels_ = std::move(own);
}

void TBGRABitmap::SetSize(int width, int height) {
    Allocate(width, height, true);
}

void TBGRABitmap::Allocate(int width, int height, bool clear) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    const uint64_t count = uint64_t(width) * uint64_t(height);
    if (count > std::numeric_limits<size_t>::max() / sizeof(TBGRAPixel))
        throw std::bad_alloc();
    auto storage = std::make_shared<TPixelStorage>(TPixelBuffers::TakeForThisThread(size_t(count), clear));
    Release();
    pixels_ = std::move(storage);
    width_ = width;
    height_ = height;
    clip_ = TRect{0, 0, width, height};
}

void TBGRABitmap::CropInPlace(const TRect& rect) {
    const TRect r = rect.Intersect(TRect{0, 0, width_, height_});
    if (SharesPixels()) {
        // The other holders keep the whole picture: the part is copied out instead.
        TBGRABitmap part = GetPart(r);
        part.ResampleFilter = ResampleFilter;
        *this = std::move(part);
        return;
    }
    const int width = std::max(r.Width(), 0), height = std::max(r.Height(), 0);
    TBGRAPixel* pixels = Data();
    // Each row moves to a place no later than where it was, so moving them in order is safe.
    for (int y = 0; y < height; ++y)
        std::memmove(pixels + size_t(y) * size_t(width), pixels + size_t(r.Top + y) * size_t(width_) + r.Left,
                     size_t(width) * sizeof(TBGRAPixel));
    if (pixels_) {
        pixels_->resize(size_t(width) * size_t(height));
        // Outside a worker the memory the crop cut off goes back at once.
        if (!TPixelBuffers::InUse())
            pixels_->shrink_to_fit();
    }
    width_ = width;
    height_ = height;
    clip_ = TRect{0, 0, width, height};
}

TBGRAPixel TBGRABitmap::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return BGRAPixelTransparent;
    return ScanLine(y)[x];
}

void TBGRABitmap::SetPixel(int x, int y, TBGRAPixel color) {
    if (clip_.Contains(x, y))
        ScanLine(y)[x] = color;
}

void TBGRABitmap::DrawPixel(int x, int y, TBGRAPixel color, TDrawMode mode) {
    if (clip_.Contains(x, y))
        DrawPixelMode(ScanLine(y)[x], color, mode);
}

void TBGRABitmap::SetClipRect(const TRect& rect) {
    clip_ = rect.Intersect(TRect{0, 0, width_, height_});
}

void TBGRABitmap::NoClip() {
    clip_ = TRect{0, 0, width_, height_};
}

void TBGRABitmap::Fill(TBGRAPixel color) {
    FillRect(TRect{0, 0, width_, height_}, color);
}

void TBGRABitmap::FillRect(const TRect& rect, TBGRAPixel color, TDrawMode mode) {
    const TRect r = rect.Intersect(clip_);
    for (int y = r.Top; y < r.Bottom; ++y) {
        TBGRAPixel* row = ScanLine(y);
        for (int x = r.Left; x < r.Right; ++x)
            DrawPixelMode(row[x], color, mode);
    }
}

void TBGRABitmap::AlphaFill(uint8_t alpha) {
    AlphaFillRect(TRect{0, 0, width_, height_}, alpha);
}

void TBGRABitmap::AlphaFillRect(const TRect& rect, uint8_t alpha) {
    const TRect r = rect.Intersect(clip_);
    for (int y = r.Top; y < r.Bottom; ++y) {
        TBGRAPixel* row = ScanLine(y);
        for (int x = r.Left; x < r.Right; ++x)
            row[x].alpha = alpha;
    }
}

void TBGRABitmap::ReplaceColor(TBGRAPixel from, TBGRAPixel to) {
    std::replace(Data(), Data() + NbPixels(), from, to);
}

void TBGRABitmap::FloodFill(int x, int y, TBGRAPixel color) {
    if (!clip_.Contains(x, y))
        return;
    const TBGRAPixel seed = ScanLine(y)[x];
    if (seed == color)
        return;
    std::vector<TPoint> stack{{x, y}};
    while (!stack.empty()) {
        const TPoint p = stack.back();
        stack.pop_back();
        TBGRAPixel& pixel = ScanLine(p.y)[p.x];
        if (pixel != seed)
            continue;
        pixel = color;
        const TPoint next[] = {{p.x + 1, p.y}, {p.x - 1, p.y}, {p.x, p.y + 1}, {p.x, p.y - 1}};
        for (const TPoint& n : next)
            if (clip_.Contains(n.x, n.y) && ScanLine(n.y)[n.x] == seed)
                stack.push_back(n);
    }
}

TBGRABitmap TBGRABitmap::GetPart(const TRect& rect) const {
    TBGRABitmap part(rect.Width(), rect.Height());
    const TRect inside = rect.Intersect(TRect{0, 0, width_, height_});
    for (int y = inside.Top; y < inside.Bottom; ++y)
        std::copy(ScanLine(y) + inside.Left, ScanLine(y) + inside.Right,
                  part.ScanLine(y - rect.Top) + (inside.Left - rect.Left));
    return part;
}

TBGRABitmap TBGRABitmap::RotateCW() const {
    TBGRABitmap out = ForOverwrite(height_, width_);
    for (int y = 0; y < out.height_; ++y) {
        TBGRAPixel* row = out.ScanLine(y);
        for (int x = 0; x < out.width_; ++x)
            row[x] = ScanLine(height_ - 1 - x)[y];
    }
    return out;
}

TBGRABitmap TBGRABitmap::RotateCCW() const {
    TBGRABitmap out = ForOverwrite(height_, width_);
    for (int y = 0; y < out.height_; ++y) {
        TBGRAPixel* row = out.ScanLine(y);
        for (int x = 0; x < out.width_; ++x)
            row[x] = ScanLine(x)[width_ - 1 - y];
    }
    return out;
}

TBGRABitmap TBGRABitmap::RotateUD() const {
    TBGRABitmap out(*this);
    std::reverse(out.Data(), out.Data() + out.NbPixels());
    out.NoClip();
    return out;
}

void TBGRABitmap::PutImage(int x, int y, const TBGRABitmap& source, TDrawMode mode, uint8_t opacity) {
    const TRect r = TRect{x, y, x + source.width_, y + source.height_}.Intersect(clip_);
    for (int dy = r.Top; dy < r.Bottom; ++dy) {
        TBGRAPixel* dest = ScanLine(dy);
        const TBGRAPixel* src = source.ScanLine(dy - y);
        if (mode == TDrawMode::dmSet) {
            std::copy(src + (r.Left - x), src + (r.Right - x), dest + r.Left);
            continue;
        }
        for (int dx = r.Left; dx < r.Right; ++dx)
            DrawPixelMode(dest[dx], src[dx - x], mode, opacity);
    }
}

void TBGRABitmap::BlendImage(int x, int y, const TBGRABitmap& source, TBlendOperation operation) {
    (void)operation; // boDarken is the only operation
    const TRect r = TRect{x, y, x + source.width_, y + source.height_}.Intersect(clip_);
    for (int dy = r.Top; dy < r.Bottom; ++dy) {
        TBGRAPixel* dest = ScanLine(dy);
        const TBGRAPixel* src = source.ScanLine(dy - y);
        for (int dx = r.Left; dx < r.Right; ++dx) {
            TBGRAPixel& d = dest[dx];
            const TBGRAPixel s = src[dx - x];
            const uint32_t ad = d.alpha;
            auto darken = [ad](uint8_t dc, uint8_t sc) {
                return uint8_t((std::min(dc, sc) * ad + sc * (255 - ad) + 127) / 255);
            };
            d = TBGRAPixel{darken(d.blue, s.blue), darken(d.green, s.green), darken(d.red, s.red), s.alpha};
        }
    }
}
