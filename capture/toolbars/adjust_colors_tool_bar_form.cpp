#include "toolbars/adjust_colors_tool_bar_form.h"

#include "imageview/undo_redo.h"
#include "look/components.h"
#include "toolbars/tool_bar_controls.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <string>

namespace {

struct TSliderRange {
    int Minimum;
    int Maximum;
    int Neutral;
};
constexpr TSliderRange ContrastRange{-20, 100, 0};
constexpr TSliderRange SharpenRange{-20, 100, 0};
constexpr TSliderRange SaturationRange{-100, 100, 0};
constexpr TSliderRange BrightnessRange{0, 65535, 65535 / 2};
constexpr TSliderRange GammaRange{0, 255, 127};

const char* const PresetFields[] = {"ColorContrast", "ColorSharpness",  "ColorBrightness", "ColorSaturation",
                                    "ColorGammaRed", "ColorGammaGreen", "ColorGammaBlue",  "ColorExposure"};

// The centred value of a gamma slider: value - maximum div 2.
std::int16_t Centred(int value, int maximum) {
    return std::int16_t(value - maximum / 2);
}

// Lays a row of slider columns out in as many columns as their captions leave room for, the others on
// further rows, so that in a narrow tool area no caption runs into its neighbour.
class TSliderColumnsReflow : public QObject {
public:
    explicit TSliderColumnsReflow(QWidget* row) : QObject(row), row_(row) {
        QLayout* old = row->layout();
        for (int i = 0; i < old->count(); ++i) {
            if (QWidget* column = old->itemAt(i)->widget())
                columns_.push_back(column);
        }
        delete old;
        grid_ = new QGridLayout(row);
        grid_->setContentsMargins(0, 0, 0, 0);
        grid_->setSpacing(2);
        row->installEventFilter(this);
        Place();
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
            Place();
        return false;
    }

private:
    void Place() {
        std::vector<QWidget*> shown;
        int widest = 0;
        for (QWidget* column : columns_) {
            if (column->isHidden())
                continue;
            shown.push_back(column);
            for (const QLabel* caption : column->findChildren<QLabel*>())
                widest = std::max(widest, caption->fontMetrics().horizontalAdvance(caption->text()) + 1);
        }
        const int count = static_cast<int>(shown.size());
        const int room = std::max(row_->width(), 1);
        const int spacing = grid_->horizontalSpacing();
        const int perRow = std::clamp((room + spacing) / std::max(widest + spacing, 1), 1, std::max(count, 1));
        if (perRow == perRow_ && count == placed_)
            return;
        perRow_ = perRow;
        placed_ = count;
        for (QWidget* column : columns_)
            grid_->removeWidget(column);
        for (int i = 0; i < count; ++i)
            grid_->addWidget(shown[i], i / perRow, i % perRow);
    }

    QWidget* row_;
    QGridLayout* grid_ = nullptr;
    std::vector<QWidget*> columns_;
    int perRow_ = 0;
    int placed_ = -1;
};

} // namespace

