#include "editor/view_input.h"

#include "core/format.h"
#include "core/logger.h"
#include "core/picture_files.h"
#include "core/ui_utils.h"
#include "editor/background_removal.h"
#include "editor/imprella_form.h"
#include "editor/undo_redo_tool_bar_form.h"
#include "imageview/image_view.h"
#include "imageview/image_view_widget.h"
#include "imageview/preview_grid.h"
#include "imageview/text_watermark_widget.h"
#include "look/components.h"
#include "toolbars/remove_background_tool_bar_form.h"
#include "toolbars/rotate_tool_bar_form.h"
#include "toolbars/tool_bar_controls.h"

#include <QBoxLayout>
#include <QDrag>
#include <QMimeData>
#include <QPainter>

#include <filesystem>

namespace {

void PlatformFileDrag(QWidget* source, const std::string& path) {
    const std::filesystem::path file(path);
    std::unique_ptr<QMimeData> data =
        GetFileListDataObject(file.parent_path().string(), {file.filename().string()});
    if (!data)
        return;
    auto* drag = new QDrag(source);
    drag->setMimeData(data.release());
    drag->exec(Qt::CopyAction);
}

} // namespace

TViewInput::TViewInput(TForm1& form, QWidget* toolArea, QWidget* bottomBar, QWidget* imageRight,
                       QWidget* imageBottom)
    : QObject(&form), form_(form) {
    pnlImageManipulationToolbar = MakePanel(toolArea, "pnlImageManipulationToolbar");
    SetComponentTag(pnlImageManipulationToolbar, 304);
    MakeTitle(pnlImageManipulationToolbar, "lblImageManipulationTitle", "IMAGE MANIPULATION");
    TPanel* tools = MakePanel(pnlImageManipulationToolbar, "pnlManipulationTools", false, 2, 0);
    btnManipulationSmudge = MakeButton(tools, "btnManipulationSmudge", "Smudge", "Smudge Tool");
    btnManipulationClone = MakeButton(tools, "btnManipulationClone", "Clone", "Clone Tool");
    btnManipulationEraser = MakeButton(tools, "btnManipulationEraser", "Eraser", "Eraser Tool");
    btnManipulationColorPicker = MakeButton(tools, "btnManipulationColorPicker", "Picker", "Color Picker");
    btnManipulationSmudge->SetDown(true);
    lblImageManipulationCloneDescription =
        MakeLabel(pnlImageManipulationToolbar, "lblImageManipulationCloneDescription",
                  "Right click to select the source area");
    lblImageManipulationCloneDescription->hide();
    TPanel* sliders = MakePanel(pnlImageManipulationToolbar, "pnlManipulationSliders", false, 8, 0);
    TPanel* sizeColumn = MakePanel(sliders, "pnlBrushSize", true, 2, 0);
    MakeLabel(sizeColumn, "imgBrushSize", "Size")->setToolTip("Brush size");
    tbBrushSize = MakeTrackBar(sizeColumn, "tbBrushSize", 2, 300, 100, true);
    TPanel* opacityColumn = MakePanel(sliders, "pnlBrushOpacity", true, 2, 0);
    MakeLabel(opacityColumn, "imgBrushOpacity", "Opacity")->setToolTip("Brush opacity");
    tbBrushOpacity = MakeTrackBar(opacityColumn, "tbBrushOpacity", 1, 100, 40, true);
    for (TCDTrackBar* bar : {tbBrushSize, tbBrushOpacity})
        bar->setMinimumHeight(200);
    static_cast<QBoxLayout*>(pnlImageManipulationToolbar->layout())->addStretch();
    pnlImageManipulationToolbar->hide();

    bcbZoomMove = MakeButton(bottomBar, "bcbZoomMove", "Move", "Move the image");
    bcbZoomIN = MakeButton(bottomBar, "bcbZoomIN", "+", "Zoom in");
    bcbZoomOUT = MakeButton(bottomBar, "bcbZoomOUT", "-", "Zoom out");
    bcbBestFit = MakeButton(bottomBar, "bcbBestFit", "Best Fit", "Fit the image to the window");
    bcb100Percent = MakeButton(bottomBar, "bcb100Percent", "100%", "Show image in original scale");
    pnlZoom = MakePanel(bottomBar, "pnlZoom", false, 2, 0);
    bcbZoomOutArrow = MakeButton(pnlZoom, "bcbZoomOutArrow", "<");
    tbPercentageZoom = MakeTrackBar(pnlZoom, "tbPercentageZoom", 0, 300, 100);
    tbPercentageZoom->setMinimumWidth(220);
    // A knob and arrows of the bar's own height would leave the knob hardly any way to travel.
    tbPercentageZoom->ParamsRef().SetValue("slider.size", "18");
    tbPercentageZoom->ParamsRef().SetValue("arrow.size", "16");
    bcbZoomInArrow = MakeButton(pnlZoom, "bcbZoomInArrow", ">");
    lblZoomPercentage = MakeLabel(pnlZoom, "lblZoomPercentage", QString());
    lblZoomPercentage->setMinimumWidth(44);
    lblZoomPercentage->hide();
    for (TBCButton* button :
         {bcbZoomMove, bcbZoomIN, bcbZoomOUT, bcbBestFit, bcb100Percent, bcbZoomOutArrow, bcbZoomInArrow})
        button->setMinimumWidth(button->Caption().size() > 2 ? 64 : 28);

    tbZoomHorizontal = MakeTrackBar(imageBottom, "tbZoomHorizontal", 0, 300, 0);
    tbZoomHorizontal->SetDrawStyle(dsExtra3);
    tbZoomHorizontal->setFixedHeight(15);
    tbZoomVertical = MakeTrackBar(imageRight, "tbZoomVertical", 0, 300, 0, true);
    tbZoomVertical->SetDrawStyle(dsExtra3);
    tbZoomVertical->setFixedWidth(15);
    tmrPercentageZoom.setInterval(300);
    tmrZoomScrollbars.setInterval(300);
    StartFileDrag = [this](const std::string& path) { PlatformFileDrag(&form_, path); };

    for (TBCButton* button :
         {btnManipulationSmudge, btnManipulationClone, btnManipulationEraser, btnManipulationColorPicker})
        button->OnClick = [this](TBCButton* sender) { btnManipulationToolClick(sender); };
    tbBrushSize->OnChange = [this](TCDControl*) { tbBrushSizeChange(); };
    bcbZoomIN->OnClick = [this](TBCButton*) { form_.ApplyZoom(ztZoomIn, std::string(), -1, -1); };
    bcbZoomOUT->OnClick = [this](TBCButton*) { form_.ApplyZoom(ztZoomOut, std::string(), -1, -1); };
    bcbBestFit->OnClick = [this](TBCButton*) { form_.FitToWindow(); };
    bcb100Percent->OnClick = [this](TBCButton*) {
        if (form_.PictureLoaded())
            form_.ApplyZoom(ztPercent, "100%", -1, -1);
    };
    bcbZoomInArrow->OnClick = [this](TBCButton*) {
        tbPercentageZoom->SetPosition(tbPercentageZoom->Position() + 1);
        tbPercentageZoomChangeByUser();
    };
    bcbZoomOutArrow->OnClick = [this](TBCButton*) {
        tbPercentageZoom->SetPosition(tbPercentageZoom->Position() - 1);
        tbPercentageZoomChangeByUser();
    };
    tbPercentageZoom->OnChangeByUser = [this](TCDControl*) { tbPercentageZoomChangeByUser(); };
    bcbZoomMove->OnClick = [this](TBCButton*) { bcbZoomMoveClick(); };
    tbZoomHorizontal->OnChangeByUser = [this](TCDControl*) { tbZoomScrollbarsChangeByUser(); };
    tbZoomVertical->OnChangeByUser = [this](TCDControl*) { tbZoomScrollbarsChangeByUser(); };
    connect(&tmrPercentageZoom, &QTimer::timeout, this, [this] { tmrPercentageZoomTimer(); });
    connect(&tmrZoomScrollbars, &QTimer::timeout, this, [this] { tmrZoomScrollbarsTimer(); });

    TVyxBGRAImageManipulation& view = form_.ImageView();
    view.OnMouseDown = [this](TVyxBGRAImageManipulation&, TMouseButton button, TShiftState shift, int x,
                              int y) { MouseDown(button, shift, x, y); };
    view.OnMouseMove = [this](TVyxBGRAImageManipulation&, TShiftState shift, int x, int y) {
        MouseMove(shift, x, y);
    };
    view.OnMouseUp = [this](TVyxBGRAImageManipulation&, TMouseButton button, TShiftState shift, int x,
                            int y) { MouseUp(button, shift, x, y); };
    view.OnMouseWheelUp = [this](TVyxBGRAImageManipulation&, TShiftState shift, TPoint mousePos,
                                 bool& handled) {
        MouseWheel(true, shift, mousePos);
        handled = true;
    };
    view.OnMouseWheelDown = [this](TVyxBGRAImageManipulation&, TShiftState shift, TPoint mousePos,
                                   bool& handled) {
        MouseWheel(false, shift, mousePos);
        handled = true;
    };
    view.OnImageZoom = [this](TVyxBGRAImageManipulation&, TRect) { ImageZoom(); };
    view.OnImageResize = [this](TVyxBGRAImageManipulation&, TPrecisionRatio) { ImageResize(); };
    form_.ImageViewWidget->OnCanvasPaint = [this](QPainter& painter) {
        const TVyxBGRAImageManipulation& shown = form_.ImageView();
        if (form_.RotateToolOpen && form_.PictureLoaded())
            TPreviewGrid::DrawGrid(painter, 60, shown.ResampledBitmap.Width(),
                                   shown.ResampledBitmap.Height());
    };
    ResetViewDrag();
}

