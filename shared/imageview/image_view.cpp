// The image view: pictures, geometry, layout in the parent, resizing and the smaller operations.
#include "imageview/image_view.h"

#include "core/format.h"
#include "core/resource_strings.h"
#include "imageview/image_view_math.h"
#include "imageview/undo_redo.h"
#include "imaging/edit_commands.h"
#include "imaging/ratio_text.h"
#include "imaging/ghost_overlay.h"
#include "imaging/picture_files.h"
#include "imaging/picture_geometry.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr TResourceString rsImageSizeUnknown{"vyxbgraimagemanipulation.rsimagesizeunknown",
                                             "Unknown Image Size and Aspect Ratio (click to detect)."};
constexpr TResourceString rsImageInfo{"vyxbgraimagemanipulation.rsimageinfo", "Image Size: %dx%d, Aspect Ratio: %s"};
constexpr TResourceString rsImageInfoCropSize{"vyxbgraimagemanipulation.rsimageinfocropsize", ", Crop Size: %s"};

} // namespace

using namespace imageview_math;

std::int32_t imageview_math::StrToInt(const std::string& text) {
    const auto fail = [&text]() { return EConvertError(FORMAT("\"%s\" is an invalid integer", text)); };
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])))
        throw fail();
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        throw fail();
    return std::int32_t(value);
}

void TVyxImageInfo::SetResolution(TPoint resolution) {
    if (resolution.x == CurrentX && resolution.y == CurrentY)
        return;
    PreviousX = CurrentX;
    PreviousY = CurrentY;
    CurrentX = resolution.x == 0 ? 72 : resolution.x;
    CurrentY = resolution.y == 0 ? 72 : resolution.y;
}

TVyxBGRAImageManipulation::TVyxBGRAImageManipulation(IImageViewHost* host)
    : host_(host), ghost_(std::make_unique<TTotalGhost>(std::string())),
      imageInfo_(std::make_unique<TVyxImageInfo>()) {
    const TRect work = GetWorkRect();
    // The bounds of the minimum size: the ratio's X and the work width, the ratio's Y and the height.
    minWidthLow_ = ratio_.x;
    minWidthHigh_ = work.Width();
    minHeightLow_ = ratio_.y;
    minHeightHigh_ = work.Height();
    BackgroundBitmap.SetSize(width_, height_);
    virtualScreen_.SetSize(width_, height_);
    ShadowCacheBitmap.SetSize(width_, height_);
    RenderBackground();
    Render();
    liveViewOperations_ = std::make_unique<TUndoRedo>(true, -1);
    cameraDimension_ = std::make_unique<TCameraImageDimension>();
    textureParameters_.BackgroundColor = BGRAWhite;
    textureParameters_.Opacity = 255;
}

TVyxBGRAImageManipulation::~TVyxBGRAImageManipulation() = default;

bool TVyxBGRAImageManipulation::IsEmptyBitmap(const TBGRABitmap& bitmap) {
    const TBGRAPixel* p = bitmap.Data();
    const TBGRAPixel* end = p + bitmap.NbPixels();
    return std::all_of(p, end, [](const TBGRAPixel& pixel) { return pixel.alpha == 0; });
}

// --- The control.

void TVyxBGRAImageManipulation::SetBounds(int left, int top, int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (host_)
        host_->BoundsChanged(left, top, width, height);
    Resize();
}

void TVyxBGRAImageManipulation::SetVisible(bool visible) {
    if (visible == visible_)
        return;
    visible_ = visible;
    if (host_)
        host_->VisibleChanged(visible);
}

void TVyxBGRAImageManipulation::SetCursor(TCursor cursor) {
    if (cursor == cursor_)
        return;
    cursor_ = cursor;
    if (host_)
        host_->CursorChanged(cursor);
}

void TVyxBGRAImageManipulation::Invalidate() {
    if (host_)
        host_->Invalidate();
}

void TVyxBGRAImageManipulation::Repaint() {
    if (host_)
        host_->Repaint();
}

void TVyxBGRAImageManipulation::Paint() {
    if (OnPaint)
        OnPaint(*this);
}

// --- Geometry.

TRect TVyxBGRAImageManipulation::GetWorkRect() const {
    TRect r = virtualScreen_.Empty() ? TRect{0, 0, width_, height_}
                                     : TRect{0, 0, virtualScreen_.Width(), virtualScreen_.Height()};
    r.Left += borderSize_;
    r.Top += borderSize_;
    r.Right -= borderSize_;
    r.Bottom -= borderSize_;
    return r;
}