TAdjustColorsToolBarForm::TAdjustColorsToolBarForm(QWidget* owner,
                                                   TVyxBGRAImageManipulation* imageManipulation)
    : TBaseToolBarForm(owner, imageManipulation), OnTimer([this] { ImageManipulationOnTimer(); }) {
    pnlAdjustToolbar = MakePanel(pnlContainer, "pnlAdjustToolbar");
    lblAdjustColors = MakeTitle(pnlAdjustToolbar, "lblAdjustColors", "ADJUST COLORS");
    lblAdjustColorsInfo = MakeLabel(pnlAdjustToolbar, "lblAdjustColorsInfo",
                                    "Use the track bars below to adjust the color levels of the image");
    TPanel* switches = MakePanel(pnlAdjustToolbar, "pnlAdjustSwitches", false, 2, 0);
    btnColors = MakeButton(switches, "btnColors", "Colors");
    btnLight = MakeButton(switches, "btnLight", "Light");
    switches->hide();

    const auto slider = [](TPanel* row, const char* name, const char* hint) {
        TPanel* column = MakePanel(row, (std::string(name) + "Column").c_str(), true, 2, 0);
        TCDTrackBar* bar = MakeTrackBar(column, name, 0, 10, 0, true);
        bar->setToolTip(hint);
        bar->setMinimumHeight(140);
        MakeLabel(column, (std::string("lbl") + name).c_str(), hint)->setAlignment(Qt::AlignHCenter);
        return bar;
    };
    pnlAdjustLightToolbar = MakePanel(pnlAdjustToolbar, "pnlAdjustLightToolbar", false, 2, 0);
    tbContrast = slider(pnlAdjustLightToolbar, "tbContrast", "Contrast");
    tbSharpen = slider(pnlAdjustLightToolbar, "tbSharpen", "Sharpen");
    tbBrightness = slider(pnlAdjustLightToolbar, "tbBrightness", "Brightness");
    tbBrightness->parentWidget()->hide();
    tbBrightness->setEnabled(false);
    tbExposure = slider(pnlAdjustLightToolbar, "tbExposure", "Exposure");
    tbSaturation = slider(pnlAdjustLightToolbar, "tbSaturation", "Saturation");
    pnlAdjustColorsToolbar = MakePanel(pnlAdjustToolbar, "pnlAdjustColorsToolbar", false, 2, 0);
    tbGammaRed = slider(pnlAdjustColorsToolbar, "tbGammaRed", "Red");
    tbGammaGreen = slider(pnlAdjustColorsToolbar, "tbGammaGreen", "Green");
    tbGammaBlue = slider(pnlAdjustColorsToolbar, "tbGammaBlue", "Blue");
    pnlAdjustColorsToolbar->hide();
    for (TPanel* row : {pnlAdjustLightToolbar, pnlAdjustColorsToolbar})
        new TSliderColumnsReflow(row);
    TPanel* buttons = MakePanel(pnlAdjustToolbar, "pnlAdjustButtons", false, 2, 0);
    bcbAdjustColorsReset = MakeButton(buttons, "bcbAdjustColorsReset", "Reset");
    bcbAdjustColorsApply = MakeButton(buttons, "bcbAdjustColorsApply", "Apply");
    static_cast<QBoxLayout*>(pnlAdjustToolbar->layout())->addStretch();
    pnlContainer->layout()->addWidget(pnlAdjustToolbar);

    tmrAdjustColors.setInterval(1000);
    connect(&tmrAdjustColors, &QTimer::timeout, this, [this] {
        if (OnTimer)
            OnTimer();
    });
    for (TCDTrackBar* bar : {tbContrast, tbSharpen, tbBrightness, tbExposure, tbSaturation, tbGammaRed,
                             tbGammaGreen, tbGammaBlue})
        bar->OnChange = [this](TCDControl* sender) { ColorsCorrectionsChange(sender); };
    bcbAdjustColorsReset->OnClick = [this](TBCButton*) { Reset(false); };
    btnColors->OnClick = [this](TBCButton* sender) { btnColorsLightClick(sender); };
    btnLight->OnClick = [this](TBCButton* sender) { btnColorsLightClick(sender); };
    Reset(true);
}

void TAdjustColorsToolBarForm::SetValue(int& field, TCDTrackBar* slider, int value) {
    if (value == field && slider->Position() == value)
        return;
    field = value;
    slider->SetPosition(value);
    SavePresetFields();
}

void TAdjustColorsToolBarForm::SetContrast(int value) {
    SetValue(contrast_, tbContrast, value);
}
void TAdjustColorsToolBarForm::SetSharpness(int value) {
    SetValue(sharpness_, tbSharpen, value);
}
void TAdjustColorsToolBarForm::SetSaturation(int value) {
    SetValue(saturation_, tbSaturation, value);
}
void TAdjustColorsToolBarForm::SetBrightness(int value) {
    SetValue(brightness_, tbBrightness, value);
}
void TAdjustColorsToolBarForm::SetGammaRed(int value) {
    SetValue(gammaRed_, tbGammaRed, value);
}
void TAdjustColorsToolBarForm::SetGammaGreen(int value) {
    SetValue(gammaGreen_, tbGammaGreen, value);
}
void TAdjustColorsToolBarForm::SetGammaBlue(int value) {
    SetValue(gammaBlue_, tbGammaBlue, value);
}
void TAdjustColorsToolBarForm::SetExposure(int value) {
    SetValue(exposure_, tbExposure, value);
}

void TAdjustColorsToolBarForm::Reset(bool updating) {
    updating_ = updating;
    struct TRestore {
        bool& flag;
        ~TRestore() { flag = false; }
    } restore{updating_};
    const auto reset = [this](TCDTrackBar* slider, const TSliderRange& range,
                              void (TAdjustColorsToolBarForm::*set)(int)) {
        slider->SetMin(range.Minimum);
        slider->SetMax(range.Maximum);
        (this->*set)(range.Neutral);
    };
    reset(tbContrast, ContrastRange, &TAdjustColorsToolBarForm::SetContrast);
    reset(tbSharpen, SharpenRange, &TAdjustColorsToolBarForm::SetSharpness);
    reset(tbSaturation, SaturationRange, &TAdjustColorsToolBarForm::SetSaturation);
    reset(tbBrightness, BrightnessRange, &TAdjustColorsToolBarForm::SetBrightness);
    reset(tbGammaRed, GammaRange, &TAdjustColorsToolBarForm::SetGammaRed);
    reset(tbGammaGreen, GammaRange, &TAdjustColorsToolBarForm::SetGammaGreen);
    reset(tbGammaBlue, GammaRange, &TAdjustColorsToolBarForm::SetGammaBlue);
    reset(tbExposure, GammaRange, &TAdjustColorsToolBarForm::SetExposure);
    ColorsCorrectionsChange(tbBrightness);
}

