// TForm1's tools: the tool panels and their binding, the tool column, opening and closing a tool, the
// web presentation tool and the presentation service's account and sending.
#include "editor/imprella_form.h"

#include "core/logger.h"
#include "core/message_box.h"
#include "core/resource_strings.h"
#include "core/text_helpers.h"
#include "editor/background_removal.h"
#include "editor/crop_panel.h"
#include "editor/reflection_toolbar_form.h"
#include "editor/send_package_wizzard.h"
#include "editor/shadow_panel.h"
#include "editor/tessivar_tool_bar_form.h"
#include "editor/text_watermark_panel.h"
#include "editor/texture_panel.h"
#include "editor/undo_redo_tool_bar_form.h"
#include "editor/view_input.h"
#include "imageview/image_view.h"
#include "imageview/image_view_widget.h"
#include "look/components.h"
#include "look/form_helpers.h"
#include "look/form_theme.h"
#include "look/theme_manager.h"
#include "publish/tessivar_account_key.h"
#include "toolbars/adjust_colors_tool_bar_form.h"
#include "toolbars/image_resize_tool_bar_form.h"
#include "toolbars/remove_background_tool_bar_form.h"
#include "toolbars/rotate_tool_bar_form.h"
#include "toolbars/tool_bar_controls.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QMenu>
#include <QPainter>

#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

constexpr TResourceString rsQuillaneNeedsPicture{"imprellaformunit.rsquillaneneedspicture",
    "QUILLANE Creator can't open without any image loaded!"};
constexpr TResourceString rsExecuteOperationQuestion{"imprellaformunit.rsexecuteoperationquestion",
    "Do you really want to execute that operation?"};

constexpr TResourceString rsEnterAccountKey{"imprellaformunit.rsenteraccountkey",
    "Please enter your TESSIVAR account key to send packages."};

// Stops the tool switches from rendering the view until it ends, however it ends.
class TRenderingPause {
public:
    explicit TRenderingPause(bool& rendering) : rendering_(rendering), saved_(rendering) {
        rendering_ = false;
    }
    ~TRenderingPause() { rendering_ = saved_; }
    TRenderingPause(const TRenderingPause&) = delete;
    TRenderingPause& operator=(const TRenderingPause&) = delete;

private:
    bool& rendering_;
    bool saved_;
};

// Hover of a tool button picture.
class THoverFilter : public QObject {
public:
    THoverFilter(QWidget* image, std::function<void(bool)> hovered)
        : QObject(image), hovered_(std::move(hovered)) {
        image->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Enter)
            hovered_(true);
        else if (event->type() == QEvent::Leave)
            hovered_(false);
        return false;
    }

private:
    std::function<void(bool)> hovered_;
};

// A picture with the tool's initials when the program carries none for it.
void EnsureToolPicture(TImage* image) {
    if (!image->Picture().isNull())
        return;
    const QString text = image->property("Initials").toString();
    QPixmap picture(36, 36);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(70, 70, 70));
    painter.setBrush(QColor(250, 250, 250));
    painter.drawRoundedRect(QRectF(1, 1, 34, 34), 6, 6);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, text);
    painter.end();
    image->SetPicture(picture);
}

} // namespace

