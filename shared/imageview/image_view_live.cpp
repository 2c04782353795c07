// The image view's live-view frames: the frame fitted, the current editing program replayed on the
// fitted frame, and the crop overlay drawn over it.
#include "imageview/image_view.h"
#include "imageview/image_view_math.h"
#include "imageview/undo_redo.h"
#include "imaging/edit_commands.h"
#include "imaging/picture_geometry.h"
#include "imaging/picture_transparency.h"

using namespace imageview_math;

void TVyxBGRAImageManipulation::SetLiveViewFrame(const TBGRABitmap& frame) {
    SetVisible(true);
    const TRect fitted = FittedRect(frame);
    ResampledBitmap =
        frame.Resample(fitted.Width(), fitted.Height(),
                       LiveViewQuality ? TResampleMode::rmFineResample : TResampleMode::rmSimpleStretch);
    AdjustBoundsToImage();
    if (applyImageOperationsOnLiveView_ && !liveViewOperations_->UndoList.empty())
        ApplyLiveViewOperations();
    ShowScreenLayers();
    if (applyImageOperationsOnLiveView_) {
        if (cropSelection_) {
            if (cropArea_.Left == cropArea_.Right && cropArea_.Top == cropArea_.Bottom)
                cropArea_ = FittedRect(ResampledBitmap);
            DrawCropOverlay();
        }
        if (OnSetBitmap)
            OnSetBitmap(*this, true);
    }
    RenderAndRepaint();
}

void TVyxBGRAImageManipulation::ApplyLiveViewOperations() {
    TUndoRedo& operations = *liveViewOperations_;
    operations.SortByOrder();
    TBGRABitmap& frame = ResampledBitmap;
    for (const TURCommandPtr& command : operations.UndoList) {
        TObject* self = command->GetSelf();
        switch (command->GetAction()) {
        case udaRotate:
            if (auto* rotate = dynamic_cast<TURRotateCommand*>(self))
                frame = ::RotateImage(frame, rotate->Angle, false);
            break;
        case udaTransparent:
            if (auto* transparent = dynamic_cast<TURTransparentCommand*>(self)) {
                TBGRAPixel colour = transparent->Color;
                colour.alpha = 255;
                ChangeColorToTransparent(frame, transparent->Tolerance, colour, transparent->BackgroundColor);
            }
            break;
        case udaObjectDetection:
            if (auto* detection = dynamic_cast<TURObjectDetectionCommand*>(self)) {
                const TBGRAPixel b = detection->BackgroundColor;
                TImageOperations::ApplyObjectDetection(
                    frame, detection->Points, detection->KeepTransparency, b.red, b.green, b.blue, b.alpha,
                    false, detection->BrushMask ? &*detection->BrushMask : nullptr);
            }
            break;
        case udaAdjust:
            if (auto* adjust = dynamic_cast<TURAdjustCommand*>(self)) {
                const TColorAdjustRecord& a = adjust->Adjust;
                TImageOperations::Sharpen(frame, a.Sharpen);
                TImageOperations::AdjustHueSaturationBrightness(
                    frame, a.Hue, a.HueMax, a.Saturation, a.SaturationMin, a.SaturationMax, a.Brightness,
                    a.BrightnessMin, a.BrightnessMax);
                TImageOperations::AdjustGamma(frame, a.GammaRed, a.GammaGreen, a.GammaBlue, a.GammaMin,
                                              a.GammaMax);
                TImageOperations::AdjustContrast(frame, a.Contrast);
            }
            break;
        case udaCrop:
            if (auto* crop = dynamic_cast<TURCropCommand*>(self)) {
                const double kx = double(frame.Width()) / cameraDimension_->GetWidth();
                const double ky = double(frame.Height()) / cameraDimension_->GetHeight();
                const TRect& c = crop->Rect;
                const TRect scaled{Rnd(c.Left * kx), Rnd(c.Top * ky), Rnd(c.Right * kx), Rnd(c.Bottom * ky)};
                const int width = frame.Width(), height = frame.Height();
                TBGRABitmap part = frame;
                CropImage(part, scaled, crop->RemoveBackgroundOnly);
                const TRect fitted = FittedRect(part);
                const TBGRABitmap shown =
                    part.Resample(fitted.Width(), fitted.Height(), TResampleMode::rmSimpleStretch);
                frame = TBGRABitmap(width, height, BGRABlack);
                frame.PutImage((width - shown.Width()) / 2, (height - shown.Height()) / 2, shown,
                               TDrawMode::dmLinearBlend);
                AdjustBoundsToImage();
                SetCropSelection(false);
            }
            break;
        case udaGhost:
            command->Execute(frame, GhostContext(frame.Width(), frame.Height()));
            break;
        default:
            break;
        }
    }
}
