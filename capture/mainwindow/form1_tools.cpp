// TForm1: the editing toolbars of the right tool bar (rotate, colour adjustment, background removal and
// resize), their binding to the current preset, the refusals before a tool opens and the reset of the
// editing program.
#include "camera/camera.h"
#include "camera/camera_manager.h"
#include "core/common_exceptions.h"
#include "core/message_box.h"
#include "core/resource_strings.h"
#include "core/ui_model.h"
#include "imageview/image_view.h"
#include "imageview/undo_redo.h"
#include "imaging/image_operations.h"
#include "look/form_support.h"
#include "look/wheel_over_lists.h"
#include "mainwindow/camera_panel.h"
#include "mainwindow/crop_tool_panel.h"
#include "mainwindow/form1.h"
#include "mainwindow/lights_panel.h"
#include "mainwindow/live_view_overlays.h"
#include "mainwindow/preset_record.h"
#include "mainwindow/remove_background_tool.h"
#include "mainwindow/text_watermark_tool_panel.h"
#include "mainwindow/tool_image.h"
#include "mainwindow/tool_switcher.h"
#include "mainwindow/turntable_panel.h"
#include "platform/platform_manager.h"
#include "programs/mask_and_photo_toolbar.h"
#include "programs/mem_table.h"
#include "programs/super_focus_toolbar.h"
#include "programs/ui/clipora_toolbar_forms.h"
#include "programs/ui/mask_and_photo_toolbar_form.h"
#include "programs/ui/super_focus_toolbar_form.h"
#include "toolbars/adjust_colors_tool_bar_form.h"
#include "toolbars/crop_tool_bar_form.h"
#include "toolbars/image_resize_tool_bar_form.h"
#include "toolbars/remove_background_tool_bar_form.h"
#include "toolbars/rotate_tool_bar_form.h"
#include "toolbars/tool_bar_controls.h"

#include <QApplication>
#include <QBoxLayout>
#include <QScrollArea>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>

namespace {

constexpr TResourceString rsResetImageOperations{"mainunit.rsresetimageoperations",
                                                 "Are you sure to reset all applied Image Operations?"};
constexpr TResourceString rsResetImageOperationsCaption{"mainunit.rsresetimageoperationscaption",
                                                        "Image Operations Reset"};

constexpr TResourceString rsBackgroundRemovalAndMask{
    "mainunit.rsbackgroundremovalandmask",
    "Background Removal (CLIPORA) and Mask&&Photo functions cannot be used together!"};

constexpr TResourceString rsBackgroundRemovalNeedsTurntable{
    "mainunit.rsbackgroundremovalneedsturntable",
    "Background Removal (CLIPORA) needs a connected turntable.\r\nPlease connect the turntable and try again."};

} // namespace