TViewInput::~TViewInput() = default;

void TViewInput::ResetViewDrag() {
    ViewDragLeft = false;
    ViewDragMiddle = false;
    ViewDragPrevious = TPoint{-1, -1};
    ViewDragCurrent = TPoint{-1, -1};
    ViewDragStep = 0;
}

bool TViewInput::BrushPanelVisible() const {
    return pnlImageManipulationToolbar->isVisibleTo(form_.pnlRightToolbar) &&
           form_.pnlRightToolbar->isVisible();
}

void TViewInput::MarkDetection(TShiftState, int x, int y) {
    TRemoveBackgroundToolBarForm& toolbar = *form_.FRemoveBackgroundToolBarForm;
    if (!form_.BackgroundRemoval->ObjectDetectionShowing())
        return;
    if (!toolbar.rbMarkBackground->GetChecked() && !toolbar.rbMarkObject->GetChecked()) {
        form_.BackgroundRemoval->RunObjectDetection(false, true, true, false);
        return;
    }
    if (toolbar.GetObjectDetectionPointsCount() == 0)
        return;
    TVyxBGRAImageManipulation& view = form_.ImageView();
    view.MarkDetectionArea(x, y, view.BrushShapeSize, toolbar.rbMarkBackground->GetChecked());
    form_.BackgroundRemoval->RunObjectDetection(false, true, true, true);
}