void TForm1::CreateToolPanels() {
    TVyxBGRAImageManipulation* view = &ImageView();
    FRemoveBackgroundToolBarForm =
        TBaseToolBarForm::CreateToolBar<TRemoveBackgroundToolBarForm>(this, view, ToolBarKindApply);
    FRotateToolBarForm = TBaseToolBarForm::CreateToolBar<TRotateToolBarForm>(this, view, ToolBarKindApply);
    FUndoRedoToolBarForm =
        TBaseToolBarForm::CreateToolBar<TUndoRedoToolBarForm>(this, view, ToolBarKindApply, *ImageOperations);
    FAdjustColorsToolBarForm =
        TBaseToolBarForm::CreateToolBar<TAdjustColorsToolBarForm>(this, view, ToolBarKindApply);
    FImageResizeToolBarForm =
        TBaseToolBarForm::CreateToolBar<TImageResizeToolBarForm>(this, view, ToolBarKindApply);
    FTessivarToolBarForm =
        TBaseToolBarForm::CreateToolBar<TTessivarToolBarForm>(this, view, ToolBarKindApply);
    FReflectionToolbarForm = TBaseToolBarForm::CreateToolBar<TExtraFeatureReflectionToolbarForm>(
        this, view, ToolBarKindApply, *ImageOperations);
    for (TBaseToolBarForm* toolbar : std::initializer_list<TBaseToolBarForm*>{
             FRemoveBackgroundToolBarForm.get(), FRotateToolBarForm.get(), FAdjustColorsToolBarForm.get(),
             FImageResizeToolBarForm.get(), FTessivarToolBarForm.get()})
        toolbar->SetPictureHistory(&History());

    QBoxLayout* area = static_cast<QBoxLayout*>(pnlRightToolbar->layout());
    for (QWidget* panel : std::initializer_list<QWidget*>{
             FRotateToolBarForm->pnlRotateToolbar, FAdjustColorsToolBarForm->pnlAdjustToolbar,
             FRemoveBackgroundToolBarForm->pnlBackgroundToolbar, FUndoRedoToolBarForm->pnlUndoRedoToolbar,
             FUndoRedoToolBarForm->pnlMultiPictures, FImageResizeToolBarForm->pnlImageResizeToolbar,
             FTessivarToolBarForm->pnlTessivarToolbar}) {
        panel->setParent(pnlRightToolbar);
        area->addWidget(panel);
        panel->hide();
    }
    CropPanel = std::make_unique<TCropPanel>(*this, pnlRightToolbar);
    ViewInput =
        std::make_unique<TViewInput>(*this, pnlRightToolbar, pnlBottom, pnlImageRight, pnlImageBottom);
    area->addWidget(CropPanel->pnlCropToolbar);
    area->addWidget(ViewInput->pnlImageManipulationToolbar);

    pnlTextWatermarkToolbar = MakePanel(pnlRightToolbar, "pnlTextWatermarkToolbar", true, 2, 4);
    SetComponentTag(pnlTextWatermarkToolbar, 688);
    MakeTitle(pnlTextWatermarkToolbar, "lblExtraFeaturesTitle", "EXTRA FEATURES");
    _btnExtraFeature = MakeButton(pnlTextWatermarkToolbar, "_btnExtraFeature", "Reflection");
    QWidget* reflection = FReflectionToolbarForm->pnlExtraFeatureReflectionToolbar;
    reflection->setParent(pnlTextWatermarkToolbar);
    pnlTextWatermarkToolbar->layout()->addWidget(reflection);
    reflection->hide();
    TextWatermarkPanel = std::make_unique<TTextWatermarkPanel>(*this, pnlTextWatermarkToolbar);
    ShadowPanel = std::make_unique<TShadowPanel>(*this, pnlTextWatermarkToolbar);
    TexturePanel = std::make_unique<TTexturePanel>(*this, pnlTextWatermarkToolbar);
    static_cast<QBoxLayout*>(pnlTextWatermarkToolbar->layout())->addStretch();
    pnlTextWatermarkToolbar->hide();
    area->addStretch();

    BackgroundRemoval = std::make_unique<TBackgroundRemoval>(*this);
    ViewInput->ResetViewDrag();
}

