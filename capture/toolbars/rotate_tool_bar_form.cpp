#include "toolbars/rotate_tool_bar_form.h"

#include "core/logger.h"
#include "imageview/image_view.h"
#include "imageview/undo_redo.h"
#include "imaging/picture_geometry.h"
#include "look/components.h"
#include "toolbars/tool_bar_controls.h"

#include <QApplication>
#include <QBoxLayout>
#include <QColorDialog>

#include <cmath>

namespace {

bool ChooseColorWithDialog(TBGRAPixel& color) {
    const QColor chosen = QColorDialog::getColor(QColor(color.red, color.green, color.blue), nullptr,
                                                 "Choose a background color");
    if (!chosen.isValid())
        return false;
    color = BGRA(std::uint8_t(chosen.red()), std::uint8_t(chosen.green()), std::uint8_t(chosen.blue()));
    return true;
}

} // namespace

TRotateToolBarForm::TRotateToolBarForm(QWidget* owner, TVyxBGRAImageManipulation* imageManipulation)
    : TBaseToolBarForm(owner, imageManipulation), ChooseColor(ChooseColorWithDialog) {
    pnlRotateToolbar = MakePanel(pnlContainer, "pnlRotateToolbar");
    SetComponentTag(pnlRotateToolbar, 550);
    lblRotate = MakeTitle(pnlRotateToolbar, "lblRotate", "ROTATE");
    lblRotateInfo = MakeLabel(pnlRotateToolbar, "lblRotateInfo",
                              "Use the knob, the field or the mouse on the picture to set the angle");
    tbRotate = new TBGRAKnob(pnlRotateToolbar);
    tbRotate->setObjectName("tbRotate");
    tbRotate->MinValue = 0;
    tbRotate->MaxValue = 360;
    tbRotate->setFixedSize(120, 120);
    AddToParentLayout(tbRotate);
    TPanel* angleRow = MakePanel(pnlRotateToolbar, "pnlRotateAngle", false, 2, 0);
    edtRotateDown = MakeButton(angleRow, "edtRotateDown", "-");
    spnRotate = MakeSpinEdit(angleRow, "spnRotate", 0, 360, 0);
    spnRotate->SetNumericOnly(false);
    spnRotate->SetDecimalPlaces(2);
    spnRotate->SetIncrement(0.1);
    edtRotateUp = MakeButton(angleRow, "edtRotateUp", "+");
    lblRotateTypeInfo = MakeLabel(pnlRotateToolbar, "lblRotateTypeInfo", "Choose how to replace background");
    rbtnRotateTransparent = MakeRadioButton(pnlRotateToolbar, "rbtnRotateTransparent", "Transparent", 1);
    rbtnRotateColor = MakeRadioButton(pnlRotateToolbar, "rbtnRotateColor", "Color", 1);
    rbtnRotateTransparent->SetChecked(true);
    pnlRotateColor = MakePanel(pnlRotateToolbar, "pnlRotateColor");
    pnlRotateColor->setFixedHeight(24);
    SetControlColor(pnlRotateColor, RGBToColor(color_.red, color_.green, color_.blue));
    cboRotateColorPicker = MakeCheckBox(pnlRotateToolbar, "cboRotateColorPicker", "Color Picker");
    bcbRotateReset = MakeButton(pnlRotateToolbar, "bcbRotateReset", "Reset");
    bcbRotateApply = MakeButton(pnlRotateToolbar, "bcbRotateApply", "Apply");
    static_cast<QBoxLayout*>(pnlRotateToolbar->layout())->addStretch();
    pnlContainer->layout()->addWidget(pnlRotateToolbar);
    rbtnRotateTransparentChange();

    tbRotate->OnValueChanged = [this](TBGRAKnob*, double value) { tbRotateValueChanged(value); };
    spnRotate->OnChangeByUser = [this](TCDControl*) { edtRotateChange(); };
    edtRotateDown->OnClick = [this](TBCButton*) { edtRotateDownClick(); };
    edtRotateUp->OnClick = [this](TBCButton*) { edtRotateUpClick(); };
    bcbRotateReset->OnClick = [this](TBCButton*) { ResetTool(); };
    bcbRotateApply->OnClick = [this](TBCButton*) { bcbRotateApplyClick(); };
    rbtnRotateTransparent->OnChange = [this](TCDButtonControl*) { rbtnRotateTransparentChange(); };
    rbtnRotateColor->OnChange = [this](TCDButtonControl*) { rbtnRotateTransparentChange(); };
    cboRotateColorPicker->OnChange = [this](TCDButtonControl*) { cboRotateColorPickerChange(); };
    OnWidgetClick(pnlRotateColor, [this] { pnlRotateColorClick(); });
}

