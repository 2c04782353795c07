// The image view's crop area (ratio, minimum size, default and automatic areas, picture scale) and
// its mouse state machine.
#include "core/format.h"
#include "core/logger.h"
#include "imageview/image_view.h"
#include "imageview/image_view_math.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace imageview_math;

namespace {

constexpr std::int32_t kTop = 1, kBottom = 2, kLeft = 4, kRight = 8, kMove = 15;

bool ContainsWithEdges(const TRect& r, int x, int y) {
    return x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom;
}

bool IsPositiveInteger(const std::string& text, std::int32_t& value) {
    try {
        value = StrToInt(text);
    } catch (const EConvertError&) {
        return false;
    }
    return value > 0;
}

} // namespace

// --- Properties.

void TVyxBGRAImageManipulation::SetCropSelection(bool value) {
    if (value == cropSelection_)
        return;
    cropSelection_ = value;
    lastBounds_ = TRect{};
    Invalidate();
    if (OnCropStatusChanges)
        OnCropStatusChanges(*this, value, GetCropAreaInOriginalScale());
}

void TVyxBGRAImageManipulation::SetCropArea(const TRect& rect) {
    if (rect == cropArea_)
        return;
    const TRect fitted = FittedRect(ShownPicture());
    cropArea_ = TRect{std::max(rect.Left, 0), std::max(rect.Top, 0), std::min(rect.Right, fitted.Right),
                      std::min(rect.Bottom, fitted.Bottom)};
}

void TVyxBGRAImageManipulation::TransposeCropArea() {
    const TRect area = cropArea_;
    SetCropArea(TRect{area.Left, area.Top, area.Left + area.Height(), area.Top + area.Width()});
}

void TVyxBGRAImageManipulation::SelectWholeImage(bool fireEvent) {
    cropArea_ = FittedRect(ShownPicture());
    RenderAndRepaint();
    if (fireEvent)
        CropAreaChanged(cactResize);
}

void TVyxBGRAImageManipulation::CenterCropArea(bool horizontally, bool vertically) {
    if (!horizontally && !vertically)
        return;
    TRect area = cropArea_;
    const int width = area.Width(), height = area.Height();
    if (horizontally) {
        area.Left = (Width() - width) / 2;
        area.Right = area.Left + width;
    }
    if (vertically) {
        area.Top = (Height() - height) / 2;
        area.Bottom = area.Top + height;
    }
    cropArea_ = area;
    RenderAndRepaint();
}

void TVyxBGRAImageManipulation::ResetCropArea(bool fireEvent) {
    cropArea_ = CalcDefaultCropArea();
    RenderAndRepaint();
    if (fireEvent)
        CropAreaChanged(cactResize);
}

void TVyxBGRAImageManipulation::CropAreaChanged(TCropAreaChangeType type) {
    if (OnCropAreaChanges)
        OnCropAreaChanges(*this, GetCropAreaInOriginalScale(), type);
}

void TVyxBGRAImageManipulation::SetAspectRatio(const std::string& value) {
    std::string text;
    for (char c : value)
        if ((c >= '0' && c <= '9') || c == ':')
            text += c;
    if (text == aspectRatio_ || text.empty())
        return;
    const auto invalid = [&text]() { return EInvalidArgument(FORMAT(sAspectRatioIsNotValid.Text(), text)); };
    const size_t colon = text.find(':');
    if (colon == std::string::npos || text.back() == ':')
        throw invalid();
    const std::int32_t x = colon == 0 ? 0 : StrToInt(text.substr(0, colon));
    const std::int32_t y = StrToInt(text.substr(colon + 1));
    // A side of 0 has no ratio (and "0:0" no divisor).
    if (x <= 0 || y <= 0)
        throw invalid();
    aspectRatio_ = text;
    ratio_ = TPoint{x, y};
    ratioDivisor_ = GreatestCommonDivisor(x, y);
    reducedRatio_ = TPoint{x / ratioDivisor_, y / ratioDivisor_};
    const int rx = reducedRatio_.x, ry = reducedRatio_.y;
    if (rx < anchorHalfSize_ + 10 || ry < anchorHalfSize_ + 10) {
        minWidth_ = rx * 10;
        minHeight_ = ry * 10;
    } else {
        minWidth_ = rx;
        minHeight_ = ry;
    }
    if (!Empty()) {
        if (cropArea_.Left != cropArea_.Right || cropArea_.Top != cropArea_.Bottom)
            cropArea_ = CalcDefaultCropArea();
        Render();
    }
    Invalidate();
}

