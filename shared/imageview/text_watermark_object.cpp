#include "imageview/text_watermark_object.h"

#include "core/file_utils.h"
#include "core/text_helpers.h"
#include "imageview/image_view.h"
#include "imageview/image_view_math.h"
#include "imaging/picture_files.h"
#include "imaging/picture_geometry.h"

#include <algorithm>

using namespace imageview_math;

TTextAndWatermarkObject::TTextAndWatermarkObject(TVyxBGRAImageManipulation& view, int x, int y)
    : Id(NewGUIDString()), view_(view) {
    viewBounds_ = TRect{view.Left(), view.Top(), view.Left() + view.Width(), view.Top() + view.Height()};
    ComputeScales();
    bounds_ = TRect{x + 100, y + 100, x + 100 + Rnd(WatermarkBitmap.Width() / ScaleX),
                    y + 100 + Rnd(WatermarkBitmap.Height() / ScaleY)};
}

void TTextAndWatermarkObject::SetBounds(int left, int top, int width, int height) {
    bounds_ = TRect{left, top, left + std::max(width, 0), top + std::max(height, 0)};
}

void TTextAndWatermarkObject::SetTextOpacity(std::uint8_t value) {
    TextOpacity = value;
}

void TTextAndWatermarkObject::SetWatermarkOpacity(std::uint8_t value) {
    WatermarkOpacity = value;
}

void TTextAndWatermarkObject::SetWatermarkGreyscale(bool value) {
    WatermarkGreyscale = value;
}

void TTextAndWatermarkObject::SetRotation(std::int32_t value) {
    Rotation = value;
}

void TTextAndWatermarkObject::ComputeScales() {
    const TBGRABitmap& full = view_.FullPicture;
    const TBGRABitmap& shown = view_.ResampledBitmap;
    int width = full.Width(), height = full.Height();
    if (full.Empty() && view_.GetCameraImageDimension().IsSet()) {
        width = view_.GetCameraImageDimension().Width;
        height = view_.GetCameraImageDimension().Height;
    }
    if (shown.Width() > 0 && width > 0)
        ScaleX = double(width) / shown.Width();
    if (shown.Height() > 0 && height > 0)
        ScaleY = double(height) / shown.Height();
}

void TTextAndWatermarkObject::UpdateScale() {
    ComputeScales();
    SetBounds(Left(), Top(), Rnd(WatermarkBitmap.Width() / ScaleX), Rnd(WatermarkBitmap.Height() / ScaleY));
}

void TTextAndWatermarkObject::LoadWatermarkFile(const std::string& fileName, bool resizeBox) {
    if (!IsFile(fileName))
        return;
    TBGRABitmap picture;
    TPoint resolution;
    LoadPictureWithResolution(fileName, picture, resolution);
    WatermarkBitmap = std::move(picture);
    WatermarkFile = fileName;
    if (resizeBox)
        SetBounds(Left(), Top(), Rnd(WatermarkBitmap.Width() / ScaleX),
                  Rnd(WatermarkBitmap.Height() / ScaleY));
}

void TTextAndWatermarkObject::ViewBoundsChanged() {
    const TRect now{view_.Left(), view_.Top(), view_.Left() + view_.Width(), view_.Top() + view_.Height()};
    const TRect& old = viewBounds_;
    if (now != old && old.Width() > 0 && old.Height() > 0) {
        const double kx = double(now.Width()) / old.Width(), ky = double(now.Height()) / old.Height();
        SetBounds(now.Left + Rnd((bounds_.Left - old.Left) * kx), now.Top + Rnd((bounds_.Top - old.Top) * ky),
                  Rnd(Width() * kx), Rnd(Height() * ky));
    }
    viewBounds_ = now;
    ComputeScales();
}

// --- Mouse.

void TTextAndWatermarkObject::BeginMove(TPoint mouse) {
    dragging_ = true;
    dragMouse_ = mouse;
    dragBounds_ = bounds_;
}

double TTextAndWatermarkObject::ResizeRatio() const {
    if (Caption.empty() && !TVyxBGRAImageManipulation::IsEmptyBitmap(WatermarkBitmap))
        return double(WatermarkBitmap.Width()) / WatermarkBitmap.Height();
    return Height() == 0 ? 1.0 : double(Width()) / Height();
}

void TTextAndWatermarkObject::BeginHandleDrag(int tag, TPoint mouse) {
    handleDragging_ = true;
    handle_ = tag;
    dragMouse_ = mouse;
    dragBounds_ = bounds_;
    dragRatio_ = ResizeRatio();
}

