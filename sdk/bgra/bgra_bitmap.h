// TBGRABitmap: the 32-bit picture every pixel routine works on.
//
// Memory layout: rows top-down, each row Width() pixels of blue, green, red, alpha bytes with straight
// alpha and no padding (stride Width() * 4), so QImage::Format_ARGB32 and a CV_8UC4 cv::Mat can wrap
// Data() without copying. New pixels are transparent black. A bitmap is empty when its width or height
// is below 1. Bitmaps are values: copying copies the pixels. A shared copy (SharedCopy) holds the same
// pixels until either bitmap is written: every non-const access to the pixels (Data, ScanLine, the
// drawing operations) first gives the written bitmap pixels of its own.
//
// Drawing (Fill, FillRect, AlphaFill, AlphaFillRect, SetPixel, DrawPixel, FloodFill, PutImage, BlendImage,
// DrawRotated) stays inside ClipRect(), which is the whole picture unless set; ScanLine() and Data()
// are raw access and ignore it. Rectangles exclude their right and bottom edges. Rounding is halves to
// even wherever a result is rounded.
//
// Fixed rules of the operations (properties the tests check):
// - Quarter turns are exact permutations of the pixels.
// - Simple stretch: nearest pixel with centre sampling, source index ((2x + 1) * srcW) div (2 * dstW);
//   1:1 is the identity.
// - Fine resample: separable, on alpha-premultiplied values (transparent pixels lend no colour); a
//   shrinking axis averages the covered source area, an enlarging axis interpolates between the two
//   nearest source pixel centres, linearly or with a half-cosine ramp (ResampleFilter); the edges
//   repeat. 1:1 is the identity and a uniform picture stays uniform. Fully transparent results are
//   transparent black.
// - DrawRotated: inverse mapping of destination pixel centres, bilinear on premultiplied values,
//   outside the source transparent, then drawn with the gamma-corrected "over". A positive angle turns
//   clockwise on screen. Multiples of 90 degrees that land on whole pixels take the exact quarter-turn
//   path.
// - Blends: blend.h.
#pragma once

#include "bgra/bgra_pixel.h"
#include "bgra/blend.h"
#include "bgra/geometry.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

enum class TResampleMode { rmSimpleStretch, rmFineResample };
enum class TResampleFilter { rfLinear, rfHalfCosine };
enum class TBlendOperation {
    // Per channel the smaller of both values, weighted by the destination alpha:
    // out = (min(d, s) * ad + s * (255 - ad) + 127) div 255; the result takes the source alpha.
    boDarken,
};

