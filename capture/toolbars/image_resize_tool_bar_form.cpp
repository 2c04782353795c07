#include "toolbars/image_resize_tool_bar_form.h"

#include "core/format.h"
#include "core/logger.h"
#include "core/resource_strings.h"
#include "core/text_helpers.h"
#include "imageview/image_view.h"
#include "imageview/undo_redo.h"
#include "look/theme_manager.h"
#include "toolbars/tool_bar_controls.h"

#include <QBoxLayout>

#include <cmath>

namespace {

constexpr TResourceString rsResizingDone{"imageresizetoolbarform.rsresizingdone",
    "Image resizing is done"};
constexpr TResourceString rsResizeSettingsTaken{"imageresizetoolbarform.rsresizesettingstaken",
    "Your resize settings will be taken into consideration when taking a picture"};

std::int32_t Rnd(double value) {
    return std::int32_t(std::nearbyint(value));
}

} // namespace

TResizeSize ResizeSizeEdited(double width, double height, bool widthEdited, bool keepRatio, double ratio,
                             TResizeUnit unit, TPoint dpi) {
    double w = width, h = height;
    if (widthEdited) {
        w = width > 1 ? width : 1;
        h = keepRatio && ratio != 0 ? w / ratio : height;
    } else {
        h = height > 1 ? height : 1;
        w = keepRatio ? h * ratio : width;
    }
    TResizeSize size;
    size.Width = w;
    size.Height = h;
    switch (unit) {
    case ruPixels:
        size.WidthPx = Rnd(w);
        size.HeightPx = Rnd(h);
        size.Width = size.WidthPx;
        size.Height = size.HeightPx;
        break;
    case ruMillimetres:
        size.WidthPx = Rnd(dpi.x * w / 25.4);
        size.HeightPx = Rnd(dpi.y * h / 25.4);
        break;
    case ruInches:
        size.WidthPx = Rnd(dpi.x * w);
        size.HeightPx = Rnd(dpi.y * h);
        break;
    }
    return size;
}

double PixelsToUnit(std::int32_t pixels, TResizeUnit unit, int dpi) {
    if (dpi <= 0)
        dpi = 72;
    switch (unit) {
    case ruMillimetres:
        return pixels * 25.4 / dpi;
    case ruInches:
        return double(pixels) / dpi;
    default:
        return pixels;
    }
}

