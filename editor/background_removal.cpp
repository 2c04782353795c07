#include "editor/background_removal.h"

#include "core/logger.h"
#include "editor/imprella_form.h"
#include "imageview/background_detection.h"
#include "imageview/effect_commands.h"
#include "imageview/image_view.h"
#include "imaging/image_operations.h"
#include "imaging/picture_transparency.h"
#include "look/bgra_controls.h"
#include "look/custom_drawn_buttons.h"
#include "look/custom_drawn_check_boxes.h"
#include "look/standard_controls.h"
#include "toolbars/remove_background_tool_bar_form.h"
#include "toolbars/tool_bar_controls.h"

#include <cmath>

namespace {

bool IsEmpty(const TBGRABitmap& bitmap) {
    return TVyxBGRAImageManipulation::IsEmptyBitmap(bitmap);
}

void ClearToTransparent(TBGRABitmap& bitmap) {
    bitmap.Fill(BGRAPixelTransparent);
}

} // namespace

TBackgroundRemoval::TBackgroundRemoval(TForm1& form) : QObject(&form), form_(form) {
    TRemoveBackgroundToolBarForm& toolbar = Toolbar();
    for (TBCButton* mode :
         {toolbar.bcbBackgroundAutomatic, toolbar.bcbBackgroundManual, toolbar.bcbBackgroundObjectDetection})
        mode->OnClick = [this](TBCButton* sender) { BtnBackgroundClick(sender); };
    for (int i = 0; i < 6; ++i)
        toolbar.btnBackgroundProg[std::size_t(i)]->OnClick = [this, i](TBCButton*) {
            BtnBackgroundProgClick(i + 1);
        };
    for (TBCButton* apply : {toolbar.lblApplyAutomaticTransparency, toolbar.lblApplyManualTransparency})
        apply->OnClick = [this](TBCButton*) { ApplyTransparencyClick(); };
    for (TBCButton* cancel : {toolbar.lblCancelAutomaticTransparency, toolbar.lblCancelManualTransparency,
                              toolbar.lblCancelObjectDetectionTransparency})
        cancel->OnClick = [this](TBCButton*) { CancelTransparencyClick(); };
    toolbar.tbTolerance->OnChange = [this](TCDControl*) { ToleranceChange(); };
    toolbar.tbObjectDetectionTolerance->OnChange = [this](TCDControl*) { ObjectDetectionToleranceChange(); };
    for (TCDRadioButton* channel : {toolbar.rbDetectionTypeFull, toolbar.rbDetectionTypeRed,
                                    toolbar.rbDetectionTypeGreen, toolbar.rbDetectionTypeBlue})
        channel->OnChange = [this](TCDButtonControl* sender) {
            if (static_cast<TCDRadioButton*>(sender)->GetChecked())
                DetectionTypeChange();
        };
    toolbar.lblApplyObjectDetectionTransparency->OnClick = [this](TBCButton*) {
        ApplyObjectDetectionClick();
    };
    toolbar.btnDeleteObjectDetectionPoint->OnClick = [this](TBCButton*) {
        DeleteObjectDetectionPointClick();
    };
    toolbar.btnAddObjectDetectionPoint->OnClick = [this](TBCButton*) { AddObjectDetectionPointClick(); };
    for (TCDRadioButton* type : {toolbar.rbtnTransparent, toolbar.rbtnColor})
        type->OnChange = [this](TCDButtonControl* sender) {
            if (static_cast<TCDRadioButton*>(sender)->GetChecked())
                TransparentChange();
        };
    OnWidgetClick(toolbar.pnlBackgroundColor, [this] { BackgroundColorClick(); });
    toolbar.pnlBackgroundColor->setVisible(false);
}

TRemoveBackgroundToolBarForm& TBackgroundRemoval::Toolbar() const {
    return *form_.FRemoveBackgroundToolBarForm;
}

int TBackgroundRemoval::ProgramPercentage(int program) {
    static const int percentages[] = {10, 15, 30, 50, 80, 100};
    return program >= 1 && program <= 6 ? percentages[program - 1] : 0;
}