void TForm1::BuildToolColumn() {
    struct TToolEntry {
        const char* Image;
        const char* Column;
        const char* Hint;
        const char* Initials;
        QWidget* Panel;
        const char* LogLine;
        bool Fills;
    };
    const TToolEntry entries[] = {
        {"imgRotateTool", "pnlRotateTool", "Rotate Tool", "Rot", FRotateToolBarForm->pnlRotateToolbar,
         "Opened RotateTool", false},
        {"imgCropTool", "pnlCropTool", "Crop Tool", "Crop", CropPanel->pnlCropToolbar, "Opened CropTool",
         false},
        {"imgAdjustTool", "pnlAdjustTool", "Adjust Colors Tool", "Adj",
         FAdjustColorsToolBarForm->pnlAdjustToolbar, "Opened AdjustTool", false},
        {"imgBackgroundTool", "pnlBackgroundTool", "Remove Background Tool", "Bg",
         FRemoveBackgroundToolBarForm->pnlBackgroundToolbar, "Opened BackgroundTool", false},
        {"imgImageManipulationTool", "pnlImageManipulationTool", "Image Manipulations Tool", "Br",
         ViewInput->pnlImageManipulationToolbar, "Opened ImageManipulationTool", true},
        {"imgUndoRedoTool", "pnlUndoRedoTool", "Undo/Redo Tool", "Hist",
         FUndoRedoToolBarForm->pnlUndoRedoToolbar, "Opened UndoRedoTool", true},
        {"imgResizeTool", "pnlImageResizeTool", "Resize Tool", "Size",
         FImageResizeToolBarForm->pnlImageResizeToolbar, "Opened ImageResizeTool", false},
        {"imgExtraFeaturesTool", "pnlTextWatermark", "Extra Features", "Fx", pnlTextWatermarkToolbar,
         "Opened TextWatermarkTool", true},
        {"imgTessivarTool", "pnlTessivarTool", "TESSIVAR account status", "Acc",
         FTessivarToolBarForm->pnlTessivarToolbar, "Opened TessivarTool", true},
        {"imgMultioperationTool", "pnlMultioperationTool", "Multioperation Tool", "All",
         FUndoRedoToolBarForm->pnlMultiPictures, "Opened MultioperationTool", true},
        {"imgQuillaneTool", "pnlQuillaneTool", "QUILLANE Tool", "Web", nullptr, "Opened QUILLANE Tool",
         false},
    };
    for (const TToolEntry& entry : entries) {
        TPanel* column = MakePanel(pnlRightTools, entry.Column, true, 0, 4);
        column->setFixedSize(48, 48);
        auto* image = new TImage(column);
        image->setObjectName(entry.Image);
        image->setToolTip(entry.Hint);
        image->SetCenter(true);
        AddToParentLayout(image);
        image->OnClick = [this](TImage* sender) { imgToolClick(sender); };
        new THoverFilter(image, [this, image](bool entered) { ToolMouseEnter(image, entered); });
        ApplyTheme(image);
        image->setProperty("Initials", entry.Initials);
        EnsureToolPicture(image);
        Tools.push_back(TEditorTool{image, column, entry.Panel, entry.LogLine, entry.Fills});
    }
    pnlQuillaneTool = Tool("imgQuillaneTool")->Column;
    pnlTessivarTool = Tool("imgTessivarTool")->Column;
    pnlMultioperationTool = Tool("imgMultioperationTool")->Column;
    pnlTessivarTool->hide();

    pnlCloseApplicationTool = MakePanel(pnlRightTools, "pnlCloseApplicationTool", true, 0, 4);
    pnlCloseApplicationTool->setFixedSize(48, 48);
    auto* close = new TImage(pnlCloseApplicationTool);
    close->setObjectName("imgCloseApplicationTool");
    close->setToolTip("Save Image Operations and return to Video Creator");
    close->SetCenter(true);
    AddToParentLayout(close);
    close->OnClick = [this](TImage*) { imgCloseApplicationToolClick(); };
    ApplyTheme(close);
    close->setProperty("Initials", "OK");
    EnsureToolPicture(close);
    pnlCloseApplicationTool->hide();

    Panel4 = MakePanel(pnlRightTools, "Panel4", true, 0, 4);
    Panel4->setFixedSize(48, 48);
    auto* toggle = new TImage(Panel4);
    toggle->setObjectName("Image3");
    toggle->setToolTip("Show/Hide Toolbar");
    toggle->SetCenter(true);
    AddToParentLayout(toggle);
    toggle->OnClick = [this](TImage*) { Image3Click(); };
    Panel4->hide();
}

