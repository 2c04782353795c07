// TAdjustColorsToolBarForm: the colour and light sliders (contrast, sharpen, saturation, brightness,
// exposure, a gamma per channel) with their preview delay, the record of the adjustment as one edit
// command and the preset fields of the values.
#pragma once

#include "imaging/colour_adjustment.h"
#include "toolbars/base_tool_bar_form.h"

#include <QLabel>
#include <QTimer>

#include <functional>

class TBCButton;
class TCDControl;
class TCDTrackBar;

class TAdjustColorsToolBarForm : public TBaseToolBarForm {
    Q_OBJECT

public:
    TAdjustColorsToolBarForm(QWidget* owner, TVyxBGRAImageManipulation* imageManipulation);

    TPanel* pnlAdjustToolbar = nullptr;
    QLabel* lblAdjustColors = nullptr;
    QLabel* lblAdjustColorsInfo = nullptr;
    TBCButton* bcbAdjustColorsReset = nullptr;
    TBCButton* bcbAdjustColorsApply = nullptr;
    TBCButton* btnColors = nullptr;
    TBCButton* btnLight = nullptr;
    TPanel* pnlAdjustLightToolbar = nullptr;
    TPanel* pnlAdjustColorsToolbar = nullptr;
    TCDTrackBar* tbContrast = nullptr;
    TCDTrackBar* tbSharpen = nullptr;
    TCDTrackBar* tbBrightness = nullptr;
    TCDTrackBar* tbExposure = nullptr;
    TCDTrackBar* tbSaturation = nullptr;
    TCDTrackBar* tbGammaRed = nullptr;
    TCDTrackBar* tbGammaGreen = nullptr;
    TCDTrackBar* tbGammaBlue = nullptr;
    // The preview delay: 1000 ms after the first change of a series.
    QTimer tmrAdjustColors;
    // The timer's handler; the editor replaces it with its preview (the toolbar's own only stops it).
    std::function<void()> OnTimer;

    int Contrast() const { return contrast_; }
    int Sharpness() const { return sharpness_; }
    int Saturation() const { return saturation_; }
    int Brightness() const { return brightness_; }
    int GammaRed() const { return gammaRed_; }
    int GammaGreen() const { return gammaGreen_; }
    int GammaBlue() const { return gammaBlue_; }
    int Exposure() const { return exposure_; }
    void SetContrast(int value);
    void SetSharpness(int value);
    void SetSaturation(int value);
    void SetBrightness(int value);
    void SetGammaRed(int value);
    void SetGammaGreen(int value);
    void SetGammaBlue(int value);
    void SetExposure(int value);

    // Every slider to its range and neutral value; with updating set the preview timer is not started.
    void Reset(bool updating);
    // Whether every slider but brightness stands at its neutral position.
    bool IsNeutral() const;
    // The adjust command's values from the sliders.
    TColorAdjustRecord AdjustRecord() const;
    // Records the adjustment in the toolbar's history: one adjust command, or (neutral) the removal
    // of the adjust command, which a history that keeps commands of one kind together ignores.
    void RecordAdjustment();

    void ColorsCorrectionsChange(TCDControl* sender);
    void btnColorsLightClick(TBCButton* sender);
    void ImageManipulationOnTimer() { tmrAdjustColors.stop(); }

    void SetupForKind() override;
    void LoadPresetField(const std::string& fieldName) override;
    void AddPresetFieldDefs() override;
    void ResetTool() override { Reset(false); }
    void SavePresetFields() override;

private:
    void SetValue(int& field, TCDTrackBar* slider, int value);
    bool updating_ = false;
    int contrast_ = 0;
    int sharpness_ = 0;
    int saturation_ = 0;
    int brightness_ = 0;
    int gammaRed_ = 0;
    int gammaGreen_ = 0;
    int gammaBlue_ = 0;
    int exposure_ = 0;
};