bool TBackgroundRemoval::ToolbarShowing() const {
    return Toolbar().pnlBackgroundToolbar->isVisibleTo(form_.pnlRightToolbar) &&
           form_.pnlRightToolbar->isVisible();
}

bool TBackgroundRemoval::ObjectDetectionShowing() const {
    return ToolbarShowing() &&
           Toolbar().pnlBackgroundObjectDetection->isVisibleTo(Toolbar().pnlBackgroundToolbar);
}

bool TBackgroundRemoval::ManualShowing() const {
    return ToolbarShowing() && Toolbar().pnlBackgroundManual->isVisibleTo(Toolbar().pnlBackgroundToolbar);
}

bool TBackgroundRemoval::AutomaticShowing() const {
    return ToolbarShowing() && Toolbar().pnlBackgroundAutomatic->isVisibleTo(Toolbar().pnlBackgroundToolbar);
}

void TBackgroundRemoval::ShowOriginal() {
    TVyxBGRAImageManipulation& view = form_.ImageView();
    const TBGRABitmap original = view.FullPicture;
    view.ApplyBitmapChanges(original);
}

void TBackgroundRemoval::RemoveColor(std::int16_t tolerance, TBGRAPixel color, bool apply) {
    TVyxBGRAImageManipulation& view = form_.ImageView();
    TRemoveBackgroundToolBarForm& toolbar = Toolbar();
    TBGRABitmap work = apply ? view.FullPicture : form_.ViewBackupBitmap;
    const TBGRAPixel opaque = BGRA(color.red, color.green, color.blue);
    if (toolbar.rbtnTransparent->GetChecked()) {
        ChangeColorToTransparent(work, tolerance, opaque, BGRAPixelTransparent);
    } else if (toolbar.rbtnColor->GetChecked()) {
        const TBGRAPixel background = toolbar.BackgroundColor();
        ChangeColorToTransparent(work, tolerance, opaque,
                                 BGRA(background.red, background.green, background.blue, 254));
    }
    if (!apply) {
        view.ResampledBitmap = work;
        view.RenderAndRepaint();
        return;
    }
    SmoothAlphaEdges(work, 3);
    form_.ShowEditedPicture(work);
    form_.ViewBackupBitmap = view.ResampledBitmap;
}

void TBackgroundRemoval::PickRemovalColor(std::int16_t tolerance, bool asPercent, int x, int y) {
    TVyxBGRAImageManipulation& view = form_.ImageView();
    if (view.FullPicture.Empty())
        return;
    TRemoveBackgroundToolBarForm& toolbar = Toolbar();
    TBGRAPixel color;
    if (x == 0 && y == 0) {
        color = DetectBackgroundColor(view.FullPicture, 10);
    } else {
        const TPoint picture = view.BitmapToOriginalPoint(view.ViewToBitmapPoint(TPoint{x, y}));
        color = view.FullPicture.GetPixel(picture.x, picture.y);
    }
    toolbar.SetBackgroundTransparentColor(color);
    if (asPercent)
        tolerance = std::int16_t(std::nearbyint(tolerance * toolbar.tbTolerance->Max() / 100.0));
    if (tolerance == toolbar.tbTolerance->Position())
        RemoveColor(tolerance, toolbar.BackgroundTransparentColor(), false);
    else
        toolbar.tbTolerance->SetPosition(tolerance);
}

void TBackgroundRemoval::FillBackground(int kind, TBGRAPixel color) {
    TVyxBGRAImageManipulation& view = form_.ImageView();
    TBGRABitmap work = view.FullPicture;
    if (IsEmpty(form_.BackgroundWorkBitmap))
        form_.BackgroundWorkBitmap = work;
    else
        work = form_.BackgroundWorkBitmap;
    if (kind == 1)
        FillBackgroundColor(work, BGRA(color.red, color.green, color.blue));
    view.ClearOriginalBitmap();
    view.SetBitmap(&work);
    ClearToTransparent(form_.ViewBackupBitmap);
    if (!Toolbar().HasTransparentColor() && Toolbar().GetObjectDetectionPointsCount() == 0)
        form_.ViewBackupBitmap = view.ResampledBitmap;
    ShowOriginal();
    PreviewRefresh();
}