void TForm1::BindToolPanels() {
    FRotateToolBarForm->OnRotateApplied = [this](TRotateToolBarForm*) {
        SyncHistoryPicture();
        ShowPictureSizeInFields(); // a rotated picture is larger
        FitToWindow();
    };
    FRotateToolBarForm->RunWithWaitWindow = [this](const std::function<void()>& step) { RunWithWait(step); };
    FRotateToolBarForm->ChooseColor = [this](TBGRAPixel& color) {
        return Dialogs.ChooseColor && Dialogs.ChooseColor(color);
    };
    TUndoRedoToolBarForm& undoRedo = *FUndoRedoToolBarForm;
    undoRedo.WaitWindowFactory = [this] {
        return WaitWindowFactory ? WaitWindowFactory() : CreateSilentWaitWindow();
    };
    undoRedo.FitToWindow = [this] { FitToWindow(); };
    undoRedo.RefreshTotalGhost = [this] { RefreshTotalGhost(); };
    undoRedo.OnRedo = [this](TUndoRedoToolBarForm*) { FImageResizeToolBarForm->LoadImageSize(false); };
    undoRedo.OnUndo = [this](TUndoRedoToolBarForm*) { FImageResizeToolBarForm->LoadImageSize(false); };
    undoRedo.OnAfterUndoRedo = [this](TUndoRedoToolBarForm*) { FUndoRedoToolBarFormAfterUndoRedo(); };
    undoRedo.OnApplyToAll = [this](TUndoRedoToolBarForm*, const std::string& fileName) {
        LoadPicture(fileName);
    };
    undoRedo.OnChangeNameOfTheOpenFile = [this](TUndoRedoToolBarForm*, const std::string& newName) {
        FUndoRedoToolBarFormChangeNameOfTheOpenFile(newName);
    };
    undoRedo.OnOperationListClick = [this](TUndoRedoToolBarForm*) { FitToWindow(); };
    FAdjustColorsToolBarForm->OnTimer = [this] {
        if (!PictureLoaded())
            return;
        AdjustColors(false);
        FAdjustColorsToolBarForm->tmrAdjustColors.stop();
    };
    FAdjustColorsToolBarForm->bcbAdjustColorsApply->OnClick = [this](TBCButton*) {
        bcbAdjustColorsApplyClick();
    };
    FImageResizeToolBarForm->OnImageResize = [this](TImageResizeToolBarForm*, std::int32_t width,
                                                    std::int32_t height) {
        FImageResizeToolBarFormImageResize(width, height);
    };
    FImageResizeToolBarForm->ShowMessage = [](const std::string& text) {
        AppMessageBox(text, "RESIZE", MB_ICONINFORMATION, false);
    };
    FTessivarToolBarForm->bcbSendToTessivar1->OnClick = [this](TBCButton*) {
        actRefreshTessivarStatusExecute();
    };
    FTessivarToolBarForm->bcbSendToTessivar->OnClick = [this](TBCButton*) { SendPackageToTessivarExecute(); };
    FReflectionToolbarForm->WaitWindowFactory = [this] {
        return WaitWindowFactory ? WaitWindowFactory() : CreateSilentWaitWindow();
    };
    FReflectionToolbarForm->OnReflectionApplied = [this] { SyncHistoryPicture(); };
    FReflectionToolbarForm->ShowLineHint = [this](bool nearLine) {
        ImageViewWidget->setToolTip(nearLine ? "Change position of Reflection Effect Line" : "");
        ImageViewWidget->setCursor(nearLine ? Qt::SplitVCursor : Qt::ArrowCursor);
    };
    _btnExtraFeature->OnClick = [this](TBCButton*) {
        pmExtraFeatures->popup(_btnExtraFeature->mapToGlobal(QPoint(0, _btnExtraFeature->height())));
    };
    TPanel* swatch = FRemoveBackgroundToolBarForm->pnlBackgroundColor;
    SetControlColor(swatch, clWhite);
    AddBorderShapes(swatch, ThemeColor("BTN_GRADIENT1_END_COLOR", QColor(0xBA, 0xBA, 0xBA)));
}

void TForm1::EnsureToolPictures() {
    for (TEditorTool& tool : Tools)
        EnsureToolPicture(tool.Image);
}