void TViewInput::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    DragOutStarted = false;
    TVyxBGRAImageManipulation& view = form_.ImageView();
    if (view.ZoomMoveEnable && button == mbLeft) {
        ViewDragLeft = true;
        ViewDragMiddle = false;
        ViewDragPrevious = ViewDragCurrent = TPoint{x, y};
        ViewDragStep = 0;
        return;
    }
    if (!view.ZoomMoveEnable && button == mbMiddle) {
        view.ZoomMoveEnable = true;
        bcbZoomMove->SetDown(true);
        ViewDragMiddle = true;
        ViewDragLeft = false;
        ViewDragPrevious = ViewDragCurrent = TPoint{x, y};
        ViewDragStep = 0;
        return;
    }
    TBackgroundRemoval& background = *form_.BackgroundRemoval;
    TRemoveBackgroundToolBarForm& toolbar = *form_.FRemoveBackgroundToolBarForm;
    if (view.ColorPicker && button == mbLeft) {
        if (!background.ToolbarShowing()) {
            if (form_.FRotateToolBarForm->pnlRotateToolbar->isVisible())
                form_.FRotateToolBarForm->PickColorAt(x, y);
        } else if (background.ObjectDetectionShowing() && !background.ManualShowing()) {
            LastDetectionPoint = TPoint{x, y};
            const TPoint full = view.ViewToFullBitmapPoint(TPoint{x, y});
            const TObjectDetectionPoint point =
                toolbar.MakeCurrentPoint(full.x, full.y, view.GetResampledSize(), TPoint{x, y});
            if (shift & ssShift)
                toolbar.AddObjectDetectionPoint(point);
            else
                toolbar.UpdateObjectDetectionPoint(point, false);
            background.RunObjectDetection(false, true, true, false);
        } else if (background.ManualShowing()) {
            background.PickRemovalColor(std::int16_t(toolbar.tbTolerance->Position()), false, x, y);
        }
    }
    if (button == mbLeft) {
        if (!BrushPanelVisible() || !form_.PictureLoaded()) {
            MarkDetection(shift, x, y);
        } else {
            form_.SyncHistoryPicture();
            if (btnManipulationClone->Down()) {
                if (view.CloneSourcePoint() == TPoint{0, 0} && x != 0 && y != 0)
                    view.SetCloneSourcePoint(TPoint{x, y});
                view.CloneStamp(x, y, tbBrushOpacity->Position(), tbBrushSize->Position());
            } else {
                Brush(x, y);
            }
        }
    } else if (button == mbRight) {
        if (!form_.CropToolOpen) {
            view.SetCloneSourcePoint(TPoint{x, y});
        } else {
            view.SelectWholeImage(false);
            view.RenderAndRepaint();
        }
    }
}