void TTextAndWatermarkObject::DragTo(TPoint mouse) {
    const int dx = mouse.x - dragMouse_.x, dy = mouse.y - dragMouse_.y;
    const TRect& b = dragBounds_;
    if (dragging_) {
        SetBounds(b.Left + dx, b.Top + dy, b.Width(), b.Height());
        return;
    }
    if (!handleDragging_)
        return;
    // With text the box resizes freely; without it keeps the ratio.
    const bool free = !Caption.empty();
    const double ratio = dragRatio_;
    int width = b.Width(), height = b.Height();
    switch (handle_) {
    case HandleTop:
        height = b.Height() - dy;
        if (!free)
            width = Rnd(height * ratio);
        break;
    case HandleBottom:
        height = b.Height() + dy;
        if (!free)
            width = Rnd(height * ratio);
        break;
    case HandleRight:
        width = b.Width() + dx;
        if (!free)
            height = Rnd(width / ratio);
        break;
    case HandleLeft:
        width = b.Width() - dx;
        if (!free)
            height = Rnd(width / ratio);
        break;
    default:
        return;
    }
    if (std::min(width, height) < MinimumSide) {
        if (free) {
            width = std::max(width, MinimumSide);
            height = std::max(height, MinimumSide);
        } else if (ratio >= 1) {
            height = MinimumSide;
            width = Rnd(MinimumSide * ratio);
        } else {
            width = MinimumSide;
            height = Rnd(MinimumSide / ratio);
        }
    }
    // A top or left drag keeps the opposite edge in place.
    const int left = handle_ == HandleLeft ? b.Right - width : b.Left;
    const int top = handle_ == HandleTop ? b.Bottom - height : b.Top;
    SetBounds(left, top, width, height);
}

void TTextAndWatermarkObject::EndDrag() {
    dragging_ = false;
    handleDragging_ = false;
}

TRect TTextAndWatermarkObject::HandleRect(int tag) const {
    const int midX = bounds_.Left + Width() / 2, midY = bounds_.Top + Height() / 2;
    TPoint centre;
    switch (tag) {
    case HandleTop:
        centre = TPoint{midX, bounds_.Top};
        break;
    case HandleRight:
        centre = TPoint{bounds_.Right, midY};
        break;
    case HandleBottom:
        centre = TPoint{midX, bounds_.Bottom};
        break;
    default:
        centre = TPoint{bounds_.Left, midY};
        break;
    }
    const int h = HandleSize / 2;
    return TRect{centre.x - h, centre.y - h, centre.x + h, centre.y + h};
}

// --- Content.

void TTextAndWatermarkObject::DrawText(TBGRABitmap& bitmap, bool scaled) const {
    bitmap.Fill(BGRAPixelTransparent);
    if (Caption.empty() || bitmap.Empty())
        return;
    TBGRAFont font = Font;
    TBGRAPixel colour = FontColor;
    colour.alpha = TextOpacity;
    TRect rect{0, 0, Width(), Height()};
    if (scaled) {
        const double displayScale = view_.GetZoomRatio().Height;
        font.Height = Rnd(font.Height * ScaleY / (displayScale == 0 ? 1 : displayScale));
        rect = TRect{0, 0, bitmap.Width(), bitmap.Height()};
    }
    {
        TBGRACanvas canvas(bitmap);
        canvas.TextRect(rect, Caption, TextStyle, font, colour);
    }
    if (Rotation != 0)
        bitmap = ::RotateImage(bitmap, Rotation, true);
}

TBGRABitmap TTextAndWatermarkObject::PreparedWatermark() const {
    TBGRABitmap watermark(WatermarkBitmap.Width(), WatermarkBitmap.Height());
    if (!TVyxBGRAImageManipulation::IsEmptyBitmap(WatermarkBitmap))
        watermark.PutImage(0, 0, WatermarkGreyscale ? WatermarkBitmap.FilterGrayscale() : WatermarkBitmap,
                           TDrawMode::dmDrawWithTransparency, WatermarkOpacity);
    return Rotation != 0 ? ::RotateImage(watermark, Rotation, true) : watermark;
}

TBGRABitmap TTextAndWatermarkObject::RenderContent() const {
    TBGRABitmap content(Width(), Height());
    DrawText(content, false);
    if (!content.Empty() && !WatermarkBitmap.Empty()) {
        const TBGRABitmap watermark =
            PreparedWatermark().Resample(content.Width(), content.Height(), TResampleMode::rmFineResample);
        content.PutImage(0, 0, watermark, TDrawMode::dmDrawWithTransparency);
    }
    return content;
}

TBGRABitmap TTextAndWatermarkObject::GetResultBitmap() const {
    TPrecisionRatio display = view_.GetZoomRatio();
    if (display.Width == 0)
        display.Width = 1;
    if (display.Height == 0)
        display.Height = 1;
    TBGRABitmap result =
        PreparedWatermark().Resample(Rnd(ScaleX / display.Width * Width()),
                                     Rnd(ScaleY / display.Height * Height()), TResampleMode::rmFineResample);
    if (!Caption.empty() && !result.Empty()) {
        // The text goes over the watermark, so the result holds both as the box shows them.
        TBGRABitmap text(result.Width(), result.Height());
        DrawText(text, true);
        result.PutImage(0, 0, text, TDrawMode::dmDrawWithTransparency);
    }
    return result;
}