void TForm1::imgToolClick(QObject* sender) {
    TEditorTool* tool = FindTool(sender);
    if (!tool)
        return;
    if (ComponentTag(tool->Column) == 1)
        ShowToolPanel(false, nullptr, true);
    else
        OpenTool(tool->Image, true);
}

void TForm1::ToolMouseEnter(QObject* sender, bool entered) {
    TEditorTool* tool = FindTool(sender);
    if (!tool || ComponentTag(tool->Column) == 1)
        return;
    const char* key = entered ? "ACTIVE_TOOL_PANEL_COLOR" : "INACTIVE_TOOL_PANEL_COLOR";
    SetControlColor(tool->Column,
                    ThemeManager() ? ThemeManager()->GetColor(key) : (entered ? 0xF2F2F2 : 0xC0C0C0));
}

void TForm1::ShowRightToolbar(bool show) {
    if (pnlRightToolbar->isVisible() == show)
        return;
    pnlRightToolbar->setVisible(show);
    if (QLayout* layout = centralWidget()->layout())
        layout->activate();
    if (PictureLoaded()) {
        TVyxBGRAImageManipulation& view = ImageView();
        view.AdjustBoundsToImage();
        view.SetBounds(view.Left(), view.Top(), view.Width() + 1, view.Height());
        view.SetBounds(view.Left(), view.Top(), view.Width() - 1, view.Height());
    }
}

void TForm1::ShowToolPanel(bool show, QObject* tool, bool changeToolArea) {
    const bool close = !show || !tool || !FindTool(tool);
    {
        const TRenderingPause pause(RenderingEnabled);
        if (changeToolArea)
            ShowRightToolbar(show);
        if (close)
            CloseAllTools(changeToolArea);
        else
            OpenTool(tool, changeToolArea);
    }
    // What the closed tool drew on the view (the crop frame, the rotate grid) goes.
    if (close && changeToolArea && RenderingEnabled && PictureLoaded())
        ImageView().RenderAndRepaint();
}

void TForm1::Image3Click() {
    ShowToolPanel(!pnlRightToolbar->isVisible(), nullptr, true);
}

void TForm1::OpenTool(QObject* sender, bool show) {
    TEditorTool* tool = FindTool(sender);
    if (!tool)
        return;
    TVyxBGRAImageManipulation& view = ImageView();
    std::optional<TRenderingPause> pause(std::in_place, RenderingEnabled);
    RefreshTotalGhost();
    CloseAllTools(show);
    const std::string name = tool->Image->objectName().toStdString();
    const bool web = name == "imgQuillaneTool";
    if (show)
        ShowRightToolbar(!web);
    SetComponentTag(tool->Column, 1);
    ApplyTheme(tool->Image);
    if (show) {
        Log(this, tool->LogLine);
        QWidget* panel = tool->Panel;
        if (panel && !tool->Fills && ComponentTag(panel) > 0)
            panel->setFixedHeight(ComponentTag(panel));
        if (name == "imgRotateTool") {
            ViewInput->ResetViewDrag();
            RotateToolOpen = true;
            if (PictureLoaded())
                view.SetRotateSelection(true);
        } else if (name == "imgCropTool") {
            CropPanel->OpenTool();
        } else if (name == "imgAdjustTool") {
            FAdjustColorsToolBarForm->tmrAdjustColors.start();
        } else if (name == "imgBackgroundTool") {
            BackgroundRemoval->OpenTool();
        } else if (name == "imgImageManipulationTool") {
            ViewInput->OpenTool();
        } else if (name == "imgResizeTool") {
            FImageResizeToolBarForm->LoadImageSize(false);
        } else if (name == "imgExtraFeaturesTool") {
            TextWatermarkPanel->OpenTool();
        } else if (name == "imgTessivarTool") {
            actRefreshTessivarStatusExecute();
        }
        if (panel)
            panel->show();
        if (name == "imgBackgroundTool")
            BackgroundRemoval->PreviewRefresh();
        if (name == "imgExtraFeaturesTool")
            cbExtraFeaturesChange(CurrentExtraFeature);
        if (web) {
            OpenQuillaneTool(PicturePath);
            SetComponentTag(tool->Column, 0);
            ApplyTheme(tool->Image);
        }
    }
    pause.reset();
    if (RenderingEnabled && PictureLoaded())
        view.RenderAndRepaint();
}