void TBackgroundRemoval::RunObjectDetection(bool apply, bool scalePointsToPicture, bool showThroughPicture,
                                            bool useStoredMask) {
    TVyxBGRAImageManipulation& view = form_.ImageView();
    TRemoveBackgroundToolBarForm& toolbar = Toolbar();
    TBGRABitmap work = apply || showThroughPicture ? view.FullPicture : form_.ViewBackupBitmap;
    if (work.Empty())
        return;
    if (IsEmpty(view.DetectionMarks))
        view.DetectionMarks = TBGRABitmap(work.Width(), work.Height(), BGRA(255, 0, 0));
    TBGRABitmap mask(work.Width(), work.Height());
    const TObjectDetectionPoints points = toolbar.ObjectDetectionPoints();
    if (!useStoredMask) {
        mask.Fill(BGRAWhite);
        const TSize target = scalePointsToPicture ? TSize{view.FullPicture.Width(), view.FullPicture.Height()}
                                                  : TSize{work.Width(), work.Height()};
        for (const TObjectDetectionPointItem& item : points) {
            TObjectDetectionPoint point = item.Point;
            if (point.ImageSize.cx > 0 && target.cx != point.ImageSize.cx)
                point.X = int(std::nearbyint(double(point.X) * target.cx / point.ImageSize.cx));
            if (point.ImageSize.cy > 0 && target.cy != point.ImageSize.cy)
                point.Y = int(std::nearbyint(double(point.Y) * target.cy / point.ImageSize.cy));
            TImageOperations::FillFromDetectionPoint(work, mask, std::uint8_t(point.Tolerance), point.X,
                                                     point.Y, point.RGBChannel);
        }
        MergeBrushMask(mask, view.DetectionMarks);
        view.DetectionMask = mask;
    } else {
        if (points.empty())
            return;
        if (IsEmpty(view.DetectionMask)) {
            mask.Fill(BGRAWhite);
        } else {
            mask = view.DetectionMask;
            MergeBrushMask(mask, view.DetectionMarks);
        }
    }
    TImageOperations::ClearAlphaOutsideMask(work, mask);
    if (!apply) {
        TImageOperations::DrawMaskOutline(work, BGRA(255, 0, 0));
        if (showThroughPicture) {
            view.ApplyBitmapChanges(work);
        } else {
            view.ResampledBitmap = work;
            view.RenderAndRepaint();
        }
        return;
    }
    SmoothAlphaEdges(work, 3);
    if (toolbar.rbtnTransparent->GetChecked()) {
        form_.ShowEditedPicture(work);
    } else {
        const TBGRAPixel color = toolbar.BackgroundColor();
        TBGRABitmap background(work.Width(), work.Height(), BGRA(color.red, color.green, color.blue, 254));
        FillTransparentPixels(work, BGRA(255, 255, 255, 0));
        background.PutImage(0, 0, work, TDrawMode::dmLinearBlend);
        form_.ShowEditedPicture(background);
    }
    form_.ViewBackupBitmap = view.ResampledBitmap;
}

void TBackgroundRemoval::BtnBackgroundClick(TBCButton* sender) {
    TRemoveBackgroundToolBarForm& toolbar = Toolbar();
    toolbar.BtnBackgroundClick(sender);
    TVyxBGRAImageManipulation& view = form_.ImageView();
    if (sender == toolbar.bcbBackgroundObjectDetection) {
        view.ColorPicker = true;
        PreviewRefresh();
        return;
    }
    view.ColorPicker = sender == toolbar.bcbBackgroundManual;
    if (form_.PictureLoaded())
        ShowOriginal();
    PreviewRefresh();
}

void TBackgroundRemoval::BtnBackgroundProgClick(int program) {
    if (form_.PictureLoaded())
        PickRemovalColor(std::int16_t(ProgramPercentage(program)), true, 0, 0);
}

void TBackgroundRemoval::ToleranceChange() {
    if (!form_.PictureLoaded())
        return;
    TRemoveBackgroundToolBarForm& toolbar = Toolbar();
    if (!toolbar.HasTransparentColor())
        toolbar.SetBackgroundTransparentColor(DetectBackgroundColor(form_.ViewBackupBitmap, 10));
    RemoveColor(std::int16_t(toolbar.tbTolerance->Position()), toolbar.BackgroundTransparentColor(), false);
}

