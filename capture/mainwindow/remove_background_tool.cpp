#include "mainwindow/remove_background_tool.h"

#include "camera/camera_event.h"
#include "camera/camera_manager.h"
#include "imageview/image_view.h"
#include "imageview/undo_redo.h"
#include "imaging/image_operations.h"
#include "look/bgra_controls.h"
#include "look/custom_drawn_check_boxes.h"
#include "look/form_support.h"
#include "mainwindow/live_view_timer_pause.h"
#include "toolbars/remove_background_tool_bar_form.h"
#include "toolbars/tool_bar_controls.h"

#include <QColorDialog>

#include <cmath>

namespace {

constexpr int ProgramPercentages[] = {10, 15, 30, 50, 80, 100};

// The pixels the user sees and picks from.
const TBGRABitmap& ShownPicture(const TVyxBGRAImageManipulation& view) {
    return view.LiveViewMode ? view.ResampledBitmap : view.Bitmap;
}

} // namespace

TRemoveBackgroundTool::TRemoveBackgroundTool(TRemoveBackgroundToolBarForm& toolbar,
                                             TVyxBGRAImageManipulation& view, TImageOperations& operations,
                                             TCameraManager& cameras)
    : toolbar_(toolbar), view_(view), operations_(operations), cameras_(cameras) {
    const auto guarded = [](auto handler) { return [handler](auto&&...) { RunGuarded(handler); }; };
    for (TBCButton* mode : {toolbar.bcbBackgroundAutomatic, toolbar.bcbBackgroundManual,
                            toolbar.bcbBackgroundObjectDetection}) {
        mode->OnClick = [this](TBCButton* sender) {
            RunGuarded([this, sender] { BtnBackgroundClick(sender); });
        };
    }
    for (int i = 0; i < static_cast<int>(toolbar.btnBackgroundProg.size()); ++i) {
        toolbar.btnBackgroundProg[static_cast<std::size_t>(i)]->OnClick =
            guarded([this, i] { BtnBackgroundProgClick(i); });
    }
    toolbar.tbTolerance->OnChange = guarded([this] { tbToleranceChange(); });
    toolbar.rbtnTransparent->OnChange = guarded([this] { rbtnTransparentChange(); });
    toolbar.rbtnColor->OnChange = guarded([this] { rbtnColorChange(); });
    OnWidgetClick(toolbar.pnlBackgroundColor, [this] { RunGuarded([this] { pnlBackgroundColorClick(); }); });
    toolbar.lblRemoveBackgroundReset->OnClick = guarded([this] { Reset(); });
    toolbar.tbObjectDetectionTolerance->OnChange = guarded([this] {
        toolbar_.tbObjectDetectionToleranceChange();
        ObjectDetectionChanged();
    });
    for (TCDRadioButton* channel : {toolbar.rbDetectionTypeFull, toolbar.rbDetectionTypeRed,
                                    toolbar.rbDetectionTypeGreen, toolbar.rbDetectionTypeBlue}) {
        channel->OnChange = guarded([this] {
            toolbar_.rbDetectionTypeChange();
            ObjectDetectionChanged();
        });
    }
    toolbar.btnAddObjectDetectionPoint->OnClick = guarded([this] {
        toolbar_.btnAddObjectDetectionPointClick();
        ObjectDetectionChanged();
    });
    toolbar.btnDeleteObjectDetectionPoint->OnClick = guarded([this] {
        toolbar_.btnDeleteObjectDetectionPointClick();
        ObjectDetectionChanged();
    });
    ChooseColor = [this](TBGRAPixel& color) {
        const QColor chosen = QColorDialog::getColor(QColor(color.red, color.green, color.blue),
                                                     toolbar_.pnlBackgroundToolbar->window());
        if (chosen.isValid()) {
            color = BGRA(static_cast<std::uint8_t>(chosen.red()), static_cast<std::uint8_t>(chosen.green()),
                         static_cast<std::uint8_t>(chosen.blue()));
        }
        return chosen.isValid();
    };
}

bool TRemoveBackgroundTool::ColorBackground() const {
    return toolbar_.rbtnColor->GetChecked();
}

void TRemoveBackgroundTool::ApplyTransparentColor(int tolerance, TBGRAPixel picked, TBGRAPixel background) {
    const bool color = ColorBackground();
    view_.LiveViewOperations().AddTransparent(tolerance, picked.red, picked.green, picked.blue,
                                              color ? background.red : 0, color ? background.green : 0,
                                              color ? background.blue : 0, color ? 255 : 0, false, -1);
}

void TRemoveBackgroundTool::ApplyObjectDetection() {
    const TBGRAPixel background = toolbar_.BackgroundColor();
    view_.LiveViewOperations().AddObjectDetection(
        toolbar_.tbObjectDetectionTolerance->Position(), toolbar_.ObjectDetectionPoints(), ColorBackground(),
        background.red, background.green, background.blue, ColorBackground() ? 255 : 0, false, -1);
}

void TRemoveBackgroundTool::BtnBackgroundClick(TBCButton* sender) {
    toolbar_.BtnBackgroundClick(sender);
    TUndoRedo& operations = view_.LiveViewOperations();
    const TBGRAPixel picked = PackedToBGRA(operations_.PickedColor);
    if (sender == toolbar_.bcbBackgroundObjectDetection) {
        view_.ColorPicker = true;
        operations.DeleteCommand(udaTransparent, std::string());
        const TBGRABitmap& shown = ShownPicture(view_);
        toolbar_.AddObjectDetectionPointIfEmpty(
            toolbar_.MakeCurrentPoint(0, 0, TSize{shown.Width(), shown.Height()}, TPoint{0, 0}));
        ApplyObjectDetection();
        return;
    }
    view_.ColorPicker = sender == toolbar_.bcbBackgroundManual;
    operations.DeleteCommand(udaObjectDetection, std::string());
    ApplyTransparentColor(toolbar_.tbTolerance->Position(), picked, toolbar_.BackgroundColor());
}

