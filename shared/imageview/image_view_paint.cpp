// The image view's zoom and pan, and the composition of the virtual screen: background, picture with
// its effect preview, crop overlay, rotation preview, brush outline and colour-picker box.
#include "bgra/qt/bgra_canvas.h"
#include "core/format.h"
#include "imageview/effect_commands.h"
#include "imageview/image_view.h"
#include "imageview/image_view_math.h"
#include "imaging/ghost_overlay.h"
#include "imaging/picture_compositing.h"
#include "imaging/picture_geometry.h"

#include <QPen>

#include <algorithm>
#include <cctype>
#include <cstdlib>

using namespace imageview_math;

namespace {

// Overlay colours.
constexpr TBGRAPixel kShade = BGRA(0, 0, 0, 128);
constexpr TBGRAPixel kDashLight = BGRA(255, 255, 255, 200);
constexpr TBGRAPixel kDashDark = BGRA(0, 0, 0, 200);
constexpr TBGRAPixel kAnchorFill = BGRA(255, 255, 0, 128);
constexpr TBGRAPixel kAnchorActive = BGRA(255, 255, 0, 255);
constexpr TBGRAPixel kPickerFill = BGRA(255, 255, 225, 200);
constexpr TBGRAPixel kPickerBorder = BGRA(0, 0, 0, 200);
// Windows' default system colours of the 3D frame.
constexpr TBGRAPixel kBtnHighlight = BGRA(255, 255, 255);
constexpr TBGRAPixel k3DDkShadow = BGRA(105, 105, 105);
constexpr TBGRAPixel k3DLight = BGRA(227, 227, 227);
constexpr TBGRAPixel kBtnShadow = BGRA(160, 160, 160);

// A line of one-pixel dashes in two colours from (x1, y1) to (x2, y2), both ends included; only
// horizontal and vertical lines are drawn.
void DashedLine(TBGRABitmap& bitmap, int x1, int y1, int x2, int y2, int& phase) {
    const int dx = x2 > x1 ? 1 : x2 < x1 ? -1 : 0, dy = y2 > y1 ? 1 : y2 < y1 ? -1 : 0;
    for (int x = x1, y = y1;; x += dx, y += dy) {
        bitmap.DrawPixel(x, y, phase++ % 2 == 0 ? kDashLight : kDashDark, TDrawMode::dmDrawWithTransparency);
        if (x == x2 && y == y2)
            break;
    }
}

// A box with a one-pixel border; both corners included.
void Box(TBGRABitmap& bitmap, int x1, int y1, int x2, int y2, TBGRAPixel border, TBGRAPixel fill) {
    bitmap.FillRect(TRect{x1 + 1, y1 + 1, x2, y2}, fill, TDrawMode::dmDrawWithTransparency);
    bitmap.FillRect(TRect{x1, y1, x2 + 1, y1 + 1}, border, TDrawMode::dmDrawWithTransparency);
    bitmap.FillRect(TRect{x1, y2, x2 + 1, y2 + 1}, border, TDrawMode::dmDrawWithTransparency);
    bitmap.FillRect(TRect{x1, y1 + 1, x1 + 1, y2}, border, TDrawMode::dmDrawWithTransparency);
    bitmap.FillRect(TRect{x2, y1 + 1, x2 + 1, y2}, border, TDrawMode::dmDrawWithTransparency);
}

// A one-pixel 3D frame on the rectangle's edge: light top and left, shadow bottom and right.
void Frame3D(TBGRABitmap& bitmap, const TRect& r, TBGRAPixel light, TBGRAPixel shadow) {
    bitmap.FillRect(TRect{r.Left, r.Top, r.Right, r.Top + 1}, light);
    bitmap.FillRect(TRect{r.Left, r.Top, r.Left + 1, r.Bottom}, light);
    bitmap.FillRect(TRect{r.Left, r.Bottom - 1, r.Right, r.Bottom}, shadow);
    bitmap.FillRect(TRect{r.Right - 1, r.Top, r.Right, r.Bottom}, shadow);
}

} // namespace

// --- Zoom and pan.

void TVyxBGRAImageManipulation::Zoom(TZoomType zoomType, const std::string& percentText, int x, int y) {
    if (zoomType != ztPercent) {
        ZoomTo(zoomType, 100, x, y);
        return;
    }
    std::string text = percentText.empty() ? std::string("100") : percentText;
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    if (text == "WINDOW") {
        ResetZoom();
        return;
    }
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9')
            digits += c;
    std::int32_t percent = StrToInt(digits);
    if (percent < 1)
        percent = 100;
    ZoomTo(ztPercent, percent, x, y);
}