void TForm1::BuildEditingToolbars() {
    TVyxBGRAImageManipulation* view = &ImageView();
    removeBackgroundToolbar_ =
        TBaseToolBarForm::CreateToolBar<TRemoveBackgroundToolBarForm>(this, view, ToolBarKindLive);
    removeBackgroundTool_ = std::make_unique<TRemoveBackgroundTool>(*removeBackgroundToolbar_, *view,
                                                                    *imageOperations_, devices_.Cameras);
    rotateToolbar_ = TBaseToolBarForm::CreateToolBar<TRotateToolBarForm>(this, view, ToolBarKindLive);
    cropToolbar_ = TBaseToolBarForm::CreateToolBar<TCropToolBarForm>(this, view, ToolBarKindLive);
    adjustToolbar_ = TBaseToolBarForm::CreateToolBar<TAdjustColorsToolBarForm>(this, view, ToolBarKindLive);
    resizeToolbar_ = TBaseToolBarForm::CreateToolBar<TImageResizeToolBarForm>(this, view, ToolBarKindLive);
    resizeToolbar_->ShowMessage = [this](const std::string& text) {
        ShowErrorPanel(QString::fromStdString(text), 48);
    };
    presetToolBars_ = {rotateToolbar_.get(), adjustToolbar_.get(), resizeToolbar_.get(), cropToolbar_.get()};
    cropPanel_ = std::make_unique<TCropToolPanel>(this, *view, *imageOperations_, devices_.Model,
                                                  devices_.Cameras, *cropToolbar_);
    for (TBaseToolBarForm* toolbar : presetToolBars_) {
        toolbar->SetPresetsSource(currentPreset_.get());
        currentPreset_->AddFieldHandler(
            [toolbar](const std::string& field) { toolbar->PresetRecordChanged(field); });
    }

    TToolSwitcher& tools = *tools_;
    TToolSwitcher::TTool& rotate = tools.AddTool("imgRotateTool", "pnlRotateTool", false,
                                                 rotateToolbar_->pnlRotateToolbar, tr("Rotate"));
    // While rotating, the live view shows the grid; closing the tool brings back the view's mode.
    rotate.OnOpen = [this] {
        TVyxBGRAImageManipulation& shown = ImageView();
        shown.ColorPicker = false;
        TUIModel& model = devices_.Model;
        rotateToolbar_->ViewMode = model.GridOverlayMode;
        if (imageOperations_->LiveViewImageShown && shown.LiveViewMode) {
            shown.SetRotateSelection(true);
            if (model.GridOverlayMode == 0 || model.GridOverlayMode == 1) {
                overlays_->SetGridMode(3 - model.GridOverlayMode);
            }
        }
    };
    rotate.OnClose = [this] {
        overlays_->SetGridMode(rotateToolbar_->ViewMode);
        ImageView().SetRotateSelection(false);
    };
    TToolSwitcher::TTool& crop =
        tools.AddTool("imgCropTool", "pnlCropTool", false, cropPanel_->pnlCropToolbar, tr("Crop"));
    crop.OnOpen = [this] { cropPanel_->ToolOpened(); };
    crop.OnClose = [this] { ImageView().SetCropSelection(false); };
    tools.AddTool("imgAdjustTool", "pnlAdjustTool", false, adjustToolbar_->pnlAdjustToolbar,
                  tr("Adjust colors"));
    tools.AddTool("imgBackgroundTool", "pnlBackgroundTool", false,
                  removeBackgroundToolbar_->pnlBackgroundToolbar, tr("Remove background"));
    textPanel_ = std::make_unique<TTextWatermarkToolPanel>(this, *imageViewWidget_, *imageOperations_,
                                                           devices_.Model, devices_.Cameras);
    TToolSwitcher::TTool& resize = tools.AddTool("imgResizeTool", "pnlResizeTool", false,
                                                 resizeToolbar_->pnlImageResizeToolbar, tr("Resize"));
    // An applied resize stays on show; otherwise the fields start from the picture's size.
    resize.OnOpen = [this] {
        if (devices_.Model.ConnectedCameraCount() > 0 && !resizeToolbar_->cbApplyResize->GetChecked()) {
            resizeToolbar_->LoadImageSize(true);
            resizeToolbar_->LoadImageSize(false);
        }
    };
    tools.AddTool("imgTextWatermarkTool", "pnlTextWatermarkTool", false, textPanel_->pnlTextWatermarkToolbar,
                  tr("Text and watermark"));
    // The reset icon is no tool of its own: it asks and resets the editing program.
    auto* reset = new TToolImage(pnlRightToolsContainer_, "imgUndoRedoTool");
    reset->setFixedSize(40, 40);
    reset->setToolTip(tr("Reset image operations"));
    reset->ShowPicture("imgUndoRedoTool");
    static_cast<QBoxLayout*>(pnlRightToolsContainer_->layout())->addWidget(reset);
    static_cast<QBoxLayout*>(pnlRightToolsContainer_->layout())->addStretch(1);
    reset->OnClick = [this](TImage*) { RunGuarded([this] { imgUndoRedoToolClick(); }); };
    auto* showHide = new TToolImage(pnlRightToolsContainer_, "Image3");
    showHide->setFixedSize(40, 40);
    showHide->setToolTip(tr("Show/Hide Toolbar"));
    showHide->ShowPicture("imgShowHideToolbar");
    static_cast<QBoxLayout*>(pnlRightToolsContainer_->layout())->addWidget(showHide);
    showHide->OnClick = [this](TImage*) { RunGuarded([this] { Image3Click(); }); };

    tools.Blocked = [this] {
        const TCamera* camera = devices_.Cameras.GetCurrentCamera();
        return camera && camera->DownloadInProgress && !CameraImageDimensionSet();
    };
    tools.BeforeActivate = [this](TToolSwitcher::TTool* tool, bool right) { return ToolMayOpen(tool, right); };
    for (TBaseToolBarForm* toolbar : presetToolBars_) {
        toolbar->SavePresetFields();
    }
}

bool TForm1::ToolMayOpen(TToolSwitcher::TTool* tool, bool right) {
    if (!right) {
        if (tool && tool->LeftMode == 3 && devices_.Model.BackgroundRemoval()) {
            HandleApplicationException(
                std::make_exception_ptr(TIntendedException(rsBackgroundRemovalAndMask.Text())));
            return false;
        }
        return true;
    }
    if (maskAndPhoto_ && devices_.Model.OpenToolPanel == 3) {
        // Beside Mask & Photo only the colour adjustment opens, in the picture step.
        return tool && tool->Icon->objectName() == "imgAdjustTool" && MaskAndPhotoTab() == mptPicture;
    }
    if (!CameraImageDimensionSet()) {
        TakeSamplePicture();
        return false;
    }
    return true;
}

