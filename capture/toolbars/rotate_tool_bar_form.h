// TRotateToolBarForm: the rotate toolbar: the angle on a knob and a spin edit, the background that
// replaces the corners, and (as an apply tool) the rotation of the shown picture.
#pragma once

#include "bgra/bgra_pixel.h"
#include "toolbars/base_tool_bar_form.h"

#include <QLabel>

#include <functional>

class TBCButton;
class TBGRAKnob;
class TCDCheckBox;
class TCDRadioButton;
class TCDSpinEdit;

class TRotateToolBarForm : public TBaseToolBarForm {
    Q_OBJECT

public:
    TRotateToolBarForm(QWidget* owner, TVyxBGRAImageManipulation* imageManipulation);

    TBCButton* bcbRotateReset = nullptr;
    TBCButton* bcbRotateApply = nullptr;
    QLabel* lblRotate = nullptr;
    QLabel* lblRotateInfo = nullptr;
    QLabel* lblRotateTypeInfo = nullptr;
    TCDSpinEdit* spnRotate = nullptr;
    TBCButton* edtRotateDown = nullptr;
    TBCButton* edtRotateUp = nullptr;
    TBGRAKnob* tbRotate = nullptr;
    TCDCheckBox* cboRotateColorPicker = nullptr;
    TPanel* pnlRotateColor = nullptr;
    TPanel* pnlRotateToolbar = nullptr; // tag 550
    TCDRadioButton* rbtnRotateColor = nullptr;
    TCDRadioButton* rbtnRotateTransparent = nullptr;

    // The UI model's view-mode value kept while the tool is open.
    int ViewMode = 0;
    double Angle() const { return angle_; }
    // Nothing when unchanged; a negative angle gets 360 added. The controls, the preset and the view's
    // preview follow; a live tool records the rotation at once.
    void SetAngle(double angle);
    // When the point lies on the view's picture, the colour swatch takes that pixel's colour.
    void PickColorAt(int x, int y);
    TBGRAPixel BackgroundColor() const;

    // After Apply rotated the shown picture (the editor fits it to its window).
    std::function<void(TRotateToolBarForm* sender)> OnRotateApplied;
    // Runs a long step under the owner's wait window; without one the step runs directly.
    std::function<void(const std::function<void()>& step)> RunWithWaitWindow;
    // Asks for a colour starting from the given one; false when cancelled.
    std::function<bool(TBGRAPixel& color)> ChooseColor;

    void SetupForKind() override;
    void LoadPresetField(const std::string& fieldName) override;
    void AddPresetFieldDefs() override;
    void ResetTool() override;
    void AttachImageEvents() override;
    void SavePresetFields() override;

    // Handlers.
    void edtRotateChange();
    void tbRotateValueChanged(double value);
    void edtRotateDownClick() { SetAngle(angle_ - 1); }
    void edtRotateUpClick() { SetAngle(angle_ + 1); }
    void pnlRotateColorClick();
    void rbtnRotateTransparentChange();
    void cboRotateColorPickerChange();
    void bcbRotateApplyClick();

private:
    double angle_ = 0;
    bool showingAngle_ = false;
    TBGRAPixel color_ = BGRAWhite;
};