void TRotateToolBarForm::SetAngle(double angle) {
    if (angle == angle_)
        return;
    if (angle < 0)
        angle += 360;
    angle_ = angle;
    showingAngle_ = true;
    spnRotate->SetValue(angle_);
    tbRotate->SetValue(angle_);
    showingAngle_ = false;
    SavePresetFields();
    QApplication::processEvents();
    if (ImageManipulation())
        ImageManipulation()->SetRotation(angle_);
    if (Kind() == ToolBarKindLive && History())
        History()->AddRotate(float(angle_), 0, 0, 0, 0, false, -1);
}

void TRotateToolBarForm::PickColorAt(int x, int y) {
    TVyxBGRAImageManipulation* view = ImageManipulation();
    if (!view)
        return;
    const TPoint p = view->ViewToBitmapPoint(TPoint{x, y});
    if (p.x < 0 || p.y < 0 || p.x >= view->Bitmap.Width() || p.y >= view->Bitmap.Height())
        return;
    const TBGRAPixel pixel = view->Bitmap.GetPixel(p.x, p.y);
    color_ = BGRA(pixel.red, pixel.green, pixel.blue);
    SetControlColor(pnlRotateColor, RGBToColor(color_.red, color_.green, color_.blue));
}

TBGRAPixel TRotateToolBarForm::BackgroundColor() const {
    return rbtnRotateTransparent->GetChecked() ? BGRAPixelTransparent : color_;
}

void TRotateToolBarForm::SetupForKind() {
    bcbRotateApply->setVisible(Kind() == ToolBarKindApply);
}

void TRotateToolBarForm::LoadPresetField(const std::string& fieldName) {
    if (fieldName == "Rotate" && PresetsSource())
        SetAngle(std::atof(PresetsSource()->FieldText("Rotate").c_str()) / 10000);
}

void TRotateToolBarForm::AddPresetFieldDefs() {
    if (!PresetsSource()->HasField("Rotate"))
        PresetsSource()->AddField("Rotate", TPresetFieldType::Currency, 0);
}

void TRotateToolBarForm::SavePresetFields() {
    if (PresetsSource())
        PresetsSource()->SetFieldText("Rotate", std::to_string(std::int64_t(std::nearbyint(angle_ * 10000))));
}

void TRotateToolBarForm::ResetTool() {
    SetAngle(0);
    if (Kind() == ToolBarKindLive && History())
        History()->DeleteCommand(udaRotate, std::string());
}

void TRotateToolBarForm::AttachImageEvents() {
    if (ImageManipulation())
        ImageManipulation()->OnRotateChanges = [this](TVyxBGRAImageManipulation& view, double) {
            SetAngle(view.RotationAngle());
        };
}

void TRotateToolBarForm::edtRotateChange() {
    double value = std::nearbyint(spnRotate->Value() * 100) / 100;
    while (value >= 360)
        value -= 360;
    while (value < 0)
        value += 360;
    SetAngle(value);
}

void TRotateToolBarForm::tbRotateValueChanged(double value) {
    if (!showingAngle_)
        SetAngle(std::trunc(value));
}

void TRotateToolBarForm::pnlRotateColorClick() {
    TBGRAPixel color = color_;
    if (ChooseColor && ChooseColor(color)) {
        color_ = color;
        SetControlColor(pnlRotateColor, RGBToColor(color_.red, color_.green, color_.blue));
    }
}

void TRotateToolBarForm::rbtnRotateTransparentChange() {
    const bool colour = !rbtnRotateTransparent->GetChecked();
    pnlRotateColor->setVisible(colour);
    cboRotateColorPicker->setVisible(colour);
    cboRotateColorPickerChange();
}

void TRotateToolBarForm::cboRotateColorPickerChange() {
    if (ImageManipulation())
        ImageManipulation()->ColorPicker =
            cboRotateColorPicker->GetChecked() && rbtnRotateColor->GetChecked();
}

void TRotateToolBarForm::bcbRotateApplyClick() {
    TVyxBGRAImageManipulation* view = ImageManipulation();
    if (Kind() != ToolBarKindApply || !view || view->Empty() || angle_ == 0)
        return;
    const auto step = [this, view] {
        const TBGRAPixel background = BackgroundColor();
        if (History())
            History()->AddRotate(float(angle_), background.red, background.green, background.blue,
                                 background.alpha, false, -1);
        Log(this, "ApplyRotate - angle: " + std::to_string(std::int64_t(std::nearbyint(angle_ * 10000))));
        TBGRABitmap rotated = RotateImage(view->FullPicture, angle_, false);
        if (background.alpha != 0) {
            TBGRABitmap filled(rotated.Width(), rotated.Height(), background);
            filled.PutImage(0, 0, rotated, TDrawMode::dmDrawWithTransparency);
            rotated = std::move(filled);
        }
        view->ClearOriginalBitmap();
        view->SetBitmap(&rotated);
        view->ResetZoom();
        if (OnRotateApplied)
            OnRotateApplied(this);
        ResetTool();
    };
    if (RunWithWaitWindow)
        RunWithWaitWindow(step);
    else
        step();
}