void TViewInput::Brush(int x, int y) {
    TVyxBGRAImageManipulation& view = form_.ImageView();
    if (btnManipulationSmudge->Down())
        view.Smudge(x, y, tbBrushOpacity->Position(), tbBrushSize->Position());
    else if (btnManipulationEraser->Down())
        view.Erase(x, y, tbBrushOpacity->Position(), tbBrushSize->Position());
}

void TViewInput::StartDragOut(int x, int y) {
    TUndoRedoToolBarForm& undoRedo = *form_.FUndoRedoToolBarForm;
    if (form_.PictureLoaded() && form_.History().GetCount() > 0 && !undoRedo.OperationsSaved) {
        const int answer =
            form_.Dialogs.Question("Photo Editor",
                                   FORMAT("The image \"%s\" was modified.%sSave changes before copying ?",
                                          std::filesystem::path(form_.PicturePath).filename().string(), "\n"),
                                   {"Yes", "No", "Cancel"});
        if (answer == 0)
            form_.SavePicture(form_.PicturePath);
        else if (answer != 1)
            return;
    }
    form_.ImageView().MouseUp(mbLeft, 0, x, y);
    if (StartFileDrag && !form_.PicturePath.empty())
        StartFileDrag(form_.PicturePath);
}

void TViewInput::MouseMove(TShiftState shift, int x, int y) {
    TVyxBGRAImageManipulation& view = form_.ImageView();
    const bool held = (shift & (ssLeft | ssRight | ssMiddle)) != 0;
    if (!DragOutStarted && held && (shift & ssLeft) && !form_.pnlRightToolbar->isVisible() &&
        !view.ZoomMoveEnable) {
        DragOutStarted = true;
        StartDragOut(x, y);
        return;
    }
    if (view.ZoomMoveEnable && (ViewDragLeft || ViewDragMiddle)) {
        if (ViewDragStep == 3) {
            view.MoveZoomArea(
                TPoint{ViewDragCurrent.x - ViewDragPrevious.x, ViewDragCurrent.y - ViewDragPrevious.y},
                false);
            form_.BackgroundRemoval->PreviewRefresh();
            ViewDragPrevious = ViewDragCurrent;
            ViewDragCurrent = TPoint{x, y};
        }
        ViewDragStep = ViewDragStep == 3 ? 0 : ViewDragStep + 1;
        return;
    }
    if (!held)
        return;
    if (!BrushPanelVisible() || !form_.PictureLoaded())
        MarkDetection(shift, x, y);
    else
        Brush(x, y);
}