void TForm1::Image3Click() {
    if (pnlRightToolbar_->isVisible()) {
        tools_->ShowSideToolbar(false, nullptr, true);
    } else {
        tools_->ActivateTool(nullptr, true);
    }
}

void TForm1::imgUndoRedoToolClick() {
    if (AppMessageBox(rsResetImageOperations.Text(), rsResetImageOperationsCaption.Text(),
                      MB_YESNO | MB_ICONQUESTION, true) != IDYES) {
        return;
    }
    rotateToolbar_->ResetTool();
    cropPanel_->cbApplyCrop->SetChecked(false);
    adjustToolbar_->ResetTool();
    removeBackgroundTool_->Reset();
    textPanel_->Reset();
    ImageView().LiveViewOperations().DeleteCommand(udaGhost, std::string());
}

void TForm1::ResetEditingTools() {
    // The colour adjustment belongs to the Mask & Photo preset while one is selected.
    const bool maskPresetSelected = maskAndPhoto_ && maskAndPhoto_->SelectedIndex() >= 0;
    for (TBaseToolBarForm* toolbar : presetToolBars_) {
        if (toolbar != adjustToolbar_.get() || !maskPresetSelected) {
            toolbar->ResetTool();
        }
    }
    removeBackgroundTool_->Reset();
    cropPanel_->cbApplyCrop->SetChecked(false);
    textPanel_->Reset();
}

// ---- the capture-mode toolbars of the left tool bar ----

