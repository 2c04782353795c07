// TCropPanel: the crop tool's panel: the proportion presets, the orientation and alignment of the crop
// area, its size in picture pixels, cutting or clearing outside it, and the applied crop.
#pragma once

#include "bgra/geometry.h"
#include "imageview/image_view_types.h"

#include <QComboBox>
#include <QLabel>
#include <QObject>

#include <string>

class TBCButton;
class TCDRadioButton;
class TCDSpinEdit;
class TForm1;
class TPanel;

// The ranges of the two size fields.
struct TCropFieldLimits {
    int MaxWidth = 0;
    int MaxHeight = 0;
    int MinWidth = 0;
    int MinHeight = 0;
};
// Without a kept ratio the maxima are the picture's size (minima 0); with the ratio W:H the largest
// area of that ratio, and the minima 10 and (H * 10) div W.
TCropFieldLimits CropFieldLimits(bool keepRatio, TPoint ratio, int pictureWidth, int pictureHeight);

class TCropPanel : public QObject {
    Q_OBJECT

public:
    TCropPanel(TForm1& form, QWidget* toolArea);

    TPanel* pnlCropToolbar = nullptr; // tag 600
    QLabel* Label5 = nullptr;
    QComboBox* _cbProportionPresets = nullptr;
    TBCButton* bcbCropOrientation = nullptr;
    TBCButton* bcbCropHorizontalAlignment = nullptr;
    TBCButton* bcbCropVerticalAlignment = nullptr;
    TCDSpinEdit* edtCropWidth = nullptr;
    TCDSpinEdit* edtCropHeight = nullptr;
    TCDRadioButton* rbtnCut = nullptr;
    QLabel* lblCut = nullptr;
    TCDRadioButton* rbtnClearBackground = nullptr;
    QLabel* lblClearBackground = nullptr;
    TBCButton* bcbCrop = nullptr;
    TBCButton* bcbTotalGhost = nullptr;
    TBCButton* bcbAutoCrop = nullptr;

    // The list of presets: the free one, then the view's preset ratios.
    void FillProportionPresets();
    // Preset: an item index as a whole number, or a ratio text; with UseDefault an empty ratio becomes
    // the view's default one.
    void SetProportionPreset(const std::string& preset, bool useDefault);
    std::string SelectedRatio() const;
    void _cbProportionPresetsSelect();
    void CenterCropArea(bool horizontally, bool vertically);
    void bcbCropOrientationClick();
    void SetMaxCropSpinEditsValues();
    // Side 0 the width field, 1 the height field.
    void CropSizeChangeByUser(int side);
    void CropSizeExit(int side);
    void VyxImageManipulationCropAreaChanges(const TRect& area, TCropAreaChangeType changeType);
    void VyxImageManipulationResizeCrop(TPoint size);
    // Shows a size in the two fields (not a change by the user).
    void ShowCropSize(int width, int height);
    void ApplyCrop();
    // The tool opens: the crop area of a loaded picture shows, reset, with its size.
    void OpenTool();

private:
    TForm1& form_;
};