void TVyxBGRAImageManipulation::SetKeepAspectRatio(bool value) {
    if (value == keepAspectRatio_)
        return;
    keepAspectRatio_ = value;
    if (value && (cropArea_.Left != cropArea_.Right || cropArea_.Top != cropArea_.Bottom)) {
        cropArea_ = FittedRect(ShownPicture());
        Render();
    }
    Invalidate();
}

void TVyxBGRAImageManipulation::SetMinHeight(std::int32_t value) {
    if (value == minHeight_)
        return;
    minHeight_ = std::clamp(value, minHeightLow_, std::max(minHeightLow_, minHeightHigh_));
    if (keepAspectRatio_)
        minWidth_ = Trunc(double(reducedRatio_.x) / reducedRatio_.y * minHeight_);
    Render();
    Invalidate();
}

void TVyxBGRAImageManipulation::SetMinWidth(std::int32_t value) {
    if (value == minWidth_)
        return;
    minWidth_ = std::clamp(value, minWidthLow_, std::max(minWidthLow_, minWidthHigh_));
    if (keepAspectRatio_)
        minHeight_ = Trunc(double(reducedRatio_.y) / reducedRatio_.x * minWidth_);
    Render();
    Invalidate();
}

TPoint TVyxBGRAImageManipulation::ParseAspectRatio(const std::string& text) const {
    const std::string ratio = text == "?" ? aspectRatio_ : text;
    const size_t colon = ratio.find(':');
    if (colon == std::string::npos || ratio.find(':', colon + 1) != std::string::npos)
        return TPoint{1, 1};
    const auto part = [](const std::string& s) {
        try {
            return StrToInt(s);
        } catch (const EConvertError&) {
            return 1;
        }
    };
    return TPoint{part(ratio.substr(0, colon)), part(ratio.substr(colon + 1))};
}

// --- Area rules.

TRect TVyxBGRAImageManipulation::CalcDefaultCropArea() {
    const TRect fitted = FittedRect(LiveViewMode ? ResampledBitmap : FullPicture);
    const double fw = fitted.Width(), fh = fitted.Height();
    const TPoint p1{Rnd(fw * 0.5 - fw * 0.3), Rnd(fh * 0.5 - fh * 0.3)};
    const TPoint p2{Rnd(fw * 0.5 + fw * 0.3), Rnd(fh * 0.5 + fh * 0.3)};
    const std::int32_t dir = kRight | kBottom;
    const TRect ratio = ApplyRatioToCropArea(p1, p2, dir, fitted, 0);
    return ApplyMinimumCropSize(TPoint{ratio.Left, ratio.Top}, TPoint{ratio.Right, ratio.Bottom}, dir,
                                fitted);
}

