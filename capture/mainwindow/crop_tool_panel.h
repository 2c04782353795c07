// TCropToolPanel: the capture program's crop tool: the proportion presets, the orientation and alignment
// of the crop area on the live view, its size in picture pixels, cutting or clearing outside it, the
// automatic crop area, and the Apply box that records the crop in the live-view editing program and in
// the current preset.
#pragma once

#include "bgra/geometry.h"

#include <QObject>

#include <string>

class QComboBox;
class TBCButton;
class TCameraManager;
class TCDCheckBox;
class TCDRadioButton;
class TCDSpinEdit;
class TCropToolBarForm;
class TImageOperations;
class TPanel;
class TUIModel;
class TVyxBGRAImageManipulation;

class TCropToolPanel : public QObject {
    Q_OBJECT

public:
    TCropToolPanel(QWidget* toolArea, TVyxBGRAImageManipulation& view, TImageOperations& operations,
                   TUIModel& model, TCameraManager& cameras, TCropToolBarForm& toolbar);

    TPanel* pnlCropToolbar = nullptr; // tag 544
    QComboBox* _cbProportionPresets = nullptr;
    TBCButton* bcbCropOrientation = nullptr;
    TBCButton* bcbCropHorizontalAlignment = nullptr;
    TBCButton* bcbCropVerticalAlignment = nullptr;
    TBCButton* bcbAutoCrop = nullptr;
    TCDSpinEdit* edtCropWidth = nullptr;
    TCDSpinEdit* edtCropHeight = nullptr;
    TCDRadioButton* rbtnCut = nullptr;
    TCDRadioButton* rbtnClearBackground = nullptr;
    TCDCheckBox* cbApplyCrop = nullptr;

    // Handlers, callable by tests.
    // Preset: an item index as a decimal number, or a ratio text; with UseDefault an empty ratio becomes
    // the view's default one.
    void SelectProportion(const std::string& preset, bool useDefault);
    void _cbProportionPresetsSelect();
    void bcbCropOrientationClick();
    void CenterCropArea(bool horizontally, bool vertically);
    void bcbAutoCropClick();
    void CropSizeChangeByUser(int side);
    void CropSizeExit(int side);
    void cbApplyCropChange();
    void CropPresetLoaded(TRect rect, bool cut, std::string aspectRatio);
    // The tool opens: the size fields' maxima follow the camera picture, the crop selection shows.
    void ToolOpened();
    std::string SelectedRatio() const;

private:
    bool LiveViewPictureShown() const;
    void FollowCameraPictureSize();
    void ShowCropAreaSize();
    void SetApplyChecked(bool checked);

    TVyxBGRAImageManipulation& view_;
    TImageOperations& operations_;
    TUIModel& model_;
    TCameraManager& cameras_;
    TCropToolBarForm& toolbar_;
    TRect savedCropArea_;
    bool applying_ = false;
};