TRect TVyxBGRAImageManipulation::GetFittedImageRect(int bitmapWidth, int bitmapHeight, int workWidth,
                                                    int workHeight) {
    if (bitmapWidth <= 0 || bitmapHeight <= 0)
        return TRect{};
    std::int64_t fittedWidth = workWidth;
    std::int64_t fittedHeight = std::int64_t(bitmapHeight) * workWidth / bitmapWidth;
    if (fittedHeight > workHeight) {
        fittedWidth = std::int64_t(bitmapWidth) * workHeight / bitmapHeight;
        fittedHeight = workHeight;
    }
    return TRect{0, 0, int(fittedWidth), int(fittedHeight)};
}

TRect TVyxBGRAImageManipulation::FittedRect(const TBGRABitmap& bitmap) const {
    const TRect work = GetWorkRect();
    return GetFittedImageRect(bitmap.Width(), bitmap.Height(), work.Width(), work.Height());
}

TRect TVyxBGRAImageManipulation::FittedCameraRect() const {
    const TRect work = GetWorkRect();
    return GetFittedImageRect(cameraDimension_->GetWidth(), cameraDimension_->GetHeight(), work.Width(),
                              work.Height());
}

void TVyxBGRAImageManipulation::AdjustBoundsToImage() {
    const TRect work = GetWorkRect();
    const TBGRABitmap& picture = LiveViewMode ? ResampledBitmap : FullPicture;
    const TRect fitted = GetFittedImageRect(picture.Width(), picture.Height(), work.Width(), work.Height());
    const double w = fitted.Width(), h = fitted.Height();
    if (w * h == 0)
        return;
    int parentWidth = 0, parentHeight = 0;
    if (!host_ || !host_->GetParentSize(parentWidth, parentHeight))
        return;
    parentWidth = std::int16_t(parentWidth);
    parentHeight = std::int16_t(parentHeight);
    if (parentWidth == 0 || parentHeight == 0)
        return;
    const int availableWidth = parentWidth - ParentMarginX;
    const int availableHeight = parentHeight - ParentMarginY;

    const bool wasEnabled = layoutEnabled_;
    layoutEnabled_ = false;
    lastBounds_ = TRect{left_, top_, left_ + width_, top_ + height_};
    int newLeft, newTop, newWidth, newHeight;
    if (h < w) {
        newWidth = availableWidth;
        newHeight = Rnd(h / w * availableWidth);
        newLeft = 0;
        newTop = (availableHeight - newHeight) / 2;
        if (newTop + newHeight > availableHeight) {
            newTop = 0;
            newHeight = availableHeight;
            newWidth = Rnd(w / h * availableHeight);
            newLeft = (availableWidth - newWidth) / 2;
        }
    } else {
        newHeight = availableHeight;
        newWidth = Rnd(w / h * availableHeight);
        newTop = 0;
        newLeft = (availableWidth - newWidth) / 2;
        if (newLeft + newWidth > availableWidth) {
            newLeft = 0;
            newWidth = availableWidth;
            newHeight = Rnd(h / w * availableWidth);
            newTop = (availableHeight - newHeight) / 2;
        }
    }
    const bool keep = std::abs(newLeft - left_) < 3 && std::abs(newTop - top_) < 3 &&
                      std::abs(newWidth - width_) < 3 && std::abs(newHeight - height_) < 3;
    if (!keep)
        SetBounds(newLeft, newTop, newWidth, newHeight);
    layoutEnabled_ = wasEnabled;
    // The resize that the new bounds cause runs once the layout is done.
    if (!keep && layoutEnabled_)
        Resize();
}

