#include "editor/reflection_toolbar_form.h"

#include "editor/editor_image_operations.h"
#include "imageview/image_view.h"
#include "imageview/reflection.h"
#include "toolbars/tool_bar_controls.h"

#include <QBoxLayout>
#include <QFontMetrics>

#include <cmath>
#include <string>

TExtraFeatureReflectionToolbarForm::TExtraFeatureReflectionToolbarForm(
    QWidget* owner, TVyxBGRAImageManipulation* imageManipulation, TEditorImageOperations& operations)
    : TBaseToolBarForm(owner, imageManipulation), operations_(operations) {
    pnlExtraFeatureReflectionToolbar = MakePanel(pnlContainer, "pnlExtraFeatureReflectionToolbar");
    cbApplyReflection = MakeCheckBox(pnlExtraFeatureReflectionToolbar, "cbApplyReflection", "Add reflection");
    MakeLabel(pnlExtraFeatureReflectionToolbar, "lblReflectionIntensity", "Intensity");
    _tbReflectionIntensity =
        MakeTrackBar(pnlExtraFeatureReflectionToolbar, "_tbReflectionIntensity", 0, 100, 100);
    MakeLabel(pnlExtraFeatureReflectionToolbar, "lblReflectionGamma", "Reflection Length");
    _tbReflectionGamma = MakeTrackBar(pnlExtraFeatureReflectionToolbar, "_tbReflectionGamma", 0, 1000, 1000);
    // Its box holds four digits.
    TNameValueList params = _tbReflectionGamma->Params();
    params.SetValue("editbox.width",
                    std::to_string(QFontMetrics(_tbReflectionGamma->EditBox()->font()).horizontalAdvance("10000") + 8));
    _tbReflectionGamma->SetParams(params);
    btnAutoFindReflectionLine = MakeButton(pnlExtraFeatureReflectionToolbar, "btnAutoFindReflectionLine",
                                           "Find Line", "Try to find Reflection Effect Line automatically!");
    btnReflectionApply = MakeButton(pnlExtraFeatureReflectionToolbar, "btnReflectionApply", "Apply",
                                    "Adds reflection to the picture");
    btnAutoFindReflectionLine->hide();
    btnReflectionApply->hide();
    static_cast<QBoxLayout*>(pnlExtraFeatureReflectionToolbar->layout())->addStretch();
    pnlContainer->layout()->addWidget(pnlExtraFeatureReflectionToolbar);
    pnlExtraFeatureReflectionToolbar->hide();

    cbApplyReflection->OnChange = [this](TCDButtonControl*) { cbApplyReflectionChange(); };
    _tbReflectionIntensity->OnChange = [this](TCDControl*) { _tbReflectionIntensityChange(); };
    _tbReflectionGamma->OnChange = [this](TCDControl*) { _tbReflectionIntensityChange(); };
    btnAutoFindReflectionLine->OnClick = [this](TBCButton*) { btnAutoFindReflectionLineClick(); };
    btnReflectionApply->OnClick = [this](TBCButton*) { btnReflectionApplyClick(); };
}

void TExtraFeatureReflectionToolbarForm::AttachImageEvents() {
    TVyxBGRAImageManipulation* view = ImageManipulation();
    if (!view)
        return;
    view->AddRenderHook(
        [this](TVyxBGRAImageManipulation&, TBGRABitmap& bitmap, bool) { RenderPreview(bitmap); });
    view->AddMouseMoveHook([this](TVyxBGRAImageManipulation&, TShiftState shift, int x, int y,
                                  bool& needRepaint) { MouseMoved(shift, x, y, needRepaint); });
}

bool TExtraFeatureReflectionToolbarForm::ToolActive() const {
    const QWidget* parent = pnlExtraFeatureReflectionToolbar->parentWidget();
    return pnlExtraFeatureReflectionToolbar->isVisible() && parent && parent->isVisible() &&
           cbApplyReflection->GetChecked();
}