void TVyxBGRAImageManipulation::ZoomTo(TZoomType zoomType, std::int32_t percent, int x, int y) {
    if (Empty() || LiveViewMode)
        return;
    TRect& z = zoomRect_;
    const TBGRABitmap& f = FullPicture;
    const bool hasPoint = x != -1 && y != -1;
    TPoint p;
    if (hasPoint) {
        p = BitmapToOriginalPoint(ViewToBitmapPoint(TPoint{x, y}));
        const TPoint c = BitmapToOriginalPoint(ViewToBitmapPoint(TPoint{width_ / 2, height_ / 2}));
        z = TRect{z.Left + p.x - c.x, z.Top + p.y - c.y, z.Right + p.x - c.x, z.Bottom + p.y - c.y};
    }
    const int stepX = Rnd(0.1 * z.Width()), stepY = Rnd(0.1 * z.Height());
    if (zoomType == ztZoomIn) {
        z = TRect{z.Left + stepX, z.Top + stepY, z.Right - stepX, z.Bottom - stepY};
    } else if (zoomType == ztZoomOut) {
        z = TRect{z.Left - stepX, z.Top - stepY, z.Right + stepX, z.Bottom + stepY};
    } else {
        const TRect fitted = FittedRect(Bitmap);
        if (fitted.Width() <= 0 || fitted.Height() <= 0)
            return;
        const double newWidth = f.Width() / (double(f.Width()) / fitted.Width() * percent / 100);
        const double newHeight = f.Height() / (double(f.Height()) / fitted.Height() * percent / 100);
        z = TRect{Rnd(f.Width() * 0.5 - newWidth * 0.5), Rnd(f.Height() * 0.5 - newHeight * 0.5),
                  Rnd(newWidth * 0.5 + f.Width() * 0.5), Rnd(newHeight * 0.5 + f.Height() * 0.5)};
        if (hasPoint) {
            const int dx = Rnd((p.x - z.Left) - z.Width() * 0.5), dy = Rnd((p.y - z.Top) - z.Height() * 0.5);
            z = TRect{z.Left + dx, z.Top + dy, z.Right + dx, z.Bottom + dy};
        }
    }
    LimitZoomRect();
    if (!IsEmptyBitmap(AlternativeBitmap)) {
        const TBGRABitmap alternative = AlternativeBitmap;
        ApplyBitmapChanges(alternative);
        AlternativeBitmap.AlphaFill(0);
    } else {
        const TBGRABitmap full = FullPicture;
        ApplyBitmapChanges(full);
    }
    AdjustBoundsToImage();
    if (OnImageZoom)
        OnImageZoom(*this, zoomRect_);
}

void TVyxBGRAImageManipulation::LimitZoomRect() {
    TRect& z = zoomRect_;
    const int fw = FullPicture.Width(), fh = FullPicture.Height();
    if (z.Left < 0) {
        z.Right -= z.Left;
        z.Left = 0;
    }
    if (z.Top < 0) {
        z.Bottom -= z.Top;
        z.Top = 0;
    }
    if (z.Right > fw) {
        z.Left -= z.Right - fw;
        z.Right = fw;
    }
    if (z.Bottom > fh) {
        z.Top -= z.Bottom - fh;
        z.Bottom = fh;
    }
}

void TVyxBGRAImageManipulation::FitZoomRectToControl() {
    TRect& z = zoomRect_;
    if (width_ > 0 && height_ > 0) {
        if (z.Height() < z.Width())
            z.Bottom = z.Top + Rnd(z.Width() / (double(width_) / height_));
        else
            z.Right = z.Left + Rnd(z.Height() / (double(height_) / width_));
    }
    z.Left = std::max(z.Left, 0);
    z.Top = std::max(z.Top, 0);
    z.Right = std::min(z.Right, FullPicture.Width());
    z.Bottom = std::min(z.Bottom, FullPicture.Height());
}

std::int32_t TVyxBGRAImageManipulation::GetZoomPercent() const {
    if (zoomRect_.Width() == 0)
        return 100;
    return Rnd(100.0 * FittedRect(Bitmap).Width() / zoomRect_.Width());
}

void TVyxBGRAImageManipulation::GetZoomRatio(TPrecisionRatio& ratio) const {
    ratio = GetZoomRatio();
}

TPrecisionRatio TVyxBGRAImageManipulation::GetZoomRatio() const {
    if (FullPicture.Empty() || zoomRect_.Width() == 0 || zoomRect_.Height() == 0)
        return TPrecisionRatio{1, 1};
    return TPrecisionRatio{double(FullPicture.Width()) / zoomRect_.Width(),
                           double(FullPicture.Height()) / zoomRect_.Height()};
}