class TBGRABitmap {
public:
    TBGRABitmap() = default;
    TBGRABitmap(int width, int height);
    TBGRABitmap(int width, int height, TBGRAPixel color);
    // A bitmap whose pixels are left as they come, for a caller that writes every one of them.
    static TBGRABitmap ForOverwrite(int width, int height);
    // A copy that holds this picture's pixels instead of copying them, for pictures kept side by side
    // unchanged (the view's shown picture, the edit history's original). Not for bitmaps that several
    // threads write at once: each would make its own pixels.
    TBGRABitmap SharedCopy() const;
    // Whether the pixels are held by another bitmap too.
    bool SharesPixels() const { return pixels_.use_count() > 1; }
    TBGRABitmap(const TBGRABitmap& other);
    TBGRABitmap& operator=(const TBGRABitmap& other);
    // A bitmap moved from is left empty, so its size never claims pixels it no longer has.
    TBGRABitmap(TBGRABitmap&& other) noexcept;
    TBGRABitmap& operator=(TBGRABitmap&& other) noexcept;
    // The storage goes back to the thread's TPixelBuffers when one is in use (pixel_buffers.h).
    ~TBGRABitmap();

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ < 1 || height_ < 1; }
    size_t NbPixels() const { return pixels_ ? pixels_->size() : 0; }
    // Bytes per row (Width() * 4).
    size_t RowSize() const { return size_t(width_) * sizeof(TBGRAPixel); }

    // Resizes to width x height (values below 0 count as 0); every pixel becomes transparent black.
    void SetSize(int width, int height);
    // Crops to the rectangle in place, keeping the storage; the rectangle must lie inside the picture.
    void CropInPlace(const TRect& rect);

    TBGRAPixel* Data() {
        if (pixels_.use_count() > 1)
            Unshare();
        return pixels_ ? pixels_->data() : nullptr;
    }
    const TBGRAPixel* Data() const { return pixels_ ? pixels_->data() : nullptr; }
    TBGRAPixel* ScanLine(int y) { return Data() + size_t(y) * size_t(width_); }
    const TBGRAPixel* ScanLine(int y) const { return Data() + size_t(y) * size_t(width_); }

    // Transparent black outside the picture.
    TBGRAPixel GetPixel(int x, int y) const;
    // Replaces the pixel; does nothing outside the clip rectangle.
    void SetPixel(int x, int y, TBGRAPixel color);
    // Draws the pixel over the existing one (gamma-corrected "over").
    void DrawPixel(int x, int y, TBGRAPixel color, TDrawMode mode = TDrawMode::dmDrawWithTransparency);

    TRect ClipRect() const { return clip_; }
    // Limited to the picture.
    void SetClipRect(const TRect& rect);
    void NoClip();

    void Fill(TBGRAPixel color);
    void FillRect(const TRect& rect, TBGRAPixel color, TDrawMode mode = TDrawMode::dmSet);
    void AlphaFill(uint8_t alpha);
    void AlphaFillRect(const TRect& rect, uint8_t alpha);
    // Replaces every pixel equal to `from` (all four bytes) by `to`.
    void ReplaceColor(TBGRAPixel from, TBGRAPixel to);
    // Flood fill in replace mode without tolerance: the area of pixels equal (all four bytes) to the
    // one at (x, y) and joined to it through their left, right, upper and lower neighbours becomes
    // `color`. Nothing happens for a seed outside the clip rectangle.
    void FloodFill(int x, int y, TBGRAPixel color);

    // The part of the picture inside the rectangle; the area outside the picture is transparent.
    TBGRABitmap GetPart(const TRect& rect) const;

    TBGRABitmap RotateCW() const;  // 90 degrees clockwise
    TBGRABitmap RotateCCW() const; // 90 degrees counter-clockwise
    TBGRABitmap RotateUD() const;  // 180 degrees

    TResampleFilter ResampleFilter = TResampleFilter::rfHalfCosine;
    // A new picture of the given size (values below 0 count as 0).
    TBGRABitmap Resample(int newWidth, int newHeight,
                         TResampleMode mode = TResampleMode::rmFineResample) const;

    // Draws `source` with its top-left corner at (x, y).
    void PutImage(int x, int y, const TBGRABitmap& source, TDrawMode mode, uint8_t opacity = 255);
    void BlendImage(int x, int y, const TBGRABitmap& source, TBlendOperation operation);
    // Draws `source` turned by `angle` degrees about its centre, the centre landing at
    // (centerX, centerY) in this picture's coordinates (pixel edges at whole numbers).
    void DrawRotated(const TBGRABitmap& source, double centerX, double centerY, double angle,
                     uint8_t opacity = 255);

    // Filters: new pictures; this one stays unchanged.
    // Sharpen with strength s: out = clamp(rint(c + s * (c - m))) per colour channel, m the mean of
    // the in-bounds 8-neighbours whose alpha is not 0; alpha untouched; pixels with alpha 0, and pixels
    // without such neighbours, untouched.
    TBGRABitmap FilterSharpen(float strength) const;
    // Fast radial blur: three box passes per axis on premultiplied values, each of half-width
    // max(1, rint(radius / 3)), the window shrinking at the edges; radius <= 0 copies.
    TBGRABitmap FilterBlurRadial(double radius) const;
    // Grey copy: every colour channel := C[rint(0.299 E[r] + 0.587 E[g] + 0.114 E[b])], alpha kept.
    TBGRABitmap FilterGrayscale() const;

    friend bool operator==(const TBGRABitmap& a, const TBGRABitmap& b);
    friend bool operator!=(const TBGRABitmap& a, const TBGRABitmap& b) { return !(a == b); }

private:
    // Replaces the storage by storage for width x height, transparent black when Clear is set.
    void Allocate(int width, int height, bool clear);
    // Gives up the storage (to the thread's TPixelBuffers when no other bitmap holds it).
    void Release();
    // Copies shared pixels into storage of this bitmap's own.
    void Unshare();

    int width_ = 0;
    int height_ = 0;
    std::shared_ptr<std::vector<TBGRAPixel>> pixels_; // null while empty
    TRect clip_;
};
