#include "mainwindow/crop_tool_panel.h"

#include "camera/camera_event.h"
#include "camera/camera_manager.h"
#include "core/common_exceptions.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/resource_strings.h"
#include "core/ui_model.h"
#include "imageview/image_view.h"
#include "imageview/undo_redo.h"
#include "imaging/image_operations.h"
#include "look/form_support.h"
#include "mainwindow/live_view_timer_pause.h"
#include "toolbars/crop_tool_bar_form.h"
#include "toolbars/tool_bar_controls.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr TResourceString rsCropWithRotation{"mainunit.rscropwithrotation",
                                             "Crop function is not available when Rotation is "
                                             "active.\r\nPlease reset rotation, crop the image and set "
                                             "rotation again."};

bool IsDecimalNumber(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

TCropToolPanel::TCropToolPanel(QWidget* toolArea, TVyxBGRAImageManipulation& view,
                               TImageOperations& operations, TUIModel& model, TCameraManager& cameras,
                               TCropToolBarForm& toolbar)
    : view_(view), operations_(operations), model_(model), cameras_(cameras), toolbar_(toolbar) {
    pnlCropToolbar = MakePanel(toolArea, "pnlCropToolbar");
    SetComponentTag(pnlCropToolbar, 544);
    MakeTitle(pnlCropToolbar, "lblCropTitle", tr("CROP"));
    MakeLabel(pnlCropToolbar, "lblProportionPresets", tr("Proportion Presets"));
    _cbProportionPresets = new QComboBox(pnlCropToolbar);
    _cbProportionPresets->setObjectName("_cbProportionPresets");
    _cbProportionPresets->addItem(TVyxBGRAImageManipulation::FreeProportionCaption, QString());
    for (const char* ratio : TVyxBGRAImageManipulation::ProportionPresetRatios) {
        _cbProportionPresets->addItem(ratio, QString(ratio));
    }
    AddToParentLayout(_cbProportionPresets);
    bcbCropOrientation =
        MakeButton(pnlCropToolbar, "bcbCropOrientation", tr("Orientation"), tr("Change crop orientation"));
    TPanel* alignment = MakePanel(pnlCropToolbar, "pnlCropAlignment", false, 4, 0);
    bcbCropHorizontalAlignment = MakeButton(alignment, "bcbCropHorizontalAlignment", tr("Horizontal"));
    bcbCropVerticalAlignment = MakeButton(alignment, "bcbCropVerticalAlignment", tr("Vertical"));
    MakeLabel(pnlCropToolbar, "lblWidthPX", tr("Width (px)"));
    edtCropWidth = MakeSpinEdit(pnlCropToolbar, "edtCropWidth", 0, 100, 0);
    MakeLabel(pnlCropToolbar, "lblHeightPX", tr("Height (px)"));
    edtCropHeight = MakeSpinEdit(pnlCropToolbar, "edtCropHeight", 0, 100, 0);
    auto* cutOrClear = new TPanel(pnlCropToolbar);
    cutOrClear->setObjectName("pnlCutOrClear");
    cutOrClear->SetBevelOuter(bvNone);
    auto* grid = new QGridLayout(cutOrClear);
    grid->setContentsMargins(0, 0, 0, 0);
    AddToParentLayout(cutOrClear);
    rbtnCut = MakeRadioButton(cutOrClear, "rbtnCut", QString(), 41);
    QLabel* lblCut = MakeLabel(cutOrClear, "lblCut", tr("Cut to selection"));
    rbtnClearBackground = MakeRadioButton(cutOrClear, "rbtnClearBackground", QString(), 41);
    QLabel* lblClear =
        MakeLabel(cutOrClear, "lblClearBackground", tr("Clear the background outside the selection"));
    grid->addWidget(rbtnCut, 0, 0);
    grid->addWidget(lblCut, 0, 1);
    grid->addWidget(rbtnClearBackground, 1, 0);
    grid->addWidget(lblClear, 1, 1);
    rbtnCut->SetChecked(true);
    cbApplyCrop = MakeCheckBox(pnlCropToolbar, "cbApplyCrop", tr("Apply"));
    bcbAutoCrop = MakeButton(pnlCropToolbar, "bcbAutoCrop", tr("AutoCrop"),
                             tr("Try to find proper cropping area automatically"));
    static_cast<QBoxLayout*>(pnlCropToolbar->layout())->addStretch();
    pnlCropToolbar->hide();

    const auto guarded = [](auto handler) { return [handler](auto&&...) { RunGuarded(handler); }; };
    connect(_cbProportionPresets, QOverload<int>::of(&QComboBox::activated), this,
            [this] { RunGuarded([this] { _cbProportionPresetsSelect(); }); });
    bcbCropOrientation->OnClick = guarded([this] { bcbCropOrientationClick(); });
    bcbCropHorizontalAlignment->OnClick = guarded([this] { CenterCropArea(true, false); });
    bcbCropVerticalAlignment->OnClick = guarded([this] { CenterCropArea(false, true); });
    bcbAutoCrop->OnClick = guarded([this] { bcbAutoCropClick(); });
    edtCropWidth->OnChangeByUser = guarded([this] { CropSizeChangeByUser(0); });
    edtCropHeight->OnChangeByUser = guarded([this] { CropSizeChangeByUser(1); });
    edtCropWidth->OnExit = guarded([this] { CropSizeExit(0); });
    edtCropHeight->OnExit = guarded([this] { CropSizeExit(1); });
    const auto swallowAtMaximum = [](TCDSpinEdit* edit) {
        return [edit](TCDControl*, int& key, Qt::KeyboardModifiers) {
            if (key >= '0' && key <= '9' && edit->Value() >= edit->MaxValue()) {
                key = 0;
            }
        };
    };
    edtCropWidth->OnKeyDown = swallowAtMaximum(edtCropWidth);
    edtCropHeight->OnKeyDown = swallowAtMaximum(edtCropHeight);
    cbApplyCrop->OnChange = guarded([this] { cbApplyCropChange(); });
    rbtnCut->OnChange = guarded([this] { cbApplyCropChange(); });
    OnWidgetClick(lblCut, [this] { rbtnCut->SetChecked(true); });
    OnWidgetClick(lblClear, [this] { rbtnClearBackground->SetChecked(true); });
    toolbar_.OnCropPresetLoaded = [this](const TRect& rect, bool cut, const std::string& ratio) {
        CropPresetLoaded(rect, cut, ratio);
    };
    // The fields show the frame in picture pixels, measured as Apply measures it.
    view_.OnCropAreaChanges = [this](TVyxBGRAImageManipulation&, TRect, TCropAreaChangeType) {
        if (pnlCropToolbar->isVisible() && !applying_ && !cbApplyCrop->GetChecked()) {
            ShowCropAreaSize();
        }
    };
    // While the crop area is shown the live view's zoom area and focus points stay hidden.
    view_.OnCropStatusChanges = [this](TVyxBGRAImageManipulation&, bool cropping, TRect) {
        model_.OverlaySuppressed = cropping;
    };
    view_.OnResizeCrop = [this](TVyxBGRAImageManipulation&, TRect, TPoint size) {
        edtCropWidth->SetValue(size.x);
        edtCropHeight->SetValue(size.y);
    };
    // The view keeps the ratio of the item the list shows, "<free>" none.
    view_.SetKeepAspectRatio(!SelectedRatio().empty());
}

bool TCropToolPanel::LiveViewPictureShown() const {
    return operations_.LiveViewImageShown && view_.LiveViewMode;
}

std::string TCropToolPanel::SelectedRatio() const {
    return _cbProportionPresets->currentData().toString().toStdString();
}

void TCropToolPanel::FollowCameraPictureSize() {
    const TCameraImageDimension& camera = view_.GetCameraImageDimension();
    if (camera.IsSet()) {
        edtCropWidth->SetMaxValue(camera.Width);
        edtCropHeight->SetMaxValue(camera.Height);
    }
}

void TCropToolPanel::ToolOpened() {
    if (model_.ConnectedCameraCount() > 0) {
        FollowCameraPictureSize();
    }
    view_.ColorPicker = false;
    if (LiveViewPictureShown()) {
        // The first frame is the whole picture.
        if (view_.CropArea().IsEmpty()) {
            view_.SelectWholeImage(false);
        }
        view_.SetCropSelection(true);
        // The frame may have moved with the picture while the tool was closed: the fields show it as it is.
        if (!cbApplyCrop->GetChecked()) {
            ShowCropAreaSize();
        }
    }
}

void TCropToolPanel::SelectProportion(const std::string& preset, bool useDefault) {
    std::string ratio;
    if (IsDecimalNumber(preset)) {
        const int index = std::atoi(preset.c_str());
        if (index >= 0 && index < _cbProportionPresets->count()) {
            ratio = _cbProportionPresets->itemData(index).toString().toStdString();
        }
    } else {
        _cbProportionPresets->setCurrentIndex(0);
        const int index = _cbProportionPresets->findData(QString::fromStdString(preset));
        if (index >= 0) {
            _cbProportionPresets->setCurrentIndex(index);
            ratio = preset;
        }
    }
    view_.SetKeepAspectRatio(!ratio.empty());
    if (useDefault && ratio.empty()) {
        ratio = TVyxBGRAImageManipulation::GetDefaultAspectRatio();
    }
    if (!ratio.empty()) {
        view_.SetAspectRatio(ratio);
    }
}

void TCropToolPanel::ShowCropAreaSize() {
    const TRect area = view_.GetCropAreaInOriginalImage();
    edtCropWidth->SetValue(area.Right - area.Left);
    edtCropHeight->SetValue(area.Bottom - area.Top);
}

void TCropToolPanel::_cbProportionPresetsSelect() {
    SelectProportion(std::to_string(_cbProportionPresets->currentIndex()), false);
    CenterCropArea(true, true);
    ShowCropAreaSize();
}

void TCropToolPanel::CenterCropArea(bool horizontally, bool vertically) {
    view_.CenterCropArea(horizontally, vertically);
}

void TCropToolPanel::bcbCropOrientationClick() {
    const TPoint ratio =
        view_.ParseAspectRatio(SelectedRatio().empty() ? std::string("1:1") : SelectedRatio());
    if (ratio.x < 2) {
        _cbProportionPresets->setCurrentIndex(0);
        view_.TransposeCropArea();
    } else {
        SelectProportion(FORMAT("%d:%d", ratio.y, ratio.x), true);
    }
    _cbProportionPresetsSelect();
}

void TCropToolPanel::bcbAutoCropClick() {
    if (!LiveViewPictureShown()) {
        SetApplyChecked(false);
        return;
    }
    if (cbApplyCrop->GetChecked()) {
        return;
    }
    Log(this, "AutoCrop");
    const TAutoCropSettings& s = model_.AutoCrop;
    TRect area;
    view_.GetAutoCropArea(area,
                          TAutoCropParameters{s.Contrast, 1, s.Padding, s.Border, s.Diameter, s.DiffLight});
    view_.SetCropArea(area);
    ShowCropAreaSize();
    view_.RenderAndRepaint();
}

void TCropToolPanel::CropSizeChangeByUser(int side) {
    const int value = static_cast<int>((side == 0 ? edtCropWidth : edtCropHeight)->Value());
    if (value == 0) {
        return;
    }
    view_.SetCropSize(std::to_string(static_cast<int>(edtCropWidth->Value())),
                      std::to_string(static_cast<int>(edtCropHeight->Value())), side);
}

void TCropToolPanel::CropSizeExit(int side) {
    if (static_cast<int>((side == 0 ? edtCropWidth : edtCropHeight)->Value()) == 0) {
        view_.ResetCropArea(true);
    }
}

void TCropToolPanel::SetApplyChecked(bool checked) {
    applying_ = true;
    cbApplyCrop->SetChecked(checked);
    applying_ = false;
}

void TCropToolPanel::cbApplyCropChange() {
    if (applying_) {
        return;
    }
    const bool checked = cbApplyCrop->GetChecked();
    if (!LiveViewPictureShown()) {
        if (checked) {
            SetApplyChecked(false);
        }
        return;
    }
    TUndoRedo& operations = view_.LiveViewOperations();
    if (checked && operations.FindCommandByKind(udaRotate)) {
        SetApplyChecked(false);
        throw TIntendedException(rsCropWithRotation.Text());
    }
    const TLiveViewTimerPause pause(cameras_);
    if (checked) {
        if (edtCropWidth->Value() < 1 || edtCropHeight->Value() < 1) {
            ShowCropAreaSize();
        }
        savedCropArea_ = view_.CropArea();
        TRect rect = view_.GetCropAreaInOriginalImage();
        rect.Right = rect.Left + static_cast<int>(edtCropWidth->Value());
        rect.Bottom = rect.Top + static_cast<int>(edtCropHeight->Value());
        // The frame is drawn in screen pixels: a frame on the picture's edge may reach a pixel past it.
        if (const TCameraImageDimension& camera = view_.GetCameraImageDimension(); camera.IsSet()) {
            rect.Right = std::min(rect.Right, camera.Width);
            rect.Bottom = std::min(rect.Bottom, camera.Height);
        }
        operations.AddCrop(rect, !rbtnCut->GetChecked(), false, -1);
        toolbar_.SetCrop(rect, rbtnCut->GetChecked(), _cbProportionPresets->currentText().toStdString());
        const TSize shown = view_.GetResampledSize();
        TCameraImageDimension& camera = view_.GetCameraImageDimension();
        if (shown.cx > 0 && shown.cy > 0 && camera.IsSet()) {
            const TRect area = view_.CropArea();
            view_.CameraCropSize = TPoint{
                static_cast<int>(std::nearbyint(double(camera.Width) * (area.Right - area.Left) / shown.cx)),
                static_cast<int>(std::nearbyint(double(camera.Height) * (area.Bottom - area.Top) / shown.cy))};
        }
    } else {
        if (!savedCropArea_.IsEmpty()) {
            view_.SetCropArea(savedCropArea_);
        }
        operations.DeleteCommand(udaCrop, std::string());
        if (pnlCropToolbar->isVisible()) {
            view_.SetCropSelection(true);
        }
        view_.CameraCropSize = TPoint{0, 0};
        toolbar_.SetCrop(TRect{-1, 0, 0, 0}, rbtnCut->GetChecked(), std::string());
    }
    for (QWidget* control :
         std::initializer_list<QWidget*>{edtCropWidth, edtCropHeight, bcbCropOrientation,
                                         bcbCropHorizontalAlignment, bcbCropVerticalAlignment, bcbAutoCrop}) {
        control->setEnabled(!checked);
    }
}

void TCropToolPanel::CropPresetLoaded(const TRect rect, bool cut, const std::string aspectRatio) {
    // By value: unchecking Apply below empties the toolbar's fields the caller may have passed.
    if (cbApplyCrop->GetChecked()) {
        cbApplyCrop->SetChecked(false);
    }
    if (rbtnCut->GetChecked() != cut) {
        (cut ? rbtnCut : rbtnClearBackground)->SetChecked(true);
    }
    const int index = _cbProportionPresets->findText(QString::fromStdString(aspectRatio));
    _cbProportionPresets->setCurrentIndex(index >= 0 ? index : 0);
    _cbProportionPresetsSelect();
    FollowCameraPictureSize();
    view_.SetImageCropRect(rect);
    cbApplyCrop->SetChecked(true);
}