TRect TVyxBGRAImageManipulation::ApplyRatioToCropArea(TPoint p1, TPoint p2, std::int32_t dir,
                                                      const TRect& picture, std::int32_t anchor) const {
    const int pw = picture.Right, ph = picture.Bottom;
    const double rx = reducedRatio_.x, ry = reducedRatio_.y;
    if (dir == 3 || dir == 12) {
        p1 = TPoint{std::clamp(p1.x, 0, pw), std::clamp(p1.y, 0, ph)};
        p2 = TPoint{std::clamp(p2.x, 0, pw), std::clamp(p2.y, 0, ph)};
        if (!keepAspectRatio_)
            return TRect{p1.x, p1.y, p2.x, p2.y};
        int width, height;
        if (dir == 3) {
            height = std::abs(p2.y - p1.y);
            width = Trunc(rx / ry * height);
            if (width > pw) {
                width = pw;
                height = Trunc(ry / rx * pw);
            }
        } else {
            width = std::abs(p2.x - p1.x);
            height = Trunc(ry / rx * width);
            if (height > ph) {
                height = ph;
                width = Trunc(rx / ry * ph);
            }
        }
        const TRect& a = cropAreaAtPress_;
        const int cx = std::abs((a.Right - a.Left) / 2 + a.Left),
                  cy = std::abs((a.Bottom - a.Top) / 2 + a.Top);
        TRect r{cx - width / 2, cy - height / 2, cx + width / 2, cy + height / 2};
        int dx = 0, dy = 0;
        if (r.Right > pw)
            dx = pw - r.Right;
        else if (r.Left < 0)
            dx = -r.Left;
        if (r.Bottom > ph)
            dy = ph - r.Bottom;
        else if (r.Top < 0)
            dy = -r.Top;
        return TRect{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
    }

    TPoint moving;
    if (anchor == kTop || anchor == kBottom) {
        int dy = p2.y - p1.y;
        if (!(dir & kBottom)) {
            if (p1.y + dy < 0)
                dy = -p1.y;
        } else if (p1.y + dy > ph) {
            dy = ph - p1.y;
        }
        int width = std::abs(cropArea_.Right - cropArea_.Left);
        if (keepAspectRatio_) {
            width = Trunc(rx / ry * std::abs(dy));
            const int room = anchor == kTop ? p1.x : pw - p1.x;
            if (width > room) {
                width = std::max(room, 0);
                dy = (dy < 0 ? -1 : 1) * Trunc(ry / rx * width);
            }
        }
        moving = anchor == kTop ? TPoint{p1.x - width, p1.y + dy} : TPoint{p1.x + width, p1.y + dy};
    } else if (anchor == kLeft || anchor == kRight) {
        int dx = p2.x - p1.x;
        if (dir & kRight) {
            if (p1.x + dx > pw)
                dx = pw - p1.x;
        } else if (p1.x + dx < 0) {
            dx = -p1.x;
        }
        int height = std::abs(cropArea_.Bottom - cropArea_.Top);
        if (keepAspectRatio_) {
            height = Trunc(ry / rx * std::abs(dx));
            const int room = anchor == kLeft ? p1.y : ph - p1.y;
            if (height > room) {
                height = std::max(room, 0);
                dx = (dx < 0 ? -1 : 1) * Trunc(rx / ry * height);
            }
        }
        moving = anchor == kLeft ? TPoint{p1.x + dx, p1.y - height} : TPoint{p1.x + dx, p1.y + height};
    } else {
        int dx = p2.x - p1.x;
        if ((dir & kRight) && p1.x + dx > pw)
            dx = pw - p1.x;
        if ((dir & kLeft) && p1.x + dx < 0)
            dx = -p1.x;
        int dy;
        if (!keepAspectRatio_) {
            dy = p2.y - p1.y;
            if ((dir & kBottom) && p1.y + dy > ph)
                dy = ph - p1.y;
            if ((dir & kTop) && p1.y + dy < 0)
                dy = -p1.y;
        } else {
            dy = Trunc(ry / rx * std::abs(dx));
            if (p2.y - p1.y < 1)
                dy = -dy;
            if (p1.y + dy < 0 || p1.y + dy > ph) {
                dy = p1.y + dy < 0 ? -p1.y : ph - p1.y;
                dx = (dx < 0 ? -1 : 1) * Trunc(rx / ry * std::abs(dy));
            }
        }
        moving = TPoint{p1.x + dx, p1.y + dy};
    }
    return TRect{p1.x, p1.y, moving.x, moving.y};
}

TRect TVyxBGRAImageManipulation::ApplyMinimumCropSize(TPoint a, TPoint b, std::int32_t dir,
                                                      const TRect& picture) const {
    const TBGRABitmap& shown = ShownPicture();
    bool setHeight = false;
    if (std::abs(b.x - a.x) < minWidth_ && minWidth_ < shown.Width()) {
        if (dir & kRight) {
            if (a.x + minWidth_ > picture.Right) {
                a.x = picture.Right - minWidth_;
                b.x = picture.Right;
            } else {
                b.x = a.x + minWidth_;
            }
        } else if (a.x - minWidth_ < picture.Left) {
            a.x = picture.Left + minWidth_;
            b.x = picture.Left;
        } else {
            b.x = a.x - minWidth_;
        }
        setHeight = keepAspectRatio_;
    }
    if ((std::abs(b.y - a.y) < minHeight_ && minHeight_ < shown.Height()) || setHeight) {
        if (dir & kBottom) {
            if (a.y + minHeight_ > picture.Bottom) {
                a.y = picture.Bottom - minHeight_;
                b.y = picture.Bottom;
            } else {
                b.y = a.y + minHeight_;
            }
        } else if (a.y - minHeight_ < picture.Top) {
            a.y = picture.Top + minHeight_;
            b.y = picture.Top;
        } else {
            b.y = a.y - minHeight_;
        }
    }
    return TRect{a.x, a.y, b.x, b.y};
}

void TVyxBGRAImageManipulation::ApplySquareRule(TRect& rect) const {
    if (!keepAspectRatio_ || aspectRatio_ != "1:1" || rect.Width() == rect.Height())
        return;
    if (!(activeAnchor_ & (kTop | kBottom)))
        rect.Bottom = rect.Top + (rect.Right - rect.Left);
    else
        rect.Right = rect.Left + (rect.Bottom - rect.Top);
}

// --- Reading the area.

void TVyxBGRAImageManipulation::GetCropAreaInOriginalScale(TRect& rect) {
    rect = GetCropAreaInOriginalScale();
}

TRect TVyxBGRAImageManipulation::GetCropAreaInOriginalScale() {
    ApplySquareRule(cropArea_);
    if (IsEmptyBitmap(ShownPicture()))
        return TRect{};
    float sx, sy;
    if (LiveViewMode) {
        const TRect fitted = FittedCameraRect();
        sx = float(fitted.Width()) / float(cameraDimension_->GetWidth());
        sy = float(fitted.Height()) / float(cameraDimension_->GetHeight());
    } else {
        const TRect fitted = FittedRect(Bitmap);
        sx = float(fitted.Width()) / float(Bitmap.Width());
        sy = float(fitted.Height()) / float(Bitmap.Height());
    }
    if (sx == 0 || sy == 0)
        return TRect{};
    TRect r{Rnd(float(cropArea_.Left) / sx), Rnd(float(cropArea_.Top) / sy), Rnd(float(cropArea_.Right) / sx),
            Rnd(float(cropArea_.Bottom) / sy)};
    ApplySquareRule(r);
    return r;
}

void TVyxBGRAImageManipulation::GetCropAreaInOriginalImage(TRect& rect) const {
    rect = GetCropAreaInOriginalImage();
}

TRect TVyxBGRAImageManipulation::GetCropAreaInOriginalImage() const {
    if (LiveViewMode) {
        const TRect fitted = FittedCameraRect();
        if (fitted.Width() <= 0 || fitted.Height() <= 0)
            return TRect{};
        const double kx = double(cameraDimension_->GetWidth()) / fitted.Width();
        const double ky = double(cameraDimension_->GetHeight()) / fitted.Height();
        return TRect{Rnd(cropArea_.Left * kx), Rnd(cropArea_.Top * ky), Rnd(cropArea_.Right * kx),
                     Rnd(cropArea_.Bottom * ky)};
    }
    const TPoint topLeft = BitmapToOriginalPoint(ViewToBitmapPoint(TPoint{cropArea_.Left, cropArea_.Top}));
    const TPoint bottomRight =
        BitmapToOriginalPoint(ViewToBitmapPoint(TPoint{cropArea_.Right, cropArea_.Bottom}));
    return TRect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void TVyxBGRAImageManipulation::SetCropSize(const std::string& widthText, const std::string& heightText,
                                            int changed) {
    std::int32_t width, height;
    if (!IsPositiveInteger(widthText, width) || !IsPositiveInteger(heightText, height))
        return;
    if (keepAspectRatio_) {
        const TPoint ratio = ParseAspectRatio("?");
        if (changed == 0 && cropArea_.Height() != 0 && ratio.x != 0)
            height = Rnd(double(width) / ratio.x * ratio.y);
        else if (changed == 1 && cropArea_.Width() != 0 && ratio.y != 0)
            width = Rnd(double(height) / ratio.y * ratio.x);
    }
    const TBGRABitmap& shown = ShownPicture();
    const TRect fitted = FittedRect(shown);
    if (shown.Width() <= 0 || shown.Height() <= 0)
        return;
    const float sx = float(fitted.Width()) / float(shown.Width());
    const float sy = float(fitted.Height()) / float(shown.Height());
    const int cx = (cropArea_.Right - cropArea_.Left) / 2 + cropArea_.Left;
    const int cy = (cropArea_.Bottom - cropArea_.Top) / 2 + cropArea_.Top;
    const int halfWidth = Rnd(sx * width * 0.5), halfHeight = Rnd(sy * height * 0.5);
    const TRect area{cx - halfWidth, cy - halfHeight, cx + halfWidth, cy + halfHeight};
    SetCropArea(area);
    RenderAndRepaint();
    if (OnResizeCrop)
        OnResizeCrop(*this, area, TPoint{width, height});
}

void TVyxBGRAImageManipulation::GetAutoCropArea(TRect& rect, const TAutoCropParameters& parameters) {
    if (!imageOperations_)
        return;
    TRect box;
    imageOperations_->FastAutoCrop(box, ResampledBitmap, parameters);
    const double cx = (box.Left + box.Right) / 2, cy = (box.Top + box.Bottom) / 2;
    double w = std::abs(box.Right - box.Left), h = std::abs(box.Bottom - box.Top);
    const double dw = ResampledBitmap.Width(), dh = ResampledBitmap.Height();
    if (keepAspectRatio_ && w > 0 && h > 0) {
        const double ratio = Rnd(double(reducedRatio_.x) / reducedRatio_.y * 10000);
        const double current = Rnd(w / h * 10000);
        if (Rnd(ratio / current * 10000) < 10000)
            h = Rnd(w / (ratio / 10000));
        else
            w = std::floor(ratio * h / 10000 + 0.5);
    }
    if (parameters.Reserved != 0) {
        const double factor = 1 + 2 * parameters.Padding / 100.0;
        w = Rnd(w * factor);
        h = Rnd(h * factor);
    }
    if (w > dw) {
        h = Rnd(h * dw / w);
        w = dw;
    }
    if (h > dh) {
        w = Rnd(w * dh / h);
        h = dh;
    }
    TRect r{Rnd(cx - w * 0.5), Rnd(cy - h * 0.5), Rnd(w * 0.5 + cx), Rnd(h * 0.5 + cy)};
    int dx = 0, dy = 0;
    if (r.Left < 0)
        dx = -r.Left;
    else if (r.Right > dw)
        dx = int(dw) - r.Right;
    if (r.Top < 0)
        dy = -r.Top;
    else if (r.Bottom > dh)
        dy = int(dh) - r.Bottom;
    if (dx != 0 || dy != 0)
        r = TRect{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
    rect = r;
    Log(this, FORMAT("Crop Result(%d, %d, %d, %d)", r.Left, r.Top, r.Right, r.Bottom));
}

// --- Mouse.

TPoint TVyxBGRAImageManipulation::AnchorPoint(std::int32_t code) const {
    const TRect& c = cropArea_;
    const int midX = (c.Right - c.Left) / 2 + c.Left, midY = (c.Bottom - c.Top) / 2 + c.Top;
    const int x = code & kLeft ? c.Left : code & kRight ? c.Right : midX;
    const int y = code & kTop ? c.Top : code & kBottom ? c.Bottom : midY;
    return TPoint{x, y};
}

void TVyxBGRAImageManipulation::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    LastMousePoint = TPoint{x, y};
    if (button == mbLeft)
        leftMouseDown_ = true;
    if (OnMouseDown)
        OnMouseDown(*this, button, shift, x, y);
    if (ZoomMoveEnable && !LiveViewMode) {
        SetCursor(crSizeAll);
        return;
    }
    cropAreaAtPress_ = cropArea_;
    const TRect work = GetWorkRect();
    if (ContainsWithEdges(work, x, y) && button == mbLeft && !(shift & ssDouble)) {
        dragging_ = true;
        pressPoint_ = TPoint{x - work.Left, y - work.Top};
        if (rotateSelection_ && cursor_ != crHandPoint) {
            SetCursor(crHandPoint);
            rotationDragPoint_ = TPoint{x, y};
        }
    }
}

void TVyxBGRAImageManipulation::MouseMove(TShiftState shift, int x, int y) {
    lastMoveMousePoint_ = TPoint{x, y};
    if (OnMouseMove)
        OnMouseMove(*this, shift, x, y);
    if (ZoomMoveEnable && !LiveViewMode) {
        SetCursor(crSizeAll);
        return;
    }
    TCursor cursor = crDefault;
    bool needRepaint = false;
    const TRect work = GetWorkRect();
    const bool inside = ContainsWithEdges(work, x, y);
    if (!IsEmptyBitmap(ShownPicture())) {
        if (cropSelection_) {
            const TPoint current{x - work.Left, y - work.Top};
            if (!dragging_) {
                if (inside) {
                    cursor = crCross;
                    activeAnchor_ = 0;
                    currentPoint_ = current;
                    static const struct {
                        std::int32_t code;
                        TCursor cursor;
                    } anchors[] = {{5, crSizeNWSE},  {4, crSizeWE}, {6, crSizeNESW}, {2, crSizeNS},
                                   {10, crSizeNWSE}, {8, crSizeWE}, {9, crSizeNESW}, {1, crSizeNS}};
                    for (const auto& anchor : anchors) {
                        const TPoint p = AnchorPoint(anchor.code);
                        if (std::abs(current.x - p.x) <= AnchorSize() &&
                            std::abs(current.y - p.y) <= AnchorSize()) {
                            activeAnchor_ = anchor.code;
                            cursor = anchor.cursor;
                        }
                    }
                    if (activeAnchor_ == 0 && ContainsWithEdges(cropArea_, current.x, current.y)) {
                        activeAnchor_ = kMove;
                        cursor = crSizeAll;
                    }
                }
            } else if (activeAnchor_ == 0) {
                cursor = crCross;
                currentPoint_ = current;
                const std::int32_t dir = GetDragDirection(pressPoint_, current);
                const TRect fitted = FittedRect(ShownPicture());
                const TRect r = ApplyRatioToCropArea(pressPoint_, current, dir, fitted, activeAnchor_);
                cropArea_ =
                    ApplyMinimumCropSize(TPoint{r.Left, r.Top}, TPoint{r.Right, r.Bottom}, dir, fitted);
                CropAreaChanged(cactAnchor);
                needRepaint = true;
            } else if (activeAnchor_ == kMove) {
                cursor = crSizeAll;
                currentPoint_ = current;
                const TRect fitted = FittedRect(ShownPicture());
                TPoint offset{current.x - pressPoint_.x, current.y - pressPoint_.y};
                if (cropArea_.Left + offset.x < 0)
                    offset.x = -cropArea_.Left;
                if (cropArea_.Right + offset.x > fitted.Right)
                    offset.x = fitted.Right - cropArea_.Right;
                if (cropArea_.Top + offset.y < 0)
                    offset.y = -cropArea_.Top;
                if (cropArea_.Bottom + offset.y > fitted.Bottom)
                    offset.y = fitted.Bottom - cropArea_.Bottom;
                moveOffset_ = offset;
                needRepaint = true;
            } else {
                const std::int32_t anchor = activeAnchor_;
                cursor = anchor == kTop || anchor == kBottom   ? crSizeNS
                         : anchor == kLeft || anchor == kRight ? crSizeWE
                         : anchor == 5 || anchor == 10         ? crSizeNWSE
                                                               : crSizeNESW;
                currentPoint_ = current;
                cropArea_ = cropAreaAtPress_;
                const TRect& a = cropAreaAtPress_;
                TPoint r = current;
                if (anchor == kTop)
                    r.x -= (a.Right - a.Left) / 2;
                else if (anchor == kBottom)
                    r.x += (a.Right - a.Left) / 2;
                else if (anchor == kLeft)
                    r.y -= (a.Bottom - a.Top) / 2;
                else if (anchor == kRight)
                    r.y += (a.Bottom - a.Top) / 2;
                const TPoint o{a.Left + a.Right - r.x, a.Top + a.Bottom - r.y};
                std::int32_t dir = GetDragDirection(pressPoint_, current);
                if ((anchor & (kTop | kBottom)) && (dir & (kTop | kBottom)))
                    dir = 3;
                else if (anchor & (kLeft | kRight))
                    dir = 12;
                const TRect fitted = FittedRect(ShownPicture());
                const TRect ratio = ApplyRatioToCropArea(o, r, dir, fitted, anchor);
                cropArea_ = ApplyMinimumCropSize(TPoint{ratio.Left, ratio.Top},
                                                 TPoint{ratio.Right, ratio.Bottom}, dir, fitted);
                CropAreaChanged(cactAnchor);
                needRepaint = true;
            }
        }
        if (rotateSelection_) {
            if (!dragging_) {
                if (inside)
                    cursor = crDefault;
            } else {
                cursor = crHandPoint;
                const double w = work.Width(), h = work.Height();
                if (h > 0 && rotationDragPoint_.y != -1) {
                    const int step = Rnd(std::abs(y - rotationDragPoint_.y) / (h / 90));
                    const bool down = y > rotationDragPoint_.y;
                    const bool rightHalf = x > Rnd(w * 0.5);
                    double angle = rotateAngle_ + (down == rightHalf ? step : -step);
                    if (angle > 359 || angle < -359)
                        angle = 0;
                    if (angle != double(float(rotateAngle_))) {
                        rotateAngle_ = angle;
                        if (OnRotateChanges)
                            OnRotateChanges(*this, angle);
                        needRepaint = true;
                    }
                }
                rotationDragPoint_ = TPoint{x, y};
            }
        }
        if (BrushShape && inside) {
            brushCenter_ = TPoint{x, y};
            needRepaint = true;
        }
        if (ColorPicker) {
            cursor = ColorPickerCursor;
            if (inside)
                needRepaint = true;
        }
        for (const TVyxBGRAMouseMoveEvent& hook : mouseMoveHooks_)
            hook(*this, shift, x, y, needRepaint);
    }
    SetCursor(cursor);
    if (needRepaint) {
        Render();
        Invalidate();
    }
}

void TVyxBGRAImageManipulation::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft)
        leftMouseDown_ = false;
    if (OnMouseUp)
        OnMouseUp(*this, button, shift, x, y);
    if (ZoomMoveEnable && !LiveViewMode)
        return;
    bool repaint = false;
    if (cropSelection_ && dragging_) {
        dragging_ = false;
        if (activeAnchor_ == kMove) {
            cropArea_ = TRect{cropArea_.Left + moveOffset_.x, cropArea_.Top + moveOffset_.y,
                              cropArea_.Right + moveOffset_.x, cropArea_.Bottom + moveOffset_.y};
            moveOffset_ = TPoint{};
        } else {
            if (cropArea_.Right < cropArea_.Left)
                std::swap(cropArea_.Left, cropArea_.Right);
            if (cropArea_.Bottom < cropArea_.Top)
                std::swap(cropArea_.Top, cropArea_.Bottom);
        }
        activeAnchor_ = 0;
        repaint = true;
    }
    if (rotateSelection_) {
        dragging_ = false;
        if (cursor_ == crHandPoint) {
            SetCursor(crDefault);
            rotationDragPoint_ = TPoint{-1, -1};
        }
    }
    if (repaint) {
        Render();
        Invalidate();
    }
}
