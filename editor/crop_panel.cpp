#include "editor/crop_panel.h"

#include "core/format.h"
#include "core/logger.h"
#include "core/text_helpers.h"
#include "editor/imprella_form.h"
#include "editor/view_input.h"
#include "imageview/image_view.h"
#include "imaging/ghost_overlay.h"
#include "imaging/picture_geometry.h"
#include "look/components.h"
#include "toolbars/image_resize_tool_bar_form.h"
#include "toolbars/tool_bar_controls.h"

#include <QBoxLayout>
#include <QGridLayout>

#include <cmath>
#include <cstdlib>

namespace {

bool IsWholeNumber(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

int Rnd(double value) {
    return int(std::nearbyint(value));
}

} // namespace

TCropFieldLimits CropFieldLimits(bool keepRatio, TPoint ratio, int pictureWidth, int pictureHeight) {
    TCropFieldLimits limits;
    if (!keepRatio || ratio.x <= 0 || ratio.y <= 0) {
        limits.MaxWidth = pictureWidth;
        limits.MaxHeight = pictureHeight;
        return limits;
    }
    const int fullHeightWidth = Rnd(double(pictureHeight) * ratio.x / ratio.y);
    const int fullWidthHeight = Rnd(double(pictureWidth) * ratio.y / ratio.x);
    if (pictureWidth < fullHeightWidth) {
        limits.MaxWidth = pictureWidth;
        limits.MaxHeight = fullWidthHeight;
    } else if (pictureHeight < fullWidthHeight) {
        limits.MaxWidth = fullHeightWidth;
        limits.MaxHeight = pictureHeight;
    } else if (pictureWidth < pictureHeight) {
        limits.MaxWidth = fullHeightWidth;
        limits.MaxHeight = pictureHeight;
    } else {
        limits.MaxWidth = pictureWidth;
        limits.MaxHeight = fullWidthHeight;
    }
    limits.MinWidth = 10;
    limits.MinHeight = (ratio.y * 10) / ratio.x;
    return limits;
}

TCropPanel::TCropPanel(TForm1& form, QWidget* toolArea) : QObject(&form), form_(form) {
    pnlCropToolbar = MakePanel(toolArea, "pnlCropToolbar");
    SetComponentTag(pnlCropToolbar, 600);
    MakeTitle(pnlCropToolbar, "lblCropTitle", "CROP");
    Label5 = MakeLabel(
        pnlCropToolbar, "Label5",
        "Use the selection on the image to mark the area to be cropped.\nClick \"Apply\" to crop the image");
    MakeLabel(pnlCropToolbar, "lblProportionPresets", "Proportion Presets");
    _cbProportionPresets = new QComboBox(pnlCropToolbar);
    _cbProportionPresets->setObjectName("_cbProportionPresets");
    AddToParentLayout(_cbProportionPresets);
    MakeLabel(pnlCropToolbar, "lblOrientation", "Orientation");
    bcbCropOrientation =
        MakeButton(pnlCropToolbar, "bcbCropOrientation", "Orientation", "Change crop orientation");
    MakeLabel(pnlCropToolbar, "lblAlignment", "Alignment");
    TPanel* alignment = MakePanel(pnlCropToolbar, "pnlCropAlignment", false, 4, 0);
    bcbCropHorizontalAlignment =
        MakeButton(alignment, "bcbCropHorizontalAlignment", "Horizontal", "Horizontal Alignment");
    bcbCropVerticalAlignment =
        MakeButton(alignment, "bcbCropVerticalAlignment", "Vertical", "Vertical Alignment");
    MakeLabel(pnlCropToolbar, "lblWidthPX", "Width (px)");
    edtCropWidth = MakeSpinEdit(pnlCropToolbar, "edtCropWidth", 0, 100, 0);
    MakeLabel(pnlCropToolbar, "lblHeightPX", "Height (px)");
    edtCropHeight = MakeSpinEdit(pnlCropToolbar, "edtCropHeight", 0, 100, 0);
    // The two radio buttons share their parent, so they exclude each other.
    auto* cutOrClear = new TPanel(pnlCropToolbar);
    cutOrClear->setObjectName("pnlCutOrClear");
    cutOrClear->SetBevelOuter(bvNone);
    auto* grid = new QGridLayout(cutOrClear);
    grid->setContentsMargins(0, 0, 0, 0);
    AddToParentLayout(cutOrClear);
    rbtnCut = MakeRadioButton(cutOrClear, "rbtnCut", QString(), 40);
    lblCut = MakeLabel(cutOrClear, "lblCut", "Cut to selection");
    rbtnClearBackground = MakeRadioButton(cutOrClear, "rbtnClearBackground", QString(), 40);
    lblClearBackground =
        MakeLabel(cutOrClear, "lblClearBackground", "Clear the background outside the selection");
    grid->addWidget(rbtnCut, 0, 0);
    grid->addWidget(lblCut, 0, 1);
    grid->addWidget(rbtnClearBackground, 1, 0);
    grid->addWidget(lblClearBackground, 1, 1);
    rbtnCut->SetChecked(true);
    for (TCDRadioButton* radio : {rbtnCut, rbtnClearBackground})
        radio->setFixedWidth(24);
    bcbCrop = MakeButton(pnlCropToolbar, "bcbCrop", "Apply");
    TPanel* extras = MakePanel(pnlCropToolbar, "pnlCropExtras", false, 4, 0);
    bcbTotalGhost = MakeButton(extras, "bcbTotalGhost", "Ziduv Eziri", "Ziduv Eziri");
    bcbAutoCrop =
        MakeButton(extras, "bcbAutoCrop", "AutoCrop", "Try to find proper cropping area automatically");
    static_cast<QBoxLayout*>(pnlCropToolbar->layout())->addStretch();
    pnlCropToolbar->hide();

    connect(_cbProportionPresets, QOverload<int>::of(&QComboBox::activated), this,
            [this] { _cbProportionPresetsSelect(); });
    bcbCropOrientation->OnClick = [this](TBCButton*) { bcbCropOrientationClick(); };
    bcbCropHorizontalAlignment->OnClick = [this](TBCButton*) { CenterCropArea(true, false); };
    bcbCropVerticalAlignment->OnClick = [this](TBCButton*) { CenterCropArea(false, true); };
    edtCropWidth->OnChangeByUser = [this](TCDControl*) { CropSizeChangeByUser(0); };
    edtCropHeight->OnChangeByUser = [this](TCDControl*) { CropSizeChangeByUser(1); };
    edtCropWidth->OnKeyPress = [this](TCDControl*, QChar& key) {
        if (key == '\r')
            CropSizeChangeByUser(0);
    };
    edtCropHeight->OnKeyPress = [this](TCDControl*, QChar& key) {
        if (key == '\r')
            CropSizeChangeByUser(1);
    };
    const auto swallowAtMaximum = [](TCDSpinEdit* edit) {
        return [edit](TCDControl*, int& key, Qt::KeyboardModifiers) { SwallowDigitAtMaximum(edit, key); };
    };
    edtCropWidth->OnKeyDown = swallowAtMaximum(edtCropWidth);
    edtCropHeight->OnKeyDown = swallowAtMaximum(edtCropHeight);
    edtCropWidth->OnExit = [this](TCDControl*) { CropSizeExit(0); };
    edtCropHeight->OnExit = [this](TCDControl*) { CropSizeExit(1); };
    OnWidgetClick(lblCut, [this] { rbtnCut->SetChecked(true); });
    OnWidgetClick(lblClearBackground, [this] { rbtnClearBackground->SetChecked(true); });
    bcbCrop->OnClick = [this](TBCButton*) { ApplyCrop(); };
    bcbTotalGhost->OnClick = [this](TBCButton*) { form_.bcbTotalGhostClick(); };
    bcbAutoCrop->OnClick = [this](TBCButton*) { form_.bcbAutoCropClick(); };
}

void TCropPanel::FillProportionPresets() {
    _cbProportionPresets->clear();
    _cbProportionPresets->addItem(TVyxBGRAImageManipulation::FreeProportionCaption, QString());
    for (const char* ratio : TVyxBGRAImageManipulation::ProportionPresetRatios)
        _cbProportionPresets->addItem(ratio, QString(ratio));
}

std::string TCropPanel::SelectedRatio() const {
    return _cbProportionPresets->currentData().toString().toStdString();
}

void TCropPanel::SetProportionPreset(const std::string& preset, bool useDefault) {
    TVyxBGRAImageManipulation& view = form_.ImageView();
    std::string ratio;
    if (IsWholeNumber(preset)) {
        const int index = std::atoi(preset.c_str());
        if (index >= 0 && index < _cbProportionPresets->count())
            ratio = _cbProportionPresets->itemData(index).toString().toStdString();
    } else {
        const int index = _cbProportionPresets->findData(QString::fromStdString(preset));
        if (index >= 0)
            _cbProportionPresets->setCurrentIndex(index);
        ratio = preset;
    }
    view.SetKeepAspectRatio(!ratio.empty());
    if (useDefault && ratio.empty())
        ratio = TVyxBGRAImageManipulation::GetDefaultAspectRatio();
    if (!ratio.empty())
        view.SetAspectRatio(ratio);
}

void TCropPanel::_cbProportionPresetsSelect() {
    SetProportionPreset(std::to_string(_cbProportionPresets->currentIndex()), false);
    CenterCropArea(true, true);
    const TRect area = form_.ImageView().GetCropAreaInOriginalScale();
    SetMaxCropSpinEditsValues();
    ShowCropSize(area.Width(), area.Height());
}

void TCropPanel::CenterCropArea(bool horizontally, bool vertically) {
    form_.ImageView().CenterCropArea(horizontally, vertically);
}

void TCropPanel::bcbCropOrientationClick() {
    TVyxBGRAImageManipulation& view = form_.ImageView();
    const TPoint ratio = view.ParseAspectRatio(SelectedRatio());
    if (ratio.x == 1) {
        _cbProportionPresets->setCurrentIndex(0);
        view.TransposeCropArea();
    } else {
        SetProportionPreset(FORMAT("%d:%d", ratio.y, ratio.x), false);
    }
    _cbProportionPresetsSelect();
}

void TCropPanel::SetMaxCropSpinEditsValues() {
    TVyxBGRAImageManipulation& view = form_.ImageView();
    const TCropFieldLimits limits =
        CropFieldLimits(view.KeepAspectRatio(), view.ParseAspectRatio(view.AspectRatio()),
                        view.Bitmap.Width(), view.Bitmap.Height());
    edtCropWidth->SetMaxValue(limits.MaxWidth);
    edtCropHeight->SetMaxValue(limits.MaxHeight);
    if (view.KeepAspectRatio()) {
        edtCropWidth->SetMinValue(limits.MinWidth);
        edtCropHeight->SetMinValue(limits.MinHeight);
    }
}

void TCropPanel::CropSizeChangeByUser(int side) {
    TCDSpinEdit* edit = side == 0 ? edtCropWidth : edtCropHeight;
    const std::string text = TrimText(edit->Text().toStdString());
    if (!IsWholeNumber(text) || std::atoi(text.c_str()) == 0)
        return;
    form_.ImageView().SetCropSize(TrimText(edtCropWidth->Text().toStdString()),
                                  TrimText(edtCropHeight->Text().toStdString()), side);
}

void TCropPanel::CropSizeExit(int side) {
    TCDSpinEdit* edit = side == 0 ? edtCropWidth : edtCropHeight;
    const std::string text = TrimText(edit->Text().toStdString());
    if (!IsWholeNumber(text) || std::atoi(text.c_str()) == 0)
        form_.ImageView().ResetCropArea(false);
}

void TCropPanel::VyxImageManipulationCropAreaChanges(const TRect& area, TCropAreaChangeType changeType) {
    if (!pnlCropToolbar->isVisible() || changeType == cactNoSpecify)
        return;
    ShowCropSize(std::abs(area.Right - area.Left), std::abs(area.Bottom - area.Top));
}

void TCropPanel::VyxImageManipulationResizeCrop(TPoint size) {
    ShowCropSize(size.x, size.y);
}

void TCropPanel::ShowCropSize(int width, int height) {
    edtCropWidth->SetValue(width);
    edtCropHeight->SetValue(height);
}

void TCropPanel::ApplyCrop() {
    if (!form_.PictureLoaded())
        return;
    TVyxBGRAImageManipulation& view = form_.ImageView();
    TRect rect = view.GetCropAreaInOriginalImage();
    struct TFinally {
        TCropPanel& panel;
        TRect& rect;
        ~TFinally() {
            TForm1& form = panel.form_;
            TVyxBGRAImageManipulation& shown = form.ImageView();
            form.RefreshImageInfo();
            form.FImageResizeToolBarForm->edtWidth->SetMaxValue(shown.FullPicture.Width());
            form.FImageResizeToolBarForm->edtHeight->SetMaxValue(shown.FullPicture.Height());
            panel.SetMaxCropSpinEditsValues();
            panel.ShowCropSize(std::abs(rect.Right - rect.Left), std::abs(rect.Bottom - rect.Top));
        }
    };
    form_.RunWithWait([&] {
        TFinally finally{*this, rect};
        rect.Bottom = rect.Top + std::atoi(TrimText(edtCropHeight->Text().toStdString()).c_str());
        rect.Right = rect.Left + std::atoi(TrimText(edtCropWidth->Text().toStdString()).c_str());
        rect = ClipRectToImage(rect, view.FullPicture.Width(), view.FullPicture.Height());
        const bool keepSize = !rbtnCut->GetChecked();
        form_.History().AddCrop(rect, keepSize, false, -1);
        TBGRABitmap copy = view.FullPicture;
        Log(&form_, FORMAT("ApplyCrop: KeepAspectRatio: %s, AspectRatio: %s, Width: %s, Height: %s",
                           view.KeepAspectRatio() ? "True" : "False", view.AspectRatio(),
                           edtCropWidth->Text().toStdString(), edtCropHeight->Text().toStdString()));
        CropImage(copy, rect, keepSize);
        TTotalGhost& ghost = view.Ghost();
        if (!ghost.Disabled && ghost.Overlay)
            CropImage(*ghost.Overlay, rect, keepSize);
        view.ClearOriginalBitmap();
        view.SetBitmap(&copy);
        form_.SyncHistoryPicture();
        view.GetCameraImageDimension().SetDimension(copy.Width(), copy.Height());
        view.SelectWholeImage(false);
    });
}

void TCropPanel::OpenTool() {
    form_.ViewInput->ResetViewDrag();
    form_.CropToolOpen = true;
    if (form_.PictureLoaded()) {
        TVyxBGRAImageManipulation& view = form_.ImageView();
        view.ResetCropArea(false);
        view.SetCropSelection(true);
        view.RenderAndRepaint();
        const TRect area = view.GetCropAreaInOriginalImage();
        ShowCropSize(area.Width(), area.Height());
    }
}