void TVyxBGRAImageManipulation::Resize() {
    if (!layoutEnabled_)
        return;
    layoutEnabled_ = false;
    struct TRestore {
        bool& flag;
        ~TRestore() { flag = true; }
    } restore{layoutEnabled_};

    // A layout inside may move the control again; the screen then follows in a second pass.
    for (int pass = 0; pass < 2; ++pass) {
        const TRect bounds{left_, top_, left_ + width_, top_ + height_};
        if (bounds == lastBounds_)
            return;
        const int screenWidth = std::max(width_, 2 * borderSize_ + anchorHalfSize_ + minWidth_);
        const int screenHeight = std::max(height_, 2 * borderSize_ + anchorHalfSize_ + minHeight_);
        virtualScreen_.SetSize(screenWidth, screenHeight);
        if (LiveViewMode)
            Bitmap = ResampledBitmap;
        if (!IsEmptyBitmap(Bitmap)) {
            AdjustBoundsToImage();
            const TRect fitted = FittedRect(Bitmap);
            const int fw = fitted.Width(), fh = fitted.Height();
            const int oldWidth = ResampledBitmap.Width(), oldHeight = ResampledBitmap.Height();
            if (cropSelection_ && cropArea_.Width() > 0 && cropArea_.Height() > 0 && oldWidth > 0 &&
                oldHeight > 0 && fw > 0 && fh > 0) {
                const double oldX = double(Bitmap.Width()) / oldWidth, newX = double(Bitmap.Width()) / fw;
                const double oldY = double(Bitmap.Height()) / oldHeight, newY = double(Bitmap.Height()) / fh;
                const auto x = [&](int v) { return Rnd(Rnd(v * oldX) / newX); };
                const auto y = [&](int v) { return Rnd(Rnd(v * oldY) / newY); };
                cropArea_ =
                    TRect{x(cropArea_.Left), y(cropArea_.Top), x(cropArea_.Right), y(cropArea_.Bottom)};
            }
            if (LiveViewMode && !SavedCropArea.IsEmpty()) {
                cropArea_ = SavedCropArea;
                SavedCropArea = TRect{};
            }
            CropAreaChanged(cactNoSpecify);
            previousDisplayRect_ = TRect{0, 0, oldWidth, oldHeight};
            ResampledBitmap = Bitmap.Resample(fw, fh, TResampleMode::rmSimpleStretch);
            SizeRatio = oldWidth > 0 && oldHeight > 0
                            ? TPrecisionRatio{double(fw) / oldWidth, double(fh) / oldHeight}
                            : TPrecisionRatio{1, 1};
            if (OnImageResize)
                OnImageResize(*this, SizeRatio);
        }
        RenderBackground();
        if (LiveViewMode)
            ShowScreenLayers();
        Render();
        Invalidate();
        if (left_ == bounds.Left && top_ == bounds.Top && width_ == bounds.Width() &&
            height_ == bounds.Height())
            return;
    }
}

void TVyxBGRAImageManipulation::GetSizeRatio(TPrecisionRatio& ratio) const {
    ratio = GetSizeRatio();
}

TPrecisionRatio TVyxBGRAImageManipulation::GetSizeRatio() const {
    const TBGRABitmap& d = ResampledBitmap;
    if (LiveViewMode && cameraDimension_->IsSet()) {
        const int w = cameraDimension_->Width, h = cameraDimension_->Height;
        if (w > 0 && h > 0)
            return TPrecisionRatio{double(d.Width()) / w, double(d.Height()) / h};
    }
    if (Bitmap.Width() <= 0 || Bitmap.Height() <= 0)
        return TPrecisionRatio{1, 1};
    return TPrecisionRatio{double(d.Width()) / Bitmap.Width(), double(d.Height()) / Bitmap.Height()};
}

TPoint TVyxBGRAImageManipulation::ViewToBitmapPoint(TPoint p) const {
    int width, height;
    TRect fitted;
    if (LiveViewMode) {
        width = cameraDimension_->GetWidth();
        height = cameraDimension_->GetHeight();
        fitted = FittedCameraRect();
    } else {
        if (IsEmptyBitmap(FullPicture))
            return TPoint{-1, -1};
        width = FullPicture.Width();
        height = FullPicture.Height();
        fitted = FittedRect(FullPicture);
    }
    if (fitted.Width() <= 0 || fitted.Height() <= 0)
        return TPoint{-1, -1};
    const double kx = double(width) / fitted.Width(), ky = double(height) / fitted.Height();
    return TPoint{Rnd(p.x * kx), Rnd(p.y * ky)};
}

TPoint TVyxBGRAImageManipulation::BitmapToOriginalPoint(TPoint p) const {
    const TRect& z = zoomRect_;
    if (FullPicture.Width() <= 0 || FullPicture.Height() <= 0)
        return p;
    return TPoint{Rnd(z.Left + double(p.x) * z.Width() / FullPicture.Width()),
                  Rnd(z.Top + double(p.y) * z.Height() / FullPicture.Height())};
}

TPoint TVyxBGRAImageManipulation::ViewToFullBitmapPoint(TPoint p) const {
    const TRect& z = zoomRect_;
    const TBGRABitmap& d = ResampledBitmap;
    const TBGRABitmap& f = FullPicture;
    if (d.Empty() || f.Width() <= 0 || f.Height() <= 0)
        return p;
    return TPoint{Rnd(Rnd(double(z.Left) * d.Width() / f.Width()) + double(p.x) * z.Width() / f.Width()),
                  Rnd(Rnd(double(z.Top) * d.Height() / f.Height()) + double(p.y) * z.Height() / f.Height())};
}

// --- Pictures.