void TVyxBGRAImageManipulation::ResetZoom() {
    zoomRect_ = TRect{0, 0, FullPicture.Width(), FullPicture.Height()};
    if (!IsEmptyBitmap(AlternativeBitmap)) {
        const TBGRABitmap alternative = AlternativeBitmap;
        SetBitmap(&alternative);
        AlternativeBitmap.AlphaFill(0);
    } else {
        SetBitmap(&FullPicture);
    }
    if (OnImageZoom)
        OnImageZoom(*this, zoomRect_);
}

void TVyxBGRAImageManipulation::MoveZoomArea(TPoint offset, bool absolute) {
    TRect& z = zoomRect_;
    if (absolute)
        z = TRect{offset.x, offset.y, offset.x + z.Width(), offset.y + z.Height()};
    else
        z = TRect{z.Left - offset.x, z.Top - offset.y, z.Right - offset.x, z.Bottom - offset.y};
    LimitZoomRect();
    TBGRABitmap part;
    if (!IsEmptyBitmap(AlternativeBitmap)) {
        part = AlternativeBitmap.GetPart(z);
        AlternativeBitmap.AlphaFill(0);
    } else {
        part = FullPicture.GetPart(z);
    }
    SetBitmap(&part);
    if (OnImageZoom)
        OnImageZoom(*this, zoomRect_);
}

void TVyxBGRAImageManipulation::ApplyBitmapChanges(const TBGRABitmap& fullSizeBitmap) {
    const TBGRABitmap copy = fullSizeBitmap;
    if (zoomRect_.Width() != copy.Width() && zoomRect_.Height() != copy.Height()) {
        FitZoomRectToControl();
        const TBGRABitmap part = copy.GetPart(zoomRect_);
        SetBitmap(&part);
    } else {
        SetBitmap(&copy);
    }
}

// --- Painting.

void TVyxBGRAImageManipulation::RenderAndRepaint() {
    Render();
    Repaint();
}

void TVyxBGRAImageManipulation::ShowObjects(bool show) {
    if (objectsShown_ == show) {
        return;
    }
    objectsShown_ = show;
    if (host_ != nullptr) {
        host_->ObjectsShownChanged(show);
    }
}

void TVyxBGRAImageManipulation::SetBackgroundCheckers(bool on) {
    if (on == backgroundCheckers_)
        return;
    backgroundCheckers_ = on;
    RenderBackground();
}

void TVyxBGRAImageManipulation::ShowBrushPreview(bool on) {
    showBrushOnce_ = on;
    if (on) {
        brushCenter_ = TPoint{width_ / 2, height_ / 2};
        RenderAndRepaint();
    }
}

void TVyxBGRAImageManipulation::SetRotateSelection(bool value) {
    if (value == rotateSelection_)
        return;
    rotateSelection_ = value;
    lastBounds_ = TRect{};
    Resize();
}

void TVyxBGRAImageManipulation::RenderBackground() {
    BackgroundBitmap.SetSize(virtualScreen_.Width(), virtualScreen_.Height());
    const int w = BackgroundBitmap.Width(), h = BackgroundBitmap.Height();
    TRect r{0, 0, w, h};
    if (borderSize_ > 2) {
        const int ring = borderSize_ - 2;
        const TBGRAPixel top = BGRA(0xF5, 0xF5, 0xF5), bottom = BGRA(0xCD, 0xCC, 0xCB);
        for (int y = 0; y < h; ++y) {
            const double t = h > 1 ? double(y) / (h - 1) : 0;
            const auto mix = [t](std::uint8_t a, std::uint8_t b) {
                return std::uint8_t(Rnd(a + (b - a) * t));
            };
            const TBGRAPixel c =
                BGRA(mix(top.red, bottom.red), mix(top.green, bottom.green), mix(top.blue, bottom.blue));
            const bool band = y < ring || y >= h - ring;
            BackgroundBitmap.FillRect(band ? TRect{0, y, w, y + 1} : TRect{0, y, ring, y + 1}, c);
            if (!band)
                BackgroundBitmap.FillRect(TRect{w - ring, y, w, y + 1}, c);
        }
        r = TRect{r.Left + ring, r.Top + ring, r.Right - ring, r.Bottom - ring};
    }
    if (borderSize_ > 0) {
        Frame3D(BackgroundBitmap, r, kBtnHighlight, k3DDkShadow);
        r = TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
        Frame3D(BackgroundBitmap, r, k3DLight, kBtnShadow);
        r = TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    }
    if (backgroundCheckers_)
        DrawCheckerboardWithColors(BackgroundBitmap, r, BackgroundCheckersSize, checkerColor1_,
                                   checkerColor2_);
    else
        BackgroundBitmap.Fill(Color);
}