void TBackgroundRemoval::ApplyTransparencyClick() {
    TRemoveBackgroundToolBarForm& toolbar = Toolbar();
    if (!form_.PictureLoaded() || !toolbar.HasTransparentColor())
        return;
    form_.RunWithWait([this, &toolbar] {
        const TBGRAPixel color = toolbar.BackgroundTransparentColor();
        const std::int32_t tolerance = toolbar.tbTolerance->Position();
        if (toolbar.rbtnTransparent->GetChecked()) {
            form_.History().AddTransparent(tolerance, color.red, color.green, color.blue, 0, 0, 0, 0, false,
                                           -1);
        } else {
            const TBGRAPixel background = toolbar.BackgroundColor();
            form_.History().AddTransparent(tolerance, color.red, color.green, color.blue, background.red,
                                           background.green, background.blue, 254, false, -1);
        }
        RemoveColor(std::int16_t(tolerance), color, true);
        toolbar.tbTolerance->SetPosition(0);
        Log(&form_, "Apply manual background remover");
        ClearToTransparent(form_.BackgroundWorkBitmap);
    });
}

void TBackgroundRemoval::CancelTransparencyClick() {
    TRemoveBackgroundToolBarForm& toolbar = Toolbar();
    TVyxBGRAImageManipulation& view = form_.ImageView();
    toolbar.ClearObjectDetectionPoints();
    if (form_.PictureLoaded()) {
        ShowOriginal();
        view.ResampledBitmap = form_.ViewBackupBitmap;
        view.RenderAndRepaint();
    }
    toolbar.tbTolerance->SetPosition(0);
    ClearToTransparent(view.DetectionMarks);
    ClearToTransparent(view.DetectionMask);
    Log(&form_, "Cancel background remover");
}

void TBackgroundRemoval::ObjectDetectionToleranceChange() {
    Toolbar().tbObjectDetectionToleranceChange();
    if (form_.PictureLoaded())
        DetectionRefresh();
}

void TBackgroundRemoval::DetectionTypeChange() {
    Toolbar().rbDetectionTypeChange();
    DetectionRefresh();
}

void TBackgroundRemoval::DetectionRefresh() {
    if (!form_.PictureLoaded())
        return;
    TRemoveBackgroundToolBarForm& toolbar = Toolbar();
    const TObjectDetectionPoint selected = toolbar.GetSelectedObjectDetectionPoint();
    if (selected.X == 0 && selected.Y == 0) {
        const TPoint start = FindBackgroundPoint(form_.ViewBackupBitmap, 10);
        toolbar.UpdateObjectDetectionPoint(
            toolbar.MakeCurrentPoint(start.x, start.y,
                                     TSize{form_.ViewBackupBitmap.Width(), form_.ViewBackupBitmap.Height()},
                                     start),
            false);
    }
    RunObjectDetection(false, true, true, false);
}

void TBackgroundRemoval::ApplyObjectDetectionClick() {
    TRemoveBackgroundToolBarForm& toolbar = Toolbar();
    if (!form_.PictureLoaded() || toolbar.GetObjectDetectionPointsCount() == 0)
        return;
    form_.RunWithWait([this, &toolbar] {
        const TObjectDetectionPoints points = toolbar.ObjectDetectionPoints();
        RunObjectDetection(true, false, false, false);
        const TBGRABitmap* mask = &form_.ImageView().DetectionMask;
        const std::int32_t tolerance = toolbar.tbObjectDetectionTolerance->Position();
        if (toolbar.rbtnTransparent->GetChecked()) {
            form_.History().AddObjectDetection(tolerance, points, true, 0, 0, 0, 0, false, -1, mask);
        } else {
            const TBGRAPixel background = toolbar.BackgroundColor();
            form_.History().AddObjectDetection(tolerance, points, false, background.red, background.green,
                                               background.blue, 254, false, -1, mask);
        }
        toolbar.ClearObjectDetectionPoints();
        Log(&form_, "Apply object detection");
        ClearToTransparent(form_.BackgroundWorkBitmap);
    });
}