void TForm1::BuildCaptureModeToolbars() {
    TUIModel& model = devices_.Model;
    TVyxBGRAImageManipulation* view = &ImageView();
    maskAndPhotoForm_ = TBaseToolBarForm::CreateToolBar<TMaskAndPhotoToolbarForm>(
        this, view, ToolBarKindLive, &model, imageOperations_.get());
    maskAndPhoto_ = &maskAndPhotoForm_->Logic();
    maskAndPhoto_->DataSource = memdsCurrentPreset_.get();
    backgroundRemoval_ = maskAndPhoto_->Runner();
    superFocusForm_ = TBaseToolBarForm::CreateToolBar<TSuperFocusToolBarForm>(
        this, view, ToolBarKindLive, &model, imageProcessor_.get(), imageOperations_.get(),
        backgroundRemoval_);
    superFocus_ = &superFocusForm_->Logic();
    cliporaForm_ = TBaseToolBarForm::CreateToolBar<TCliporaToolbarForm>(this, view, ToolBarKindLive, &model);
    cliporaNewForm_ =
        TBaseToolBarForm::CreateToolBar<TCliporaNewToolbarForm>(this, view, ToolBarKindLive, &model);

    // Mask & Photo shows its presets and its settings side by side.
    maskAndPhotoPanels_ = new QWidget(this);
    maskAndPhotoPanels_->setObjectName("pnlMaskAndPhotoPanels");
    auto* row = new QHBoxLayout(maskAndPhotoPanels_);
    row->setContentsMargins(0, 0, 0, 0);
    // The two panels' own margins keep them apart.
    row->setSpacing(0);
    row->addWidget(maskAndPhotoForm_->pnlMaskAndPhotoPresetsToolbar);
    // The settings with the shot controls are taller than a small screen: they scroll rather than overlap.
    auto* settings = new QScrollArea(maskAndPhotoPanels_);
    settings->setObjectName("sbMaskAndPhotoSettings");
    settings->setFrameShape(QFrame::NoFrame);
    settings->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    settings->setWidgetResizable(true);
    settings->setWidget(maskAndPhotoForm_->pnlMaskAndPhotoSettingsToolbar);
    settings->viewport()->setAutoFillBackground(false);
    row->addWidget(settings);

    tmrLeftToolbarsDisabledWait_ = std::make_unique<QTimer>();
    tmrLeftToolbarsDisabledWait_->setSingleShot(true);
    connect(tmrLeftToolbarsDisabledWait_.get(), &QTimer::timeout, this,
            [this] { SetLeftToolButtonsEnabled(true); });
    TToolSwitcher& tools = *tools_;
    auto* icons = static_cast<QBoxLayout*>(pnlLeftToolsContainer_->layout());
    const auto addLeft = [&](const char* name, const char* panel, QWidget* content,
                             const QString& hint) -> auto& {
        TToolSwitcher::TTool& tool = tools.AddTool(name, panel, true, content, hint);
        icons->removeWidget(tool.ToolPanel);
        icons->insertWidget(icons->indexOf(pnlDetectTool_), tool.ToolPanel);
        return tool;
    };
    TToolSwitcher::TTool& mask =
        addLeft("imgMaskTool", "pnlMaskTool", maskAndPhotoPanels_, tr("Mask && Photo"));
    mask.LeftMode = 3;
    mask.OnOpen = [this] {
        PlaceShotControls(true);
        // The settings narrow down to their minimum on a small screen rather than run under the view.
        QWidget* settings = maskAndPhotoForm_->pnlMaskAndPhotoSettingsToolbar;
        const int presets = maskAndPhotoForm_->pnlMaskAndPhotoPresetsToolbar->sizeHint().width();
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        pnlLeftToolbar_->setMinimumWidth(presets + settings->minimumSizeHint().width() + bar + 8);
        pnlLeftToolbar_->setMaximumWidth(presets + settings->sizeHint().width() + bar + 8);
        maskAndPhoto_->ReloadPresets();
        if (TToolImage* adjust = tools_->FindTool("imgAdjustTool")->Icon; !tools_->IsOpen(adjust)) {
            tools_->imgToolClick(adjust);
        }
        if (!devices_.Model.SelectedMPPresetID.empty()) {
            maskAndPhoto_->SelectPreset(devices_.Model.SelectedMPPresetID);
        }
    };
    mask.OnClose = [this] {
        PlaceShotControls(false);
        pnlLeftToolbar_->setFixedWidth(270);
        CloseRightTools();
        // Leaving in the mask step puts the picture shot's settings back; the left tools wait for the
        // devices meanwhile.
        if (maskAndPhoto_->ShownTab() == TMaskAndPhotoToolbar::MaskTab) {
            SetLeftToolButtonsEnabled(false);
            tmrLeftToolbarsDisabledWait_->start(3000);
            maskAndPhoto_->SetPictureOrMaskMode(TMaskAndPhotoToolbar::PictureTab);
        }
    };
    // Each step puts its shot's camera values and lights on the devices; the colour adjustment is open
    // in the picture step only.
    maskAndPhoto_->OnPictureOrMaskModeChange = [this](TMaskAndPhotoToolbar& toolbar) {
        const bool maskStep = toolbar.ShownTab() == TMaskAndPhotoToolbar::MaskTab;
        ApplyShotSettings(!maskStep);
        TToolImage* adjust = tools_->FindTool("imgAdjustTool")->Icon;
        const bool adjustOpen = tools_->IsOpen(adjust);
        if ((devices_.Model.OpenToolPanel == 3 && !adjustOpen && !maskStep) || (adjustOpen && maskStep)) {
            tools_->imgToolClick(adjust);
        }
    };
    // Background removal and Mask & Photo exclude each other from this side too.
    Assign(model.OnBeforeBackgroundRemovalChange, [this](TUIModel& m) {
        if (m.BackgroundRemoval()) {
            return;
        }
        // The second tool's shots per position come from the turntable's lights: without one a position
        // would never be complete.
        if (m.BackgroundRemovalType() == brtNew && !devices_.Platforms.IsConnected()) {
            throw TIntendedException(rsBackgroundRemovalNeedsTurntable.Text());
        }
        TToolImage* maskIcon = tools_->FindTool("imgMaskTool")->Icon;
        if (m.MaskAndPictureMode() == 0 && tools_->ActiveLeftTool == maskIcon) {
            tools_->ActivateTool(tools_->FindTool("imgCameraTool")->Icon, false);
        }
        if (m.MaskAndPictureMode() != 0 || tools_->IsOpen(maskIcon)) {
            throw TIntendedException(rsBackgroundRemovalAndMask.Text());
        }
    });
    TToolSwitcher::TTool& focus = addLeft("imgSuperFocusTool", "pnlSuperFocusTool",
                                          superFocusForm_->pnlSuperFocusToolbar, tr("Super focus"));
    focus.LeftMode = 4;
    TToolSwitcher::TTool& clipora = addLeft("imgCliporaTool", "pnlCliporaTool",
                                            cliporaForm_->pnlCliporaToolbar, tr("Background removal"));
    clipora.ToolPanel->hide();
    TToolSwitcher::TTool& cliporaNew = addLeft("imgCliporaNewTool", "pnlCliporaNewTool",
                                               cliporaNewForm_->pnlCliporaToolbar, tr("Background removal"));
    imgMaskActive_ = MakeActiveIndicator(mask.ToolPanel, "imgMaskActive");
    imgSuperFocusActive_ = MakeActiveIndicator(focus.ToolPanel, "imgSuperFocusActive");
    imgCliporaActive_ = MakeActiveIndicator(clipora.ToolPanel, "imgCliporaActive");
    imgCliporaNewActive_ = MakeActiveIndicator(cliporaNew.ToolPanel, "imgCliporaNewActive");
    cliporaNew.OnOpen = [this] {
        cliporaNewForm_->LoadSettings();
        if (QApplication::keyboardModifiers() & Qt::ControlModifier) {
            tools_->FindTool("imgCliporaTool")->ToolPanel->show();
        }
    };
}

