// TImageResizeToolBarForm: the resize toolbar: the new size in pixels, millimetres or inches with the
// aspect ratio kept or not, the resolution, and the arithmetic between the units.
#pragma once

#include "bgra/geometry.h"
#include "toolbars/base_tool_bar_form.h"

#include <QComboBox>
#include <QLabel>

#include <cstdint>
#include <functional>

class TBCButton;
class TCDCheckBox;
class TCDControl;
class TCDSpinEdit;

enum TResizeUnit { ruPixels = 0, ruMillimetres = 1, ruInches = 2 };

// The size a resize is headed for, in pixels, and the size the edits show.
struct TResizeSize {
    std::int32_t WidthPx = 0;
    std::int32_t HeightPx = 0;
    double Width = 0;  // in the unit
    double Height = 0; // in the unit
};
// The new target after the width (widthEdited) or the height was typed: a side below 1 becomes 1, the
// other side follows the ratio when it is kept; the unit turns the shown values into pixels.
TResizeSize ResizeSizeEdited(double width, double height, bool widthEdited, bool keepRatio, double ratio,
                             TResizeUnit unit, TPoint dpi);
// Pixels shown in the unit: mm = px * 25.4 / dpi, inch = px / dpi.
double PixelsToUnit(std::int32_t pixels, TResizeUnit unit, int dpi);

class TImageResizeToolBarForm : public TBaseToolBarForm {
    Q_OBJECT

public:
    TImageResizeToolBarForm(QWidget* owner, TVyxBGRAImageManipulation* imageManipulation);

    TBCButton* bcbResize = nullptr;
    TBCButton* bcbReset = nullptr;
    TBCButton* bcKeepSizeAspectRatio = nullptr;
    TBCButton* bcKeepResAspectRatio = nullptr;
    TCDCheckBox* cbApplyResize = nullptr;
    QComboBox* _cbResolutionX = nullptr;
    QComboBox* _cbResolutionY = nullptr;
    QComboBox* cbSizeKind = nullptr;
    TCDSpinEdit* edtWidth = nullptr;
    TCDSpinEdit* edtHeight = nullptr;
    QLabel* lblResizeTitle = nullptr;
    TPanel* _pnlHiddenAtTheMoment = nullptr;
    TPanel* pnlImageResizeToolbar = nullptr; // tag 512

    bool KeepSizeAspectRatio = true;
    bool KeepResAspectRatio = true;
    std::int32_t WidthPx = 0;
    std::int32_t HeightPx = 0;
    float SizeAspectRatio = 1;

    // After Apply: the new size in pixels.
    std::function<void(TImageResizeToolBarForm* sender, std::int32_t width, std::int32_t height)>
        OnImageResize;
    // Shows an information message (the capture program's boxes); none shows nothing.
    std::function<void(const std::string& text)> ShowMessage;

    // The picture's size into the fields: the camera picture's in live view or when asked, else the
    // whole picture's.
    void LoadImageSize(bool fromCamera = false);
    void SetWidthValue(double value, double maximum);
    void SetHeightValue(double value, double maximum);
    // The dots per inch of the two lists.
    TPoint GetResolution() const;
    // The list entry of that resolution, else the first one.
    void SelectResolution(int dpi);
    TResizeUnit Unit() const { return TResizeUnit(cbSizeKind->currentIndex()); }

    std::string GetResizePresetValue() const;
    void SetResizePresetValue(const std::string& value);

    void SetupForKind() override;
    void LoadPresetField(const std::string& fieldName) override;
    void AddPresetFieldDefs() override;
    void ResetTool() override {}
    void SavePresetFields() override;

    // Handlers.
    void SizeEdited(bool widthEdited);
    void edtWidthExit();
    void bcKeepSizeAspectRatioClick();
    void bcKeepResAspectRatioClick();
    void cbResolutionChange(QComboBox* sender);
    void cbSizeKindChange();
    void bcbResizeClick();
    void bcbResetClick();
    void cbApplyResizeChange();

private:
    void ShowSizes();
    void UpdateRatioButtons();
    bool updating_ = false;
};