TImageResizeToolBarForm::TImageResizeToolBarForm(QWidget* owner, TVyxBGRAImageManipulation* imageManipulation)
    : TBaseToolBarForm(owner, imageManipulation) {
    pnlImageResizeToolbar = MakePanel(pnlContainer, "pnlImageResizeToolbar");
    SetComponentTag(pnlImageResizeToolbar, 512);
    lblResizeTitle = MakeTitle(pnlImageResizeToolbar, "lblResizeTitle", "RESIZE");
    MakeLabel(pnlImageResizeToolbar, "lblResizeInfo", "Set the new size of the picture");
    cbSizeKind = new QComboBox(pnlImageResizeToolbar);
    cbSizeKind->setObjectName("cbSizeKind");
    cbSizeKind->addItems({"px", "mm", "inch"});
    AddToParentLayout(cbSizeKind);
    MakeLabel(pnlImageResizeToolbar, "lblWidth", "Width");
    edtWidth = MakeSpinEdit(pnlImageResizeToolbar, "edtWidth", 0, 10000, 0);
    MakeLabel(pnlImageResizeToolbar, "lblHeight", "Height");
    edtHeight = MakeSpinEdit(pnlImageResizeToolbar, "edtHeight", 0, 10000, 0);
    bcKeepSizeAspectRatio = MakeButton(pnlImageResizeToolbar, "bcKeepSizeAspectRatio", "Keep aspect ratio");
    MakeLabel(pnlImageResizeToolbar, "lblResolutionX", "Resolution");
    _cbResolutionX = new QComboBox(pnlImageResizeToolbar);
    _cbResolutionX->setObjectName("_cbResolutionX");
    AddToParentLayout(_cbResolutionX);
    _pnlHiddenAtTheMoment = MakePanel(pnlImageResizeToolbar, "_pnlHiddenAtTheMoment");
    MakeLabel(_pnlHiddenAtTheMoment, "lblResolutionY", "Resolution Y");
    _cbResolutionY = new QComboBox(_pnlHiddenAtTheMoment);
    _cbResolutionY->setObjectName("_cbResolutionY");
    AddToParentLayout(_cbResolutionY);
    bcKeepResAspectRatio = MakeButton(_pnlHiddenAtTheMoment, "bcKeepResAspectRatio", "Keep resolution ratio");
    _pnlHiddenAtTheMoment->hide();
    for (QComboBox* list : {_cbResolutionX, _cbResolutionY})
        list->addItems({"72 dpi", "150 dpi", "300 dpi", "600 dpi"});
    cbApplyResize = MakeCheckBox(pnlImageResizeToolbar, "cbApplyResize", "Apply");
    bcbResize = MakeButton(pnlImageResizeToolbar, "bcbResize", "Apply", "Change the picture size");
    bcbReset = MakeButton(pnlImageResizeToolbar, "bcbReset", "Reset");
    static_cast<QBoxLayout*>(pnlImageResizeToolbar->layout())->addStretch();
    pnlContainer->layout()->addWidget(pnlImageResizeToolbar);
    SelectResolution(72);
    UpdateRatioButtons();

    edtWidth->OnChangeByUser = [this](TCDControl*) { SizeEdited(true); };
    edtHeight->OnChangeByUser = [this](TCDControl*) { SizeEdited(false); };
    edtWidth->OnKeyPress = [this](TCDControl*, QChar& key) {
        if (key == '\r')
            SizeEdited(true);
    };
    edtHeight->OnKeyPress = [this](TCDControl*, QChar& key) {
        if (key == '\r')
            SizeEdited(false);
    };
    edtWidth->OnKeyDown = [this](TCDControl*, int& key, Qt::KeyboardModifiers) {
        SwallowDigitAtMaximum(edtWidth, key);
    };
    edtHeight->OnKeyDown = [this](TCDControl*, int& key, Qt::KeyboardModifiers) {
        SwallowDigitAtMaximum(edtHeight, key);
    };
    edtWidth->OnExit = [this](TCDControl*) { edtWidthExit(); };
    edtHeight->OnExit = [this](TCDControl*) { edtWidthExit(); };
    bcKeepSizeAspectRatio->OnClick = [this](TBCButton*) { bcKeepSizeAspectRatioClick(); };
    bcKeepResAspectRatio->OnClick = [this](TBCButton*) { bcKeepResAspectRatioClick(); };
    connect(_cbResolutionX, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { cbResolutionChange(_cbResolutionX); });
    connect(_cbResolutionY, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { cbResolutionChange(_cbResolutionY); });
    connect(cbSizeKind, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { cbSizeKindChange(); });
    bcbResize->OnClick = [this](TBCButton*) { bcbResizeClick(); };
    bcbReset->OnClick = [this](TBCButton*) { bcbResetClick(); };
    cbApplyResize->OnChange = [this](TCDButtonControl*) { cbApplyResizeChange(); };
}

void TImageResizeToolBarForm::SetupForKind() {
    bcbResize->setVisible(Kind() == ToolBarKindApply);
    cbApplyResize->setVisible(Kind() == ToolBarKindLive);
    LoadImageSize(false);
}

void TImageResizeToolBarForm::LoadImageSize(bool fromCamera) {
    TVyxBGRAImageManipulation* view = ImageManipulation();
    if (!view)
        return;
    TCameraImageDimension& camera = view->GetCameraImageDimension();
    if ((view->LiveViewMode || fromCamera) && camera.IsSet()) {
        WidthPx = camera.Width;
        HeightPx = camera.Height;
    } else {
        WidthPx = view->FullPicture.Width();
        HeightPx = view->FullPicture.Height();
    }
    SizeAspectRatio = WidthPx == 0 || HeightPx == 0 ? 1.0f : float(WidthPx) / float(HeightPx);
    ShowSizes();
}