void TForm1::PlaceShotControls(bool inMaskAndPhoto) {
    if (inMaskAndPhoto == !shotControlHomes_.empty()) {
        return;
    }
    if (inMaskAndPhoto) {
        auto* target = static_cast<QBoxLayout*>(maskAndPhotoForm_->pnlMaskAndPhotoSettingsToolbar->layout());
        for (QWidget* control : {static_cast<QWidget*>(cameraPanel_->pnlExposureTriangle),
                                 static_cast<QWidget*>(turntablePanel_->Lights().PlatformLightsControlPanel)}) {
            QWidget* parent = control->parentWidget();
            shotControlHomes_.push_back({control, parent, parent->layout()->indexOf(control)});
            parent->layout()->removeWidget(control);
            target->addWidget(control);
            control->show();
        }
        ScrollAreaTakesTheWheelOverClosedLists(maskAndPhotoPanels_->findChild<QScrollArea*>("sbMaskAndPhotoSettings"));
        return;
    }
    for (const TControlHome& home : shotControlHomes_) {
        home.Control->parentWidget()->layout()->removeWidget(home.Control);
        home.Control->setParent(home.Parent);
        static_cast<QBoxLayout*>(home.Parent->layout())->insertWidget(home.Index, home.Control);
        home.Control->show();
    }
    shotControlHomes_.clear();
}

TToolImage* TForm1::MakeActiveIndicator(QWidget* toolPanel, const char* name) {
    auto* indicator = new TToolImage(toolPanel, name);
    indicator->setFixedSize(12, 12);
    indicator->move(2, 2);
    SetIndicatorActive(indicator, false);
    return indicator;
}

void TForm1::SetIndicatorActive(TToolImage* indicator, bool active) {
    SetComponentTag(indicator, active ? 1 : 0);
    indicator->ShowPicture(active ? "DeviceActive" : "DeviceInactive");
}

void TForm1::UpdateCaptureModeIndicators() {
    if (!imgMaskActive_) {
        return;
    }
    const TUIModel& model = devices_.Model;
    SetIndicatorActive(imgMaskActive_, model.MaskAndPictureMode() != 0);
    SetIndicatorActive(imgCliporaActive_, model.BackgroundRemoval() && model.BackgroundRemovalType() == 0);
    SetIndicatorActive(imgCliporaNewActive_, model.BackgroundRemoval() && model.BackgroundRemovalType() == 1);
    SetIndicatorActive(imgSuperFocusActive_, model.SuperFocusActive());
}

void TForm1::SetLeftToolButtonsEnabled(bool enabled) {
    for (const char* name : {"imgCameraTool", "imgPlatformTool", "imgMaskTool", "imgInfoTool"}) {
        if (TToolSwitcher::TTool* tool = tools_->FindTool(name)) {
            tool->Icon->setEnabled(enabled);
            tool->ToolPanel->setEnabled(enabled);
        }
    }
}

void TForm1::miViewCurrentPresetsClick() {
    // A plain window with the current preset table, all its columns.
    auto* window = new QWidget(this, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(tr("Current Presets"));
    window->resize(500, 333);
    auto* layout = new QVBoxLayout(window);
    auto* grid = new QTableWidget(window);
    const TMemTable& table = *memdsCurrentPreset_;
    grid->setColumnCount(table.FieldCount());
    grid->setRowCount(table.RecordCount());
    for (int column = 0; column < table.FieldCount(); ++column) {
        grid->setHorizontalHeaderItem(column, new QTableWidgetItem(QString::fromStdString(
                                                  table.Fields()[static_cast<std::size_t>(column)].Name)));
        for (int row = 0; row < table.RecordCount(); ++row) {
            grid->setItem(row, column,
                          new QTableWidgetItem(QString::fromStdString(table.RecordFieldText(row, column))));
        }
    }
    layout->addWidget(grid);
    window->show();
}