void TExtraFeatureReflectionToolbarForm::FindLine() {
    TVyxBGRAImageManipulation* view = ImageManipulation();
    const TBGRABitmap& shown = view->ResampledBitmap;
    if (shown.Height() <= 0)
        return;
    TReflectionParameters parameters = view->ReflectionParameters();
    parameters.PositionFromTop = double(FindReflectionLine(shown, BGRAWhite, 0.2, 10)) / shown.Height();
    view->SetReflectionParameters(parameters);
}

void TExtraFeatureReflectionToolbarForm::cbApplyReflectionChange() {
    TVyxBGRAImageManipulation* view = ImageManipulation();
    if (!operations_.ImageLoaded || !view)
        return;
    const bool checked = cbApplyReflection->GetChecked();
    btnAutoFindReflectionLine->setVisible(checked);
    btnReflectionApply->setVisible(checked);
    if (!checked) {
        view->RenderAndRepaint();
        return;
    }
    if (NeedsFinding(view->ReflectionParameters().PositionFromTop)) {
        FindLine();
        if (NeedsFinding(view->ReflectionParameters().PositionFromTop)) {
            TReflectionParameters parameters = view->ReflectionParameters();
            parameters.PositionFromTop = 0.7;
            view->SetReflectionParameters(parameters);
        }
    } else {
        view->RenderAndRepaint();
    }
}

void TExtraFeatureReflectionToolbarForm::_tbReflectionIntensityChange() {
    TVyxBGRAImageManipulation* view = ImageManipulation();
    if (!view)
        return;
    TReflectionParameters parameters = view->ReflectionParameters();
    parameters.Intensity = _tbReflectionIntensity->Position() / 100.0;
    parameters.Gamma = _tbReflectionGamma->Position() / 1000.0;
    view->SetReflectionParameters(parameters);
}

void TExtraFeatureReflectionToolbarForm::btnAutoFindReflectionLineClick() {
    if (ImageManipulation())
        FindLine();
}

void TExtraFeatureReflectionToolbarForm::RenderPreview(TBGRABitmap& bitmap) {
    if (!ToolActive() || bitmap.Empty())
        return;
    const TReflectionParameters parameters = ImageManipulation()->ReflectionParameters();
    bitmap = ApplyReflection(bitmap, parameters);
    const int y = int(std::nearbyint(bitmap.Height() * parameters.PositionFromTop));
    bitmap.FillRect(TRect{0, y, bitmap.Width(), y + 1}, BGRA(255, 0, 0), TDrawMode::dmDrawWithTransparency);
}

void TExtraFeatureReflectionToolbarForm::MouseMoved(TShiftState shift, int /*x*/, int y, bool& needRepaint) {
    TVyxBGRAImageManipulation* view = ImageManipulation();
    if (!ToolActive() || !view)
        return;
    needRepaint = false;
    const int height = view->ResampledBitmap.Height();
    if (height <= 0)
        return;
    const int row = y - view->GetWorkRect().Top;
    TReflectionParameters parameters = view->ReflectionParameters();
    const bool nearLine = std::abs(row - height * parameters.PositionFromTop) <= 5;
    if (ShowLineHint)
        ShowLineHint(nearLine);
    if (shift & (ssLeft | ssRight | ssMiddle)) {
        parameters.PositionFromTop = double(row) / height;
        view->SetReflectionParameters(parameters);
    }
}

void TExtraFeatureReflectionToolbarForm::btnReflectionApplyClick() {
    TVyxBGRAImageManipulation* view = ImageManipulation();
    if (!operations_.ImageLoaded || !view)
        return;
    RunWithWaitWindow(
        WaitWindowFactory,
        [this, view] {
            const TReflectionParameters parameters = view->ReflectionParameters();
            const TBGRABitmap result = ApplyReflection(view->FullPicture, parameters);
            view->FullPicture = result;
            view->ApplyBitmapChanges(result);
            operations_.UndoRedo().AddReflection(parameters, false, -1);
            if (OnReflectionApplied)
                OnReflectionApplied();
        },
        true);
    cbApplyReflection->SetChecked(false);
}