void TViewInput::MouseUp(TMouseButton button, TShiftState, int, int) {
    TVyxBGRAImageManipulation& view = form_.ImageView();
    if (view.ZoomMoveEnable && button == mbLeft) {
        ResetViewDrag();
        return;
    }
    if (view.ZoomMoveEnable && button == mbMiddle) {
        view.ZoomMoveEnable = false;
        bcbZoomMove->SetDown(false);
        ResetViewDrag();
        return;
    }
    if (button != mbLeft || !BrushPanelVisible() || !form_.PictureLoaded())
        return;
    TUndoRedo& history = form_.History();
    if (btnManipulationClone->Down())
        history.AddCloneStamp(view.FullPicture, true, -1);
    else if (btnManipulationSmudge->Down())
        history.AddSmudge(view.FullPicture, true, -1);
    else if (btnManipulationEraser->Down())
        history.AddEraser(view.FullPicture, true, -1);
    else
        return;
    const TBGRABitmap picture = view.FullPicture;
    view.ApplyBitmapChanges(picture);
}

void TViewInput::MouseWheel(bool up, TShiftState shift, TPoint mousePos) {
    TVyxBGRAImageManipulation& view = form_.ImageView();
    const int sign = up ? 1 : -1;
    if (!(shift & ssShift) && !(shift & ssCtrl)) {
        form_.ApplyZoom(up ? ztZoomIn : ztZoomOut, std::string(), mousePos.x, mousePos.y);
    } else if ((shift & ssCtrl) && !(shift & ssShift)) {
        if (BrushPanelVisible())
            tbBrushOpacity->SetPosition(tbBrushOpacity->Position() + 5 * sign);
    } else if (shift & ssShift) {
        TCDTrackBar* detectionSize = form_.FRemoveBackgroundToolBarForm->tbObjectDetectionBrushSize;
        const bool room =
            up ? view.BrushShapeSize < detectionSize->Max() : view.BrushShapeSize > detectionSize->Min();
        if (form_.BackgroundRemoval->ToolbarShowing() && room) {
            view.BrushShapeSize += 5 * sign;
            view.RenderAndRepaint();
            detectionSize->SetPosition(view.BrushShapeSize);
        } else if (BrushPanelVisible()) {
            tbBrushSize->SetPosition(tbBrushSize->Position() + 10 * sign);
            view.BrushShapeSize = tbBrushSize->Position();
            view.RenderAndRepaint();
        }
    }
}

void TViewInput::ImageZoom() {
    for (const TImageOperationsObject& object : form_.ImageOperations->Objects) {
        if (auto* widget = dynamic_cast<TTextAndWatermarkWidget*>(object.Object)) {
            widget->Box().UpdateScale();
            widget->SyncGeometry();
        }
    }
    UpdateScrollBars();
}

void TViewInput::ImageResize() {
    TVyxBGRAImageManipulation& view = form_.ImageView();
    form_.ViewBackupBitmap = view.ResampledBitmap;
    const int percent = view.GetZoomPercent();
    tbPercentageZoom->SetPosition(percent);
    lblZoomPercentage->setText(QString("%1%").arg(percent));
    lblZoomPercentage->show();
    form_.History().Context = GhostContext(view.ResampledBitmap.Width(), view.ResampledBitmap.Height());
}