void TVyxBGRAImageManipulation::SetBitmap(const TBGRABitmap* bitmap) {
    if (settingBitmap_)
        return;
    settingBitmap_ = true;
    struct TRestore {
        bool& flag;
        ~TRestore() { flag = false; }
    } restore{settingBitmap_};

    if (bitmap == &Bitmap || !bitmap || bitmap->Empty() || IsEmptyBitmap(*bitmap))
        return;
    if (LiveViewMode) {
        SetLiveViewFrame(*bitmap);
        return;
    }
    // Both keep the picture's pixels without copying them until one of them is changed.
    if (IsEmptyBitmap(FullPicture)) {
        FullPicture = bitmap->SharedCopy();
        zoomRect_ = TRect{0, 0, bitmap->Width(), bitmap->Height()};
    }
    AdjustBoundsToImage();
    Bitmap = bitmap->SharedCopy();
    const TRect fitted = FittedRect(Bitmap);
    const int fw = fitted.Width(), fh = fitted.Height();
    ResampledBitmap = Bitmap.Resample(fw, fh, TResampleMode::rmSimpleStretch);
    if (OnImageResize)
        OnImageResize(*this, TPrecisionRatio{0, 0});
    if (std::abs(cropArea_.Width()) < 1 || std::abs(cropArea_.Height()) < 1 || fw <= 0 || fh <= 0) {
        cropArea_ = TRect{0, 0, fw, fh};
    } else {
        const double kx = double(Bitmap.Width()) / fw, ky = double(Bitmap.Height()) / fh;
        const auto x = [kx](int v) { return Rnd(Rnd(v * kx) / kx); };
        const auto y = [ky](int v) { return Rnd(Rnd(v * ky) / ky); };
        cropArea_ = TRect{x(cropArea_.Left), y(cropArea_.Top), x(cropArea_.Right), y(cropArea_.Bottom)};
    }
    if (OnSetBitmap)
        OnSetBitmap(*this, LiveViewMode);
    CropAreaChanged(cactSetBitmap);
    RenderAndRepaint();
}

void TVyxBGRAImageManipulation::LoadFromFile(const std::string& fileName) {
    ClearOriginalBitmap();
    TBGRABitmap picture;
    TPoint resolution;
    LoadPictureWithResolution(fileName, picture, resolution);
    SetBitmap(&picture);
}

void TVyxBGRAImageManipulation::ClearOriginalBitmap() {
    FullPicture = TBGRABitmap();
}

void TVyxBGRAImageManipulation::ReloadFromUndoRedo() {
    if (!undoRedo_ || !undoRedo_->CurrentBitmap)
        return;
    TUndoRedo& history = *undoRedo_;
    const TRect zoom = zoomRect_;
    ClearOriginalBitmap();
    SetBitmap(history.CurrentBitmap.get());
    if (history.IsNextRedoAction(udaCrop) || history.IsNextRedoAction(udaResize))
        ResetZoom();
    else
        zoomRect_ = zoom;
    const TBGRABitmap shown = Bitmap;
    ApplyBitmapChanges(shown);
    ResetCropArea(false);
}

void TVyxBGRAImageManipulation::RotateImage(bool onlyFullPicture) {
    if (onlyFullPicture) {
        FullPicture = ::RotateImage(FullPicture, rotateAngle_, false);
        return;
    }
    const TBGRABitmap rotated = ::RotateImage(Bitmap, rotateAngle_, false);
    SetBitmap(&rotated);
    FullPicture = Bitmap;
}

void TVyxBGRAImageManipulation::SetRotation(double angle) {
    if (angle == rotateAngle_)
        return;
    rotateAngle_ = angle;
    Render();
    Invalidate();
    if (OnRotateChanges)
        OnRotateChanges(*this, angle);
}

void TVyxBGRAImageManipulation::SetAnchorSize(std::uint8_t value) {
    if (value == AnchorSize())
        return;
    if (value < 3)
        throw ERangeError(FORMAT(sAnchorSizeIsTooSmall.Text(), int(value), 3, 9));
    if (value > 9)
        throw ERangeError(FORMAT(sAnchorSizeIsTooLarge.Text(), int(value), 3, 9));
    if (value % 2 == 0)
        throw EInvalidArgument(FORMAT(sAnchorSizeIsNotOdd.Text(), int(value)));
    anchorHalfSize_ = std::uint8_t(value / 2);
    Render();
    Invalidate();
}

void TVyxBGRAImageManipulation::SetBorderSize(std::uint8_t value) {
    if (value == borderSize_)
        return;
    if (value < 2)
        throw ERangeError(FORMAT(sBorderSizeIsTooSmall.Text(), int(value), 2, 10));
    if (value > 10)
        throw ERangeError(FORMAT(sBorderSizeIsTooLarge.Text(), int(value), 2, 10));
    borderSize_ = value;
    Resize();
}