void TImageResizeToolBarForm::ShowSizes() {
    updating_ = true;
    const TPoint dpi = GetResolution();
    const bool decimals = Unit() != ruPixels;
    for (TCDSpinEdit* edit : {edtWidth, edtHeight})
        edit->SetDecimalPlaces(decimals ? 2 : 0);
    edtWidth->SetValue(PixelsToUnit(WidthPx, Unit(), dpi.x));
    edtHeight->SetValue(PixelsToUnit(HeightPx, Unit(), dpi.y));
    updating_ = false;
}

void TImageResizeToolBarForm::SetWidthValue(double value, double maximum) {
    edtWidth->SetMaxValue(maximum);
    edtWidth->SetValue(value);
}

void TImageResizeToolBarForm::SetHeightValue(double value, double maximum) {
    edtHeight->SetMaxValue(maximum);
    edtHeight->SetValue(value);
}

TPoint TImageResizeToolBarForm::GetResolution() const {
    const auto dpi = [](const QComboBox* list) { return list->currentText().remove(" dpi").toInt(); };
    return TPoint{dpi(_cbResolutionX), dpi(_cbResolutionY)};
}

void TImageResizeToolBarForm::SelectResolution(int dpi) {
    const int index = _cbResolutionX->findText(QString("%1 dpi").arg(dpi));
    _cbResolutionX->setCurrentIndex(index < 0 ? 0 : index);
    if (KeepResAspectRatio)
        _cbResolutionY->setCurrentIndex(_cbResolutionX->currentIndex());
}

void TImageResizeToolBarForm::SizeEdited(bool widthEdited) {
    if (updating_)
        return;
    const TResizeSize size = ResizeSizeEdited(edtWidth->Value(), edtHeight->Value(), widthEdited,
                                              KeepSizeAspectRatio, SizeAspectRatio, Unit(), GetResolution());
    WidthPx = size.WidthPx;
    HeightPx = size.HeightPx;
    updating_ = true;
    edtWidth->SetValue(size.Width);
    edtHeight->SetValue(size.Height);
    updating_ = false;
}

void TImageResizeToolBarForm::edtWidthExit() {
    for (TCDSpinEdit* edit : {edtWidth, edtHeight}) {
        if (edit->Text().trimmed().toDouble() <= 0) {
            SetWidthValue(edtWidth->MaxValue(), edtWidth->MaxValue());
            SetHeightValue(edtHeight->MaxValue(), edtHeight->MaxValue());
            return;
        }
    }
}

void TImageResizeToolBarForm::UpdateRatioButtons() {
    const auto show = [](TBCButton* button, bool on) {
        QPixmap glyph;
        if (LoadThemeImage(glyph, on ? "KeepAspectRatio" : "KeepAspectRatioN"))
            button->Glyph = glyph;
        button->SetDown(on);
    };
    show(bcKeepSizeAspectRatio, KeepSizeAspectRatio);
    show(bcKeepResAspectRatio, KeepResAspectRatio);
}

void TImageResizeToolBarForm::bcKeepSizeAspectRatioClick() {
    KeepSizeAspectRatio = !KeepSizeAspectRatio;
    UpdateRatioButtons();
}

void TImageResizeToolBarForm::bcKeepResAspectRatioClick() {
    KeepResAspectRatio = !KeepResAspectRatio;
    UpdateRatioButtons();
}

void TImageResizeToolBarForm::cbResolutionChange(QComboBox* sender) {
    if (KeepResAspectRatio) {
        QComboBox* other = sender == _cbResolutionX ? _cbResolutionY : _cbResolutionX;
        const QSignalBlocker block(other);
        other->setCurrentIndex(sender->currentIndex());
    }
    ShowSizes();
}

void TImageResizeToolBarForm::cbSizeKindChange() {
    ShowSizes();
}