void TViewInput::btnManipulationToolClick(TBCButton* sender) {
    for (TBCButton* button :
         {btnManipulationSmudge, btnManipulationClone, btnManipulationEraser, btnManipulationColorPicker})
        button->SetDown(button->objectName() == sender->objectName());
    TVyxBGRAImageManipulation& view = form_.ImageView();
    view.ColorPicker = btnManipulationColorPicker->Down();
    view.BrushShape = !view.ColorPicker;
    lblImageManipulationCloneDescription->setVisible(btnManipulationClone->Down());
}

void TViewInput::tbBrushSizeChange() {
    TVyxBGRAImageManipulation& view = form_.ImageView();
    view.BrushShapeSize = tbBrushSize->Position();
    view.ShowBrushPreview(true);
}

void TViewInput::tbPercentageZoomChangeByUser() {
    if (form_.PictureLoaded() && !tmrPercentageZoom.isActive())
        tmrPercentageZoom.start();
}

void TViewInput::tmrPercentageZoomTimer() {
    tmrPercentageZoom.stop();
    const TVyxBGRAImageManipulation& view = form_.ImageView();
    form_.ApplyZoom(ztPercent, std::to_string(tbPercentageZoom->Position()), view.Width() / 2,
                    view.Height() / 2);
}

void TViewInput::tbZoomScrollbarsChangeByUser() {
    if (!tmrZoomScrollbars.isActive())
        tmrZoomScrollbars.start();
}

void TViewInput::tmrZoomScrollbarsTimer() {
    tmrZoomScrollbars.stop();
    form_.ImageView().MoveZoomArea(
        TPoint{tbZoomHorizontal->Position(), tbZoomVertical->Max() - tbZoomVertical->Position()}, true);
    form_.BackgroundRemoval->PreviewRefresh();
}

void TViewInput::UpdateScrollBars() {
    TVyxBGRAImageManipulation& view = form_.ImageView();
    const TRect zoom = view.ZoomRect();
    const int fullWidth = view.FullPicture.Width(), fullHeight = view.FullPicture.Height();
    QWidget* right = tbZoomVertical->parentWidget();
    QWidget* bottom = tbZoomHorizontal->parentWidget();
    if (zoom.Width() == fullWidth && zoom.Height() == fullHeight) {
        right->hide();
        bottom->hide();
        view.ParentMarginX = 0;
        view.ParentMarginY = 0;
    } else {
        right->show();
        bottom->show();
        view.ParentMarginX = right->width();
        view.ParentMarginY = bottom->height();
    }
    tbZoomHorizontal->SetMin(0);
    tbZoomHorizontal->SetMax(std::max(fullWidth - zoom.Width(), 0));
    tbZoomHorizontal->SetPosition(zoom.Left);
    tbZoomVertical->SetMin(0);
    tbZoomVertical->SetMax(std::max(fullHeight - zoom.Height(), 0));
    tbZoomVertical->SetPosition(tbZoomVertical->Max() - zoom.Top);
}

void TViewInput::bcbZoomMoveClick() {
    if (!form_.PictureLoaded())
        return;
    TVyxBGRAImageManipulation& view = form_.ImageView();
    view.ZoomMoveEnable = !view.ZoomMoveEnable;
    bcbZoomMove->SetDown(view.ZoomMoveEnable);
    Log(&form_, std::string("ZoomMoveEnable: ") + (view.ZoomMoveEnable ? "True" : "False"));
}

void TViewInput::OpenTool() {
    TVyxBGRAImageManipulation& view = form_.ImageView();
    view.BrushShapeSize = tbBrushSize->Position();
    view.ColorPicker = btnManipulationColorPicker->Down();
    view.BrushShape = !view.ColorPicker;
}