void TBackgroundRemoval::AddObjectDetectionPointClick() {
    Toolbar().btnAddObjectDetectionPointClick();
    PreviewRefresh();
}

void TBackgroundRemoval::DeleteObjectDetectionPointClick() {
    Toolbar().btnDeleteObjectDetectionPointClick();
    PreviewRefresh();
}

void TBackgroundRemoval::TransparentChange() {
    TRemoveBackgroundToolBarForm& toolbar = Toolbar();
    const bool colour = toolbar.rbtnColor->GetChecked();
    toolbar.pnlBackgroundColor->setVisible(colour);
    if (!form_.PictureLoaded())
        return;
    const TBGRAPixel swatch = toolbar.BackgroundColor();
    if (toolbar.rbtnTransparent->GetChecked()) {
        FillBackground(0, BGRAPixelTransparent);
        form_.History().AddBackgroundType(swatch, 0, false, -1);
    } else {
        FillBackground(1, swatch);
        form_.History().AddBackgroundType(swatch, 1, false, -1);
    }
    form_.SyncHistoryPicture();
}

void TBackgroundRemoval::BackgroundColorClick() {
    TRemoveBackgroundToolBarForm& toolbar = Toolbar();
    TBGRAPixel color = toolbar.BackgroundColor();
    if (!form_.Dialogs.ChooseColor || !form_.Dialogs.ChooseColor(color))
        return;
    toolbar.SetBackgroundColor(color);
    if (!form_.PictureLoaded())
        return;
    FillBackground(1, color);
    form_.History().AddBackgroundType(toolbar.BackgroundColor(), 1, false, -1);
    form_.SyncHistoryPicture();
}

void TBackgroundRemoval::RemoveDetectionObjectsActionExecute() {
    if (ObjectDetectionShowing())
        ApplyObjectDetectionClick();
}

void TBackgroundRemoval::PreviewRefresh() {
    if (!form_.PictureLoaded() || !ToolbarShowing())
        return;
    TRemoveBackgroundToolBarForm& toolbar = Toolbar();
    if (ObjectDetectionShowing()) {
        if (toolbar.GetObjectDetectionPointsCount() == 0)
            ShowOriginal();
        else
            RunObjectDetection(false, true, true, false);
    } else if ((AutomaticShowing() || ManualShowing()) && toolbar.HasTransparentColor()) {
        RemoveColor(std::int16_t(toolbar.tbTolerance->Position()), toolbar.BackgroundTransparentColor(),
                    false);
    }
}

void TBackgroundRemoval::OpenTool() {
    TVyxBGRAImageManipulation& view = form_.ImageView();
    TRemoveBackgroundToolBarForm& toolbar = Toolbar();
    view.BrushShapeSize = toolbar.tbObjectDetectionBrushSize->Position();
    form_.BackgroundWorkBitmap.Fill(BGRAPixelTransparent);
    if (!toolbar.pnlBackgroundAutomatic->isVisibleTo(toolbar.pnlBackgroundToolbar))
        view.ColorPicker = true;
    const TBGRAPixel shape = toolbar.BackgroundTransparentColor();
    toolbar.lblColorRGB->setText(RGBCaption(shape.red, shape.green, shape.blue));
    toolbar.rbObjectDetection->SetChecked(true);
}

void TBackgroundRemoval::CloseTool() {
    TVyxBGRAImageManipulation& view = form_.ImageView();
    TRemoveBackgroundToolBarForm& background = Toolbar();
    if (background.pnlBackgroundObjectDetection->isVisibleTo(background.pnlBackgroundToolbar) &&
        background.pnlBackgroundToolbar->isVisible()) {
        background.ClearObjectDetectionPoints();
        if (form_.PictureLoaded()) {
            const TBGRABitmap original = view.FullPicture;
            view.ApplyBitmapChanges(original);
            view.ResampledBitmap = form_.ViewBackupBitmap;
            view.RenderAndRepaint();
        }
        background.tbTolerance->SetPosition(0);
        view.DetectionMarks.Fill(BGRAPixelTransparent);
        view.DetectionMask.Fill(BGRAPixelTransparent);
    }
}