void TVyxBGRAImageManipulation::SetApplyImageOperationsOnLiveView(bool value) {
    if (value == applyImageOperationsOnLiveView_)
        return;
    applyImageOperationsOnLiveView_ = value;
    if (imageOperations_)
        for (const TImageOperationsObject& object : imageOperations_->Objects)
            if (object.Object)
                object.Object->SetObjectVisible(value);
}

void TVyxBGRAImageManipulation::SetShadowParameters(const TShadowParameters& parameters) {
    shadowParameters_ = parameters;
    if (shadowSelection_)
        RenderAndRepaint();
}

void TVyxBGRAImageManipulation::SetTextureParameters(const TTextureParameters& parameters) {
    textureParameters_ = parameters;
    if (textureSelection_)
        RenderAndRepaint();
}

void TVyxBGRAImageManipulation::SetReflectionParameters(const TReflectionParameters& parameters) {
    reflectionParameters_ = parameters;
    RenderAndRepaint();
}

void TVyxBGRAImageManipulation::SetShadowSelection(bool value) {
    if (value == shadowSelection_)
        return;
    shadowSelection_ = value;
    RenderAndRepaint();
}

void TVyxBGRAImageManipulation::SetTextureSelection(bool value) {
    if (value == textureSelection_)
        return;
    textureSelection_ = value;
    RenderAndRepaint();
}

void TVyxBGRAImageManipulation::LoadTextureFromFile(const std::string& fileName) {
    TBGRABitmap texture;
    TPoint resolution;
    LoadPictureWithResolution(fileName, texture, resolution);
    SetTexture(texture);
    if (textureSelection_)
        RenderAndRepaint();
}

void TVyxBGRAImageManipulation::SetTexture(const TBGRABitmap& texture) {
    TextureBitmap = std::make_unique<TBGRABitmap>(texture);
}

void TVyxBGRAImageManipulation::ClearTexture() {
    TextureBitmap.reset();
    if (textureSelection_)
        RenderAndRepaint();
}

void TVyxBGRAImageManipulation::MouseEnter() {
    if (OnMouseEnter)
        OnMouseEnter(*this);
    mouseInside_ = true;
}

void TVyxBGRAImageManipulation::MouseLeave() {
    if (OnMouseLeave)
        OnMouseLeave(*this);
    mouseInside_ = false;
    RenderAndRepaint();
}

bool TVyxBGRAImageManipulation::MouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(*this, shift, wheelDelta, mousePos, handled);
    if (!handled) {
        const TMouseWheelUpDownEvent& upDown = wheelDelta < 0 ? OnMouseWheelDown : OnMouseWheelUp;
        if (upDown)
            upDown(*this, shift, mousePos, handled);
    }
    return handled;
}

// --- The capture program's additions.

void TVyxBGRAImageManipulation::SetImageCropRect(const TRect& rect) {
    if (rect == GetCropAreaInOriginalImage())
        return;
    const TPrecisionRatio ratio = GetSizeRatio();
    if (ratio.Width == 0 || ratio.Height == 0)
        return;
    cropArea_ = TRect{Rnd(rect.Left * ratio.Width), Rnd(rect.Top * ratio.Height),
                      Rnd(rect.Right * ratio.Width), Rnd(rect.Bottom * ratio.Height)};
    RenderAndRepaint();
    if (OnResizeCrop)
        OnResizeCrop(*this, cropArea_, TPoint{rect.Right - rect.Left, rect.Bottom - rect.Top});
}

std::string TVyxBGRAImageManipulation::GetImageInfoText(const std::string& cropSizeText) const {
    int width = 0, height = 0;
    if (!LiveViewMode) {
        width = FullPicture.Width();
        height = FullPicture.Height();
    } else if (cameraDimension_->IsSet()) {
        width = cameraDimension_->Width;
        height = cameraDimension_->Height;
    }
    if (width + height == 0)
        return rsImageSizeUnknown.Text();
    std::string text = FORMAT(rsImageInfo.Text(), width, height, AspectRatioToStr(width, height, false));
    if (!cropSizeText.empty())
        text += FORMAT(rsImageInfoCropSize.Text(), cropSizeText);
    return text;
}

TPoint TVyxBGRAImageManipulation::GetImageCenter() const {
    return TPoint{Rnd(ResampledBitmap.Width() * 0.5), Rnd(ResampledBitmap.Height() * 0.5)};
}
