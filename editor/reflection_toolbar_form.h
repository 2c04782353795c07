// TExtraFeatureReflectionToolbarForm: the reflection panel: the live reflection below a line that the
// user drags or lets the program find, its intensity and length, and its apply step.
#pragma once

#include "editor/wait_window.h"
#include "imageview/image_view_types.h"
#include "toolbars/base_tool_bar_form.h"

class TBCButton;
class TCDCheckBox;
class TCDTrackBar;
class TEditorImageOperations;

class TExtraFeatureReflectionToolbarForm : public TBaseToolBarForm {
    Q_OBJECT

public:
    TExtraFeatureReflectionToolbarForm(QWidget* owner, TVyxBGRAImageManipulation* imageManipulation,
                                       TEditorImageOperations& operations);

    TPanel* pnlExtraFeatureReflectionToolbar = nullptr;
    TCDCheckBox* cbApplyReflection = nullptr;
    TCDTrackBar* _tbReflectionIntensity = nullptr;
    TCDTrackBar* _tbReflectionGamma = nullptr;
    TBCButton* btnAutoFindReflectionLine = nullptr;
    TBCButton* btnReflectionApply = nullptr;
    TWaitWindowFactory WaitWindowFactory;
    // After the picture changed (the editor keeps its history's picture in step).
    std::function<void()> OnReflectionApplied;
    // The pointer is near the line (true: the hint "Change position of Reflection Effect Line") or not.
    std::function<void(bool nearLine)> ShowLineHint;

    // The panel and its parent are visible and "Add reflection" is checked.
    bool ToolActive() const;
    // Below 0.03 or above 0.97.
    static bool NeedsFinding(double position) { return position < 0.03 || position > 0.97; }

    void cbApplyReflectionChange();
    void _tbReflectionIntensityChange();
    void btnAutoFindReflectionLineClick();
    void btnReflectionApplyClick();
    // The view's render and mouse-move listeners.
    void RenderPreview(TBGRABitmap& bitmap);
    void MouseMoved(TShiftState shift, int x, int y, bool& needRepaint);

    void ResetTool() override {}
    void AttachImageEvents() override;

private:
    void FindLine();
    TEditorImageOperations& operations_;
};
