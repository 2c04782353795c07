// TForm1: the editing toolbars of the right tool bar (rotate, colour adjustment, background removal and
// resize), their binding to the current preset, the refusals before a tool opens and the reset of the
// editing program.
#include "core/message_box.h"
#include "core/resource_strings.h"
#include "core/ui_model.h"
#include "imageview/image_view.h"
#include "imageview/undo_redo.h"
#include "look/form_support.h"
#include "mainwindow/form1.h"
#include "mainwindow/preset_record.h"
#include "mainwindow/tool_image.h"
#include "mainwindow/tool_switcher.h"
#include "mainwindow/toolbars/adjust_colors_tool_bar_form.h"
#include "mainwindow/toolbars/image_resize_tool_bar_form.h"
#include "mainwindow/toolbars/remove_background_tool_bar_form.h"
#include "mainwindow/toolbars/rotate_tool_bar_form.h"
#include "mainwindow/toolbars/tool_bar_controls.h"
#include "programs/mask_and_photo_toolbar.h"

#include <QBoxLayout>

namespace {

constexpr TResourceString rsResetImageOperations{"mainunit.rsresetimageoperations",
                                                 "Are you sure to reset all applied Image Operations?"};
constexpr TResourceString rsResetImageOperationsCaption{"mainunit.rsresetimageoperationscaption",
                                                        "Image Operations Reset"};

} // namespace

void TForm1::BuildEditingToolbars() {
    TVyxBGRAImageManipulation* view = &ImageView();
    removeBackgroundToolbar_ =
        TBaseToolBarForm::CreateToolBar<TRemoveBackgroundToolBarForm>(this, view, ToolBarKindLive);
    rotateToolbar_ = TBaseToolBarForm::CreateToolBar<TRotateToolBarForm>(this, view, ToolBarKindLive);
    adjustToolbar_ = TBaseToolBarForm::CreateToolBar<TAdjustColorsToolBarForm>(this, view, ToolBarKindLive);
    resizeToolbar_ = TBaseToolBarForm::CreateToolBar<TImageResizeToolBarForm>(this, view, ToolBarKindLive);
    resizeToolbar_->ShowMessage = [this](const std::string& text) {
        ShowErrorPanel(QString::fromStdString(text), 48);
    };
    presetToolBars_ = {rotateToolbar_.get(), adjustToolbar_.get(), resizeToolbar_.get()};
    for (TBaseToolBarForm* toolbar : presetToolBars_) {
        toolbar->SetPresetsSource(currentPreset_.get());
        currentPreset_->AddFieldHandler(
            [toolbar](const std::string& field) { toolbar->PresetRecordChanged(field); });
    }

    TToolSwitcher& tools = *tools_;
    tools.AddTool("imgRotateTool", "pnlRotateTool", false, rotateToolbar_->pnlRotateToolbar, tr("Rotate"));
    tools.AddTool("imgAdjustTool", "pnlAdjustTool", false, adjustToolbar_->pnlAdjustToolbar,
                  tr("Adjust colors"));
    tools.AddTool("imgBackgroundTool", "pnlBackgroundTool", false,
                  removeBackgroundToolbar_->pnlBackgroundToolbar, tr("Remove background"));
    TToolSwitcher::TTool& resize = tools.AddTool("imgResizeTool", "pnlResizeTool", false,
                                                 resizeToolbar_->pnlImageResizeToolbar, tr("Resize"));
    resize.OnOpen = [this] {
        if (devices_.Model.ConnectedCameraCount() > 0) {
            resizeToolbar_->LoadImageSize(true);
            resizeToolbar_->LoadImageSize(false);
        }
    };
    // The reset icon is no tool of its own: it asks and resets the editing program.
    auto* reset = new TToolImage(pnlRightToolsContainer_, "imgUndoRedoTool");
    reset->setFixedSize(40, 40);
    reset->setToolTip(tr("Reset image operations"));
    reset->ShowPicture("imgUndoRedoTool");
    static_cast<QBoxLayout*>(pnlRightToolsContainer_->layout())->addWidget(reset);
    static_cast<QBoxLayout*>(pnlRightToolsContainer_->layout())->addStretch(1);
    reset->OnClick = [this](TImage*) { RunGuarded([this] { imgUndoRedoToolClick(); }); };

    tools.BeforeActivate = [this](TToolSwitcher::TTool& tool) { return ToolMayOpen(tool); };
    for (TBaseToolBarForm* toolbar : presetToolBars_) {
        toolbar->SavePresetFields();
    }
}

bool TForm1::ToolMayOpen(TToolSwitcher::TTool& tool) {
    if (tool.Left) {
        return true;
    }
    if (maskAndPhoto_ && devices_.Model.OpenToolPanel == 3) {
        // Beside Mask & Photo only the colour adjustment opens, in the picture step.
        return tool.Icon->objectName() == "imgAdjustTool" && MaskAndPhotoTab() == mptPicture;
    }
    if (!CameraImageDimensionSet()) {
        TakeSamplePicture();
        return false;
    }
    return true;
}

void TForm1::imgUndoRedoToolClick() {
    if (AppMessageBox(rsResetImageOperations.Text(), rsResetImageOperationsCaption.Text(),
                      MB_YESNO | MB_ICONQUESTION, true) != IDYES) {
        return;
    }
    rotateToolbar_->ResetTool();
    adjustToolbar_->ResetTool();
    removeBackgroundToolbar_->ResetTool();
    ImageView().LiveViewOperations().DeleteCommand(udaGhost, std::string());
}

void TForm1::ResetEditingTools() {
    for (TBaseToolBarForm* toolbar : presetToolBars_) {
        toolbar->ResetTool();
    }
}