void TForm1::CloseAllTools(bool reset) {
    if (!reset)
        return;
    TVyxBGRAImageManipulation& view = ImageView();
    BackgroundRemoval->CloseTool();
    view.SetShadowSelection(false);
    view.SetTextureSelection(false);
    ShadowPanel->cbShadow->SetChecked(false);
    TexturePanel->cbTexture->SetChecked(false);
    TextWatermarkPanel->cbAddText->SetChecked(false);
    view.ZoomMoveEnable = false;
    ViewInput->bcbZoomMove->SetDown(false);
    view.ColorPicker = false;
    view.SetCropSelection(false);
    view.SetRotateSelection(false);
    view.BrushShape = false;
    for (TEditorTool& tool : Tools) {
        // Shown in the tool area even while the area itself is hidden.
        if (tool.Panel && !tool.Panel->isHidden()) {
            if (tool.Panel == ViewInput->pnlImageManipulationToolbar)
                ViewBackupBitmap = view.ResampledBitmap;
            tool.Panel->hide();
        }
        SetComponentTag(tool.Column, 0);
        ApplyTheme(tool.Image);
        EnsureToolPicture(tool.Image);
    }
    CropToolOpen = false;
    RotateToolOpen = false;
    SetComponentTag(pnlCloseApplicationTool, 0);
    if (PictureLoaded() && !ViewBackupBitmap.Empty())
        view.ResampledBitmap = ViewBackupBitmap;
    if (RenderingEnabled && PictureLoaded())
        view.RenderAndRepaint();
}

void TForm1::OpenQuillaneTool(const std::string& picturePath) {
    if (picturePath.empty() || !fs::exists(picturePath)) {
        Log(this, "QUILLANE Tool not opened - file does not exist");
        AppMessageBox(rsQuillaneNeedsPicture.Text(), std::string(),
                      MB_ICONEXCLAMATION, false);
        return;
    }
    if (History().GetCount() == 0) {
        if (AppMessageBox(rsExecuteOperationQuestion.Text(), std::string(),
                          MB_YESNO | MB_ICONQUESTION, false) != IDYES)
            return;
    } else {
        const int answer = Dialogs.Question(
            QApplication::applicationName().toStdString(),
            std::string("Do you really want to execute that operation?") + "\n" +
                "You have not approved operations, do you want to go to Multi Image Manipulations Tool?",
            {"Go to Quillane", "Multi Operations", "Cancel"});
        if (answer == 1) {
            OpenTool(Tool("imgMultioperationTool")->Image, true);
            return;
        }
        if (answer != 0)
            return;
    }
    if (OpenQuillaneCreator)
        OpenQuillaneCreator(picturePath, Settings.Quillane);
}

bool TForm1::EnsureAccountKey() {
    if (!AccountKey.empty())
        return true;
    std::string key;
    if (Dialogs.InputText && Dialogs.InputText("TESSIVAR", "Account key:", true, key) &&
        !TrimText(key).empty()) {
        AccountKey = TrimText(key);
        SaveTessivarAccountKey(AccountKey);
        return true;
    }
    return false;
}

void TForm1::actRefreshTessivarStatusExecute() {
    if (!FTessivarToolBarForm || AccountKey.empty())
        return;
    FTessivarToolBarForm->RefreshAccountStatus(Settings.TessivarURL, AccountKey);
}

void TForm1::SendPackageToTessivarExecute() {
    if (!EnsureAccountKey()) {
        AppMessageBox(rsEnterAccountKey.Text(), std::string(),
                      MB_ICONEXCLAMATION, false);
        return;
    }
    if (!SendPackageWizzard)
        SendPackageWizzard = std::make_unique<TfrmSendPackageWizzard>(this);
    SendPackageWizzard->Open(PicturePath, AccountKey, Settings.TessivarURL);
}
