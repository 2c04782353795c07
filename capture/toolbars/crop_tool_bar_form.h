// TCropToolBarForm: keeps the crop of the editing program as the current preset's "Crop" value; the crop
// panel of the main window is its user interface and gets a loaded value through OnCropPresetLoaded.
#pragma once

#include "bgra/geometry.h"
#include "toolbars/base_tool_bar_form.h"

#include <functional>
#include <string>

class TCropToolBarForm : public TBaseToolBarForm {
    Q_OBJECT

public:
    TCropToolBarForm(QWidget* owner, TVyxBGRAImageManipulation* imageManipulation);

    // Left -1: no crop.
    TRect CropRect{-1, 0, 0, 0};
    bool CutToSelection = true;
    std::string AspectRatio;
    std::function<void(const TRect& rect, bool cut, const std::string& aspectRatio)> OnCropPresetLoaded;
    // Shows the refusal of a value that needs the picture size (tests replace it).
    std::function<void(const std::string& text)> ShowWarning;

    // "left|top|right|bottom|Cut or Clear|ratio"; empty without a crop.
    std::string GetCropPresetValue() const;
    // Anything but six parts with four numbers changes nothing.
    void SetCropPresetValue(const std::string& value);
    void SetCrop(const TRect& rect, bool cut, const std::string& aspectRatio);

    void LoadPresetField(const std::string& fieldName) override;
    void AddPresetFieldDefs() override;
    void SavePresetFields() override;
    void ResetTool() override {}
};