void TVyxBGRAImageManipulation::ShowScreenLayers() {
    virtualScreen_.PutImage(0, 0, BackgroundBitmap, TDrawMode::dmLinearBlend);
    virtualScreen_.PutImage(0, 0, ResampledBitmap, TDrawMode::dmLinearBlend);
}

void TVyxBGRAImageManipulation::DrawWithEffects(const TBGRABitmap& bitmap, int x, int y) {
    if (Bitmap.Empty())
        return;
    const std::int64_t scaleX = Rnd(double(virtualScreen_.Width()) / Bitmap.Width() * 10000);
    const std::int64_t scaleY = Rnd(double(virtualScreen_.Height()) / Bitmap.Height() * 10000);
    if (textureSelection_) {
        const TBGRABitmap textured =
            TextureUnderPicture(bitmap, TextureBitmap.get(), textureParameters_, true, scaleX, scaleY);
        virtualScreen_.PutImage(x, y, textured, TDrawMode::dmLinearBlend);
    } else if (shadowSelection_) {
        if (ShadowCacheDirty) {
            TShadowParameters still = shadowParameters_;
            still.OffsetPercentX = 0;
            still.OffsetPercentY = 0;
            still.OffsetX = 0;
            still.OffsetY = 0;
            ShadowCacheBitmap = CreateShadowImage(bitmap, still, false, nullptr, scaleX, scaleY);
        }
        const TBGRABitmap shadow =
            CreateShadowImage(bitmap, shadowParameters_, false, &ShadowCacheBitmap, scaleX, scaleY);
        virtualScreen_.PutImage(x, y, shadow, TDrawMode::dmLinearBlend);
        virtualScreen_.PutImage(x, y, bitmap, TDrawMode::dmLinearBlend);
    } else {
        virtualScreen_.PutImage(x, y, bitmap, TDrawMode::dmLinearBlend);
    }
}

void TVyxBGRAImageManipulation::Render() {
    if (LiveViewMode) {
        if (ColorPicker && mouseInside_) {
            ShowScreenLayers();
            DrawColorPickerInfo(lastMoveMousePoint_.x, lastMoveMousePoint_.y);
        }
        return;
    }
    virtualScreen_.PutImage(0, 0, BackgroundBitmap, TDrawMode::dmLinearBlend);
    const TBGRABitmap kept = ResampledBitmap;
    for (const TVyxBGRARenderEvent& hook : renderHooks_)
        hook(*this, ResampledBitmap, leftMouseDown_);
    if (!rotateSelection_)
        DrawWithEffects(ResampledBitmap, 0, 0);
    if (!IsEmptyBitmap(Bitmap)) {
        const TRect work = GetWorkRect();
        if (!rotateSelection_ && !shadowSelection_ && !textureSelection_)
            virtualScreen_.PutImage(work.Left, work.Top, ResampledBitmap, TDrawMode::dmLinearBlend);
        if (cropSelection_) {
            ghost_->Apply(virtualScreen_);
            if (cropArea_.Left == cropArea_.Right && cropArea_.Top == cropArea_.Bottom)
                cropArea_ = FittedRect(Bitmap);
            DrawCropOverlay();
        } else if (rotateSelection_) {
            const TRect& z = zoomRect_;
            if (z.Width() == FullPicture.Width() || z.Height() == FullPicture.Height()) {
                const TBGRABitmap rotated = ::RotateImage(ResampledBitmap, rotateAngle_, false);
                DrawWithEffects(rotated, work.Left, work.Top);
            } else {
                const TBGRABitmap part = ::RotateImage(FullPicture, rotateAngle_, false).GetPart(z);
                const TRect fitted = FittedRect(part);
                ResampledBitmap =
                    part.Resample(fitted.Width(), fitted.Height(), TResampleMode::rmSimpleStretch);
                DrawWithEffects(ResampledBitmap, work.Left, work.Top);
            }
        } else if ((BrushShape && mouseInside_) || showBrushOnce_) {
            showBrushOnce_ = false;
            DrawBrushOutline();
        } else if (ColorPicker && mouseInside_) {
            DrawColorPickerInfo(brushCenter_.x, brushCenter_.y);
        }
    }
    if (textureSelection_ && !rotateSelection_)
        DrawWithEffects(ResampledBitmap, 0, 0);
    if (shadowSelection_ && !rotateSelection_)
        DrawWithEffects(ResampledBitmap, 0, 0);
    ResampledBitmap = kept;
}