void TRemoveBackgroundTool::BtnBackgroundProgClick(int index) {
    AutoRemove(ProgramPercentages[index], true, 0, 0);
}

void TRemoveBackgroundTool::AutoRemove(int percentage, bool scale, int x, int y) {
    TBGRAPixel picked = PackedToBGRA(operations_.DetectedBackgroundColor);
    if (x != 0 || y != 0) {
        const TPoint point = view_.ViewToBitmapPoint(TPoint{x, y});
        const TBGRABitmap& shown = ShownPicture(view_);
        if (point.x >= 0 && point.y >= 0 && point.x < shown.Width() && point.y < shown.Height()) {
            picked = shown.GetPixel(point.x, point.y);
        }
    }
    operations_.PickedColor = BGRAToPacked(picked);
    toolbar_.SetBackgroundTransparentColor(BGRA(picked.red, picked.green, picked.blue));
    const int tolerance =
        scale ? static_cast<int>(std::nearbyint(percentage * toolbar_.tbTolerance->Max() / 100.0))
              : percentage;
    if (tolerance == toolbar_.tbTolerance->Position()) {
        ApplyTransparentColor(tolerance, picked, toolbar_.BackgroundColor());
    } else {
        toolbar_.tbTolerance->SetPosition(tolerance);
    }
}

void TRemoveBackgroundTool::tbToleranceChange() {
    ApplyTransparentColor(toolbar_.tbTolerance->Position(), PackedToBGRA(operations_.PickedColor),
                          toolbar_.BackgroundColor());
}

void TRemoveBackgroundTool::rbtnTransparentChange() {
    toolbar_.pnlBackgroundColor->setVisible(ColorBackground());
    if (toolbar_.rbtnTransparent->GetChecked()) {
        TBGRAPixel color = toolbar_.BackgroundColor();
        color.alpha = 0;
        view_.LiveViewOperations().ChangeBackgroundColor(BGRAToPacked(color));
    }
}

void TRemoveBackgroundTool::rbtnColorChange() {
    toolbar_.pnlBackgroundColor->setVisible(ColorBackground());
    if (ColorBackground()) {
        TBGRAPixel color = toolbar_.BackgroundColor();
        color.alpha = 255;
        view_.LiveViewOperations().ChangeBackgroundColor(BGRAToPacked(color));
    }
}

void TRemoveBackgroundTool::pnlBackgroundColorClick() {
    const TLiveViewTimerPause pause(cameras_);
    TBGRAPixel color = toolbar_.BackgroundColor();
    if (!ChooseColor(color)) {
        return;
    }
    toolbar_.SetBackgroundColor(color);
    color.alpha = ColorBackground() ? 255 : 0;
    view_.LiveViewOperations().ChangeBackgroundColor(BGRAToPacked(color));
}

void TRemoveBackgroundTool::ObjectDetectionChanged() {
    ApplyObjectDetection();
}

void TRemoveBackgroundTool::Reset() {
    toolbar_.SetBackgroundTransparentColor(BGRAWhite);
    operations_.PickedColor = BGRAToPacked(BGRAWhite);
    toolbar_.tbTolerance->SetPosition(10);
    toolbar_.tbObjectDetectionTolerance->SetPosition(10);
    toolbar_.rbtnTransparent->SetChecked(true);
    toolbar_.SetBackgroundColor(BGRAWhite);
    TUndoRedo& operations = view_.LiveViewOperations();
    operations.DeleteCommand(udaTransparent, std::string());
    toolbar_.ClearObjectDetectionPoints();
    operations.DeleteCommand(udaObjectDetection, std::string());
}

void TRemoveBackgroundTool::ViewMouseDown(int x, int y, bool shift) {
    if (!view_.ColorPicker || !toolbar_.pnlBackgroundToolbar->isVisible()) {
        return;
    }
    const TBGRABitmap& shown = ShownPicture(view_);
    const TPoint point = view_.ViewToBitmapPoint(TPoint{x, y});
    if (point.x < 0 || point.y < 0 || point.x >= shown.Width() || point.y >= shown.Height()) {
        return;
    }
    if (toolbar_.pnlBackgroundManual->isVisible()) {
        const TBGRAPixel picked = shown.GetPixel(point.x, point.y);
        operations_.PickedColor = BGRAToPacked(picked);
        toolbar_.SetBackgroundTransparentColor(BGRA(picked.red, picked.green, picked.blue));
        ApplyTransparentColor(toolbar_.tbTolerance->Position(), picked, toolbar_.BackgroundColor());
    } else if (toolbar_.pnlBackgroundObjectDetection->isVisible()) {
        const TObjectDetectionPoint made =
            toolbar_.MakeCurrentPoint(x, y, TSize{shown.Width(), shown.Height()}, point);
        if (shift) {
            toolbar_.AddObjectDetectionPoint(made);
        } else {
            toolbar_.UpdateObjectDetectionPoint(made, false);
        }
        ApplyObjectDetection();
    }
}

void TRemoveBackgroundTool::ToolOpened() {
    view_.ColorPicker = !toolbar_.pnlBackgroundAutomatic->isVisible();
    const TBGRAPixel picked = PackedToBGRA(operations_.PickedColor);
    toolbar_.lblColorRGB->setText(RGBCaption(picked.red, picked.green, picked.blue));
}