void TAdjustColorsToolBarForm::ColorsCorrectionsChange(TCDControl* sender) {
    if (!updating_ && !tmrAdjustColors.isActive())
        tmrAdjustColors.start();
    auto* slider = static_cast<TCDTrackBar*>(sender);
    const int value = slider->Position();
    if (slider == tbContrast)
        SetContrast(value);
    else if (slider == tbSharpen)
        SetSharpness(value);
    else if (slider == tbBrightness)
        SetBrightness(value);
    else if (slider == tbSaturation)
        SetSaturation(value);
    else if (slider == tbGammaRed)
        SetGammaRed(value);
    else if (slider == tbGammaGreen)
        SetGammaGreen(value);
    else if (slider == tbGammaBlue)
        SetGammaBlue(value);
    else if (slider == tbExposure) {
        SetGammaRed(value);
        SetGammaGreen(value);
        SetGammaBlue(value);
        SetExposure(value);
    }
}

void TAdjustColorsToolBarForm::btnColorsLightClick(TBCButton* sender) {
    btnColors->SetDown(sender == btnColors);
    btnLight->SetDown(sender == btnLight);
    pnlAdjustColorsToolbar->setVisible(sender == btnColors);
    pnlAdjustLightToolbar->setVisible(sender == btnLight);
}

bool TAdjustColorsToolBarForm::IsNeutral() const {
    const auto middle = [](const TCDTrackBar* slider) { return (slider->Max() - slider->Min()) / 2; };
    return tbSaturation->Position() == 0 && tbGammaRed->Position() == middle(tbGammaRed) &&
           tbGammaGreen->Position() == middle(tbGammaGreen) &&
           tbGammaBlue->Position() == middle(tbGammaBlue) && tbExposure->Position() == middle(tbExposure) &&
           tbContrast->Position() == 0 && tbSharpen->Position() == 0;
}

TColorAdjustRecord TAdjustColorsToolBarForm::AdjustRecord() const {
    TColorAdjustRecord record;
    record.Brightness = tbBrightness->Position();
    record.BrightnessMin = tbBrightness->Min();
    record.BrightnessMax = tbBrightness->Max();
    record.Saturation = tbSaturation->Position();
    record.SaturationMin = tbSaturation->Min();
    record.SaturationMax = tbSaturation->Max();
    record.Hue = 0;
    record.HueMax = 0;
    record.Sharpen = tbSharpen->Position();
    record.GammaRed = Centred(tbGammaRed->Position(), tbGammaRed->Max());
    record.GammaGreen = Centred(tbGammaGreen->Position(), tbGammaGreen->Max());
    record.GammaBlue = Centred(tbGammaBlue->Position(), tbGammaBlue->Max());
    record.GammaMin = Centred(tbGammaRed->Min(), tbGammaRed->Max());
    record.GammaMax = Centred(tbGammaRed->Max(), tbGammaRed->Max());
    record.Contrast = tbContrast->Position();
    record.ContrastMin = tbContrast->Min();
    record.ContrastMax = tbContrast->Max();
    return record;
}

void TAdjustColorsToolBarForm::RecordAdjustment() {
    TUndoRedo* history = History();
    if (!history)
        return;
    if (IsNeutral())
        history->DeleteCommand(udaAdjust, std::string());
    else
        history->AddAdjust(AdjustRecord(), false, -1);
}

void TAdjustColorsToolBarForm::SetupForKind() {
    bcbAdjustColorsApply->setVisible(Kind() == ToolBarKindApply);
}

void TAdjustColorsToolBarForm::LoadPresetField(const std::string& fieldName) {
    if (!PresetsSource())
        return;
    void (TAdjustColorsToolBarForm::*setters[])(int) = {
        &TAdjustColorsToolBarForm::SetContrast,   &TAdjustColorsToolBarForm::SetSharpness,
        &TAdjustColorsToolBarForm::SetBrightness, &TAdjustColorsToolBarForm::SetSaturation,
        &TAdjustColorsToolBarForm::SetGammaRed,   &TAdjustColorsToolBarForm::SetGammaGreen,
        &TAdjustColorsToolBarForm::SetGammaBlue,  &TAdjustColorsToolBarForm::SetExposure};
    for (std::size_t i = 0; i < std::size(PresetFields); ++i) {
        if (fieldName == PresetFields[i])
            (this->*setters[i])(std::atoi(PresetsSource()->FieldText(fieldName).c_str()));
    }
}

void TAdjustColorsToolBarForm::AddPresetFieldDefs() {
    for (const char* field : PresetFields) {
        if (!PresetsSource()->HasField(field))
            PresetsSource()->AddField(field, TPresetFieldType::Integer, 0);
    }
}

void TAdjustColorsToolBarForm::SavePresetFields() {
    if (!PresetsSource())
        return;
    const int values[] = {contrast_, sharpness_,  brightness_, saturation_,
                          gammaRed_, gammaGreen_, gammaBlue_,  exposure_};
    for (std::size_t i = 0; i < std::size(PresetFields); ++i)
        PresetsSource()->SetFieldText(PresetFields[i], std::to_string(values[i]));
}