void TVyxBGRAImageManipulation::DrawCropOverlay() {
    const TRect work = GetWorkRect();
    TBGRABitmap shade(work.Width(), work.Height(), kShade);
    const TRect& c = cropArea_;
    const int ox = moveOffset_.x, oy = moveOffset_.y;
    const int x1 = c.Left + ox, y1 = c.Top + oy, x2 = c.Right + ox - 1, y2 = c.Bottom + oy - 1;
    shade.FillRect(TRect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1},
                   BGRAPixelTransparent);
    int phase = 0;
    DashedLine(shade, x1, y1, x2, y1, phase);
    DashedLine(shade, x2, y1, x2, y2, phase);
    DashedLine(shade, x2, y2, x1, y2, phase);
    DashedLine(shade, x1, y2, x1, y1, phase);
    const int centreX = (c.Right - c.Left - 1) / 2 + c.Left + ox;
    const int centreY = (c.Bottom - c.Top - 1) / 2 + c.Top + oy;
    phase = 0;
    DashedLine(shade, centreX, y1, centreX, y2, phase);
    phase = 0;
    DashedLine(shade, x1, centreY, x2, centreY, phase);

    const int h = anchorHalfSize_;
    const int midX = c.Left + ox + (c.Right - c.Left) / 2, midY = c.Top + oy + (c.Bottom - c.Top) / 2;
    const std::int32_t a = activeAnchor_;
    const bool bottomMiddleActive = (a == 1 || a == 2) && c.Top != c.Bottom && pressPoint_.y == c.Top;
    const bool bottomRightActive = IsCornerAnchor(a) && c.Width() != 0 && c.Height() != 0;
    const bool rightMiddleActive = (a == 4 || a == 8) && c.Left != c.Right && pressPoint_.x == c.Left;
    const struct {
        int x, y;
        bool active;
    } boxes[] = {{x1, y1, false},
                 {x1, midY, false},
                 {x1, y2, false},
                 {midX, y2, bottomMiddleActive},
                 {x2, y2, bottomRightActive},
                 {x2, midY, rightMiddleActive},
                 {x2, y1, false},
                 {midX, y1, false}};
    for (const auto& box : boxes)
        Box(shade, box.x - h, box.y - h, box.x + h, box.y + h, BGRABlack,
            box.active ? kAnchorActive : kAnchorFill);
    virtualScreen_.PutImage(work.Left, work.Top, shade, TDrawMode::dmLinearBlend);
}

void TVyxBGRAImageManipulation::DrawBrushOutline() {
    const double radius = Rnd(BrushShapeSize * 0.5 * GetSizeRatio().Width);
    TBGRACanvas canvas(virtualScreen_);
    QPainter& painter = canvas.Painter();
    if (!painter.isActive())
        return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    const QPointF centre(brushCenter_.x, brushCenter_.y);
    painter.setPen(QPen(QColor(0, 0, 0), 1, Qt::SolidLine));
    painter.drawEllipse(centre, radius, radius);
    painter.setPen(QPen(QColor(255, 255, 255), 1, Qt::DotLine));
    painter.drawEllipse(centre, radius, radius);
}

void TVyxBGRAImageManipulation::DrawColorPickerInfo(int x, int y) {
    TPoint point;
    TBGRAPixel pixel;
    if (LiveViewMode) {
        pixel = ResampledBitmap.GetPixel(x, y);
        point = ViewToBitmapPoint(TPoint{x, y});
    } else {
        point = BitmapToOriginalPoint(ViewToBitmapPoint(TPoint{x, y}));
        pixel = FullPicture.GetPixel(point.x, point.y);
    }
    TRect box{x + 5, y + 5, x + 160, y + 50};
    if (box.Right > width_)
        box = TRect{x - 165, box.Top, x - 10, box.Bottom};
    if (box.Bottom > height_)
        box = TRect{box.Left, y - 60, box.Right, y - 15};
    virtualScreen_.FillRect(box, kPickerFill, TDrawMode::dmDrawWithTransparency);
    Box(virtualScreen_, box.Left, box.Top, box.Right - 1, box.Bottom - 1, kPickerBorder,
        BGRAPixelTransparent);
    TBGRACanvas canvas(virtualScreen_);
    TBGRAFont font;
    font.Height = 12;
    canvas.TextOut(box.Left + 2, box.Top + 2, FORMAT("X: %d, Y: %d", point.x, point.y), font, BGRABlack);
    canvas.TextOut(
        box.Left + 9, box.Top + 17,
        FORMAT("RGBA (%d,%d,%d,%d)", int(pixel.red), int(pixel.green), int(pixel.blue), int(pixel.alpha)),
        font, BGRABlack);
}