void TImageResizeToolBarForm::bcbResizeClick() {
    TVyxBGRAImageManipulation* view = ImageManipulation();
    if (!view || view->Empty())
        return;
    const TPoint dpi = GetResolution();
    Log(this,
        FORMAT("Resize - WidthInPx: %d, HeightInPx: %d, Width: %s, Height: %s, Type: %s, ResX: %s, ResY: %s",
               WidthPx, HeightPx, edtWidth->Text().toStdString(), edtHeight->Text().toStdString(),
               cbSizeKind->currentText().toStdString(), _cbResolutionX->currentText().toStdString(),
               _cbResolutionY->currentText().toStdString()));
    view->ImageInfo().SetResolution(dpi);
    if (OnImageResize)
        OnImageResize(this, WidthPx, HeightPx);
    if (ShowMessage)
        ShowMessage(rsResizingDone.Text());
}

void TImageResizeToolBarForm::bcbResetClick() {
    TVyxBGRAImageManipulation* view = ImageManipulation();
    if (!view || view->Empty())
        return;
    if (view->LiveViewMode) {
        const QSignalBlocker block(cbApplyResize);
        cbApplyResize->SetChecked(false);
    }
    {
        const QSignalBlocker blockKind(cbSizeKind);
        cbSizeKind->setCurrentIndex(0);
        _cbResolutionX->setCurrentIndex(0);
        _cbResolutionY->setCurrentIndex(0);
    }
    LoadImageSize(view->LiveViewMode);
    if (view->LiveViewMode && History())
        History()->DeleteCommand(udaResize, std::string());
}

void TImageResizeToolBarForm::cbApplyResizeChange() {
    TVyxBGRAImageManipulation* view = ImageManipulation();
    if (!view || view->Empty()) {
        if (cbApplyResize->GetChecked())
            cbApplyResize->SetChecked(false);
        return;
    }
    const bool checked = cbApplyResize->GetChecked();
    if (checked && History()) {
        const TVyxImageInfo& info = view->ImageInfo();
        History()->AddResize(TRect{0, 0, WidthPx, HeightPx}, TPoint{info.PreviousX, info.PreviousY},
                             GetResolution(), false, -1);
        if (ShowMessage)
            ShowMessage(rsResizeSettingsTaken.Text());
    } else if (!checked && History()) {
        History()->DeleteCommand(udaResize, std::string());
    }
    for (QWidget* control : std::initializer_list<QWidget*>{edtWidth, edtHeight, cbSizeKind, _cbResolutionX})
        control->setEnabled(!checked);
    SavePresetFields();
}

std::string TImageResizeToolBarForm::GetResizePresetValue() const {
    if (!cbApplyResize->GetChecked())
        return std::string();
    return FORMAT("%s|%s|%s|%s", edtWidth->Text().toStdString(), edtHeight->Text().toStdString(),
                  cbSizeKind->currentText().toStdString(), _cbResolutionX->currentText().toStdString());
}

void TImageResizeToolBarForm::SetResizePresetValue(const std::string& value) {
    if (value.empty())
        return;
    const std::vector<std::string> parts = SplitText('|', value);
    if (parts.size() != 4)
        return;
    cbApplyResize->SetChecked(false);
    edtWidth->SetTextValue(QString::fromStdString(parts[0]));
    SizeEdited(true);
    edtHeight->SetTextValue(QString::fromStdString(parts[1]));
    SizeEdited(false);
    cbSizeKind->setCurrentText(QString::fromStdString(parts[2]));
    _cbResolutionX->setCurrentText(QString::fromStdString(parts[3]));
    cbApplyResize->SetChecked(true);
}

void TImageResizeToolBarForm::LoadPresetField(const std::string& fieldName) {
    if (fieldName == "Resize" && PresetsSource()) {
        const std::string value = PresetsSource()->FieldText("Resize");
        if (value != GetResizePresetValue())
            SetResizePresetValue(value);
    }
}

void TImageResizeToolBarForm::AddPresetFieldDefs() {
    if (!PresetsSource()->HasField("Resize"))
        PresetsSource()->AddField("Resize", TPresetFieldType::String, 100);
}

void TImageResizeToolBarForm::SavePresetFields() {
    TVyxBGRAImageManipulation* view = ImageManipulation();
    if (PresetsSource() && view && view->GetCameraImageDimension().IsSet())
        PresetsSource()->SetFieldText("Resize", GetResizePresetValue());
}
