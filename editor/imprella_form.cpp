#include "editor/imprella_form.h"

#include "core/app_paths.h"
#include "core/application_exception.h"
#include "core/embedded_resources.h"
#include "core/exception_report.h"
#include "core/format.h"
#include "core/log_archive.h"
#include "core/logger.h"
#include "core/message_box.h"
#include "core/picture_files.h"
#include "core/resource_strings.h"
#include "core/text_helpers.h"
#include "core/translations.h"
#include "core/ui_utils.h"
#include "editor/background_removal.h"
#include "editor/crop_panel.h"
#include "editor/histogram_image.h"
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
#include "imaging/ghost_overlay.h"
#include "look/form_helpers.h"
#include "look/form_theme.h"
#include "look/theme_manager.h"
#include "publish/tessivar_account_key.h"
#include "publish/ui/please_wait_adapter.h"
#include "publish/ui/quillane_creator_form.h"
#include "toolbars/adjust_colors_tool_bar_form.h"
#include "toolbars/image_resize_tool_bar_form.h"
#include "toolbars/remove_background_tool_bar_form.h"
#include "toolbars/rotate_tool_bar_form.h"
#include "toolbars/tool_bar_controls.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QGridLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr TResourceString rsSavedExitQuestion{"imprellaformunit.rssavedexitquestion",
    "Changes saved. Do you want to exit the editor?"};
constexpr TResourceString rsExitSaveOperationsQuestion{"imprellaformunit.rsexitsaveoperationsquestion",
    "Do you want to exit and save image manipulation "
    "changes?\r\nYES-Exit and save  No-Exit without saving"};
constexpr TResourceString rsCloseApplicationQuestion{"imprellaformunit.rscloseapplicationquestion",
    "Are you sure you want to close the application?"};
constexpr const char* PhotoEditorCaption = "Photo Editor";
constexpr const char* EditorTitle = "Kavenda - Imprella v. 5.1  [64bit]";
constexpr int ToolAreaWidth = 260;

// Fits the view into its panel whenever the panel changes size.
class TPanelResizeFilter : public QObject {
public:
    TPanelResizeFilter(QWidget* panel, std::function<void()> resized)
        : QObject(panel), resized_(std::move(resized)) {
        panel->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            resized_();
        return false;
    }

private:
    std::function<void()> resized_;
};

// Buttons that show only their picture show their caption when they have no picture.
void ShowCaptionsWithoutArtwork(QWidget* root) {
    for (TBCButton* button : root->findChildren<TBCButton*>()) {
        if (!button->ShowCaption && button->Glyph.isNull() && !button->Caption().isEmpty()) {
            button->ShowCaption = true;
            button->update();
        }
    }
}

// The colour picker's cursor, the program's first cursor of its own.
constexpr TCursor ColorPickerCursorCode = 1;

// A cursor resource in the cursor file format, with the hot spot its first entry names.
bool LoadCursorResource(const std::string& name, QCursor& cursor) {
    const TResourceEntry* entry = Resources().Find(name, "CUR");
    if (!entry || entry->Data.size() < 22)
        return false;
    const TBytes& data = entry->Data;
    QImage image;
    if (!image.loadFromData(data.data(), int(data.size()), "cur") || image.isNull())
        return false;
    const int hotX = data[10] | (data[11] << 8);
    const int hotY = data[12] | (data[13] << 8);
    cursor = QCursor(QPixmap::fromImage(image), hotX, hotY);
    return true;
}

} // namespace

TForm1::TForm1(const std::string& programPath, const std::vector<std::string>& arguments, QWidget* parent)
    : QMainWindow(parent) {
    setObjectName("Form1");
    FormCreate(programPath, arguments);
}

TForm1::~TForm1() {
    Log(this, "Application END");
    FFormResizeTimer.stop();
    SendPackageWizzard.reset();
    QuillaneCreator.reset();
    TextWatermarkPanel.reset();
    if (ImageViewWidget)
        ImageView().SetUndoRedo(nullptr);
    FUndoRedoToolBarForm.reset();
}

TVyxBGRAImageManipulation& TForm1::ImageView() {
    return ImageViewWidget->View();
}

TEditorTool* TForm1::FindTool(const QObject* image) {
    for (TEditorTool& tool : Tools) {
        if (tool.Image == image || tool.Column == image)
            return &tool;
    }
    return nullptr;
}

TEditorTool* TForm1::Tool(const std::string& imageName) {
    for (TEditorTool& tool : Tools) {
        if (tool.Image->objectName().toStdString() == imageName)
            return &tool;
    }
    return nullptr;
}

void TForm1::RunWithWait(const std::function<void()>& step, bool marquee, const std::string& message) {
    RunWithWaitWindow(WaitWindowFactory, step, marquee, message);
}

void TForm1::FormCreate(const std::string& programPath, const std::vector<std::string>& arguments) {
    CurrentExtraFeature = 0;
    ForceClose = false;
    SetApplicationExceptionHandler(
        [this](const std::exception_ptr& error) { HandleApplicationException(error); });
    if (TLogger* logger = Logger())
        logger->SetLogTarget(TLogger::TargetFile);
    Dialogs = PlatformEditorDialogs(this);
    WaitWindowFactory = [this] { return CreatePleaseWaitWindow(this); };
    ImageOperations = std::make_unique<TEditorImageOperations>();
    ImageOperations->WaitWindowFactory = [] { return CreatePleaseWaitWindow(nullptr); };
    RenderingEnabled = true;
    FFormResizeTimer.setInterval(1000);
    connect(&FFormResizeTimer, &QTimer::timeout, this, [this] { FFormResizeTimerTimer(); });
    CropToolOpen = false;
    RotateToolOpen = false;
    ImageOperations->ImageLoaded = false;
    OpenQuillaneCreator = [this](const std::string& path, TQuillaneStoredSettings& values) {
        // A window of its own: the editor has no picture browser for it to refresh.
        QuillaneCreator = std::make_unique<TQuillaneCreatorForm>(nullptr, path, MakePleaseWaitFactory(this));
        QuillaneCreator->RefreshPictureBrowser = nullptr;
        QuillaneCreator->StoredSettings = &values;
        QuillaneCreator->show();
    };

    BuildWindow();

    ImageViewWidget = new TImageViewWidget(PanelImage);
    ImageViewWidget->setObjectName("ImageView");
    ImageViewWidget->setGeometry(0, 0, PanelImage->width(), PanelImage->height());
    ImageViewWidget->hide();
    TVyxBGRAImageManipulation& view = ImageView();
    QCursor colorPicker;
    if (LoadCursorResource("colorpicker", colorPicker)) {
        ImageViewWidget->SetCustomCursor(ColorPickerCursorCode, colorPicker);
        view.ColorPickerCursor = ColorPickerCursorCode;
    }
    view.OnCropAreaChanges = [this](TVyxBGRAImageManipulation&, TRect area, TCropAreaChangeType type) {
        CropPanel->VyxImageManipulationCropAreaChanges(area, type);
    };
    view.OnResizeCrop = [this](TVyxBGRAImageManipulation&, TRect, TPoint size) {
        CropPanel->VyxImageManipulationResizeCrop(size);
    };
    view.OnSetBitmap = [this](TVyxBGRAImageManipulation&, bool) { RefreshImageInfo(); };
    view.SetCropSelection(false);
    view.SetRotateSelection(false);
    view.SetKeepAspectRatio(false);
    view.BrushShape = false;
    view.SetBackgroundCheckers(true);
    view.SetImageOperations(ImageOperations.get());
    view.SetUndoRedo(&History());
    new TPanelResizeFilter(PanelImage, [this] {
        ImageViewWidget->setGeometry(0, 0, PanelImage->width(), PanelImage->height());
        imgBackground->setGeometry(0, 0, PanelImage->width(), PanelImage->height());
        if (PictureLoaded())
            ImageView().AdjustBoundsToImage();
    });

    CreateToolPanels();
    BuildToolColumn();
    BuildBottomBar();
    BuildMenu();
    BindToolPanels();
    imgBackground->LoadFromResource("BackgroundImage01");

    EditorMode = emNormal;
    Log(this, "Application START");
    ReadCommandLine(programPath, arguments);
    SetCaption(std::string());
    if (EditorMode == emVideoCreator)
        LockDownForVideoCreator();
    ZoomInProgress = false;
    History().OnExecute = [this](TUndoRedo&, TUndoRedoAction action, const TURCommandPtr& command) {
        ImageOperationsImageUndoRedoExecute(action, command, false);
    };
    History().OnUnExecute = [this](TUndoRedo&, TUndoRedoAction action, const TURCommandPtr& command) {
        ImageOperationsImageUndoRedoExecute(action, command, true);
    };
    XMLPropStorage.SetFileName(GetAppSettingsFileName());
    XMLPropStorage.SetRootNodePath("Settings");
    Log(this, "Application START");

    HistogramImage = new THistogramImage(FAdjustColorsToolBarForm->pnlAdjustToolbar);
    HistogramImage->setFixedSize(158, 100);
    HistogramImage->ButtonPictureNameMouse = "hstButtonMouse";
    HistogramImage->ButtonPictureName = "hstButtonNoMouse";
    static_cast<QBoxLayout*>(FAdjustColorsToolBarForm->pnlAdjustToolbar->layout())
        ->insertWidget(4, HistogramImage);
    THistogram& histogram = HistogramImage->Histogram();
    histogram.Style.BarLength = 10;
    histogram.Style.RedColor = BGRA(0xFF, 0, 0);
    histogram.Style.GreenColor = BGRA(0, 0xFF, 0);
    histogram.Style.BlueColor = BGRA(0, 0, 0xFF);
    histogram.Style.LuminanceColor = BGRA(0xFF, 0xFF, 0xFF);
    histogram.ClearOptions();
    histogram.IncludeOptions({hoBars, hoShadedBars, hoRed, hoGreen, hoBlue, hoTopMargin, hoBottomMargin,
                              hoLines, hoGradientBackground, hoLabelsOnOutput, hoBaseLine});
    HistogramImage->SizeToControl();
    HistogramImage->Redraw();

    ShadowPanel->SetUpPad();
    AccountKey = LoadTessivarAccountKey();
    XMLPropStorage.Restore();
    XMLPropStorageRestoreProperties();
    resize(1024, 710);
    setMinimumSize(1024, 710);
    setAcceptDrops(true);
}

void TForm1::ReadCommandLine(const std::string& programPath, const std::vector<std::string>& arguments) {
    CommandLine = ParseEditorCommandLine(programPath, arguments);
    for (const std::string& line : CommandLine.LogLines)
        Log(this, line);
    PicturePath = CommandLine.PicturePath;
    ImageView().Ghost().Folder = ExtractFileFolder(PicturePath);
    OperationsFileToLoad = CommandLine.OperationsFileToLoad;
    OperationsFileToSave = CommandLine.OperationsFileToSave;
    EditorMode = CommandLine.EditorMode;
    if (EditorMode == emVideoCreator) {
        pnlQuillaneTool->setEnabled(false);
        pnlQuillaneTool->hide();
    }
}

void TForm1::BuildWindow() {
    auto* central = new QWidget(this);
    central->setObjectName("pnlCentral");
    setCentralWidget(central);
    auto* rows = new QVBoxLayout(central);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    rows->addLayout(body, 1);

    PanelImageHolder = new TPanel(central);
    PanelImageHolder->setObjectName("PanelImageHolder");
    PanelImageHolder->SetBevelOuter(bvNone);
    auto* grid = new QGridLayout(PanelImageHolder);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setSpacing(0);
    PanelImage = new TPanel(PanelImageHolder);
    PanelImage->setObjectName("PanelImage");
    PanelImage->SetBevelOuter(bvNone);
    grid->addWidget(PanelImage, 0, 0);
    pnlImageRight = new TPanel(PanelImageHolder);
    pnlImageRight->setObjectName("pnlImageRight");
    pnlImageRight->setFixedWidth(15);
    pnlImageRight->SetBevelOuter(bvNone);
    new QVBoxLayout(pnlImageRight);
    pnlImageRight->layout()->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(pnlImageRight, 0, 1);
    pnlImageBottom = new TPanel(PanelImageHolder);
    pnlImageBottom->setObjectName("pnlImageBottom");
    pnlImageBottom->setFixedHeight(15);
    pnlImageBottom->SetBevelOuter(bvNone);
    new QHBoxLayout(pnlImageBottom);
    pnlImageBottom->layout()->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(pnlImageBottom, 1, 0);
    pnlImageRight->hide();
    pnlImageBottom->hide();
    imgBackground = new TImage(PanelImage);
    imgBackground->setObjectName("imgBackground");
    imgBackground->SetStretch(true);
    imgBackground->lower();
    body->addWidget(PanelImageHolder, 1);

    pnlRightToolbar = MakePanel(central, "pnlRightToolbar", true, 0, 0);
    pnlRightToolbar->setFixedWidth(ToolAreaWidth);
    pnlRightToolbar->hide();
    body->addWidget(pnlRightToolbar);

    pnlRightToolsContainer = MakePanel(central, "pnlRightToolsContainer", true, 0, 0);
    pnlRightToolsContainer->setFixedWidth(56);
    pnlRightTools = MakePanel(pnlRightToolsContainer, "pnlRightTools", true, 2, 2);
    static_cast<QBoxLayout*>(pnlRightToolsContainer->layout())->addStretch();
    body->addWidget(pnlRightToolsContainer);

    pnlBottom = MakePanel(central, "pnlBottom", false, 4, 3);
    pnlBottom->setFixedHeight(36);
    rows->addWidget(pnlBottom);
    bcbMainUndo = MakeButton(pnlBottom, "bcbMainUndo", "Undo", "Undo");
    bcbMainRedo = MakeButton(pnlBottom, "bcbMainRedo", "Redo", "Redo");
    // Picture-only buttons: the bar would squeeze them to nothing.
    for (TBCButton* button : {bcbMainUndo, bcbMainRedo})
        button->setFixedWidth(36);
}

void TForm1::BuildBottomBar() {
    static_cast<QBoxLayout*>(pnlBottom->layout())->addStretch();
    // The information and the path take a line each, in a smaller type, so both fit beside the zoom.
    TPanel* lines = MakePanel(pnlBottom, "pnlImageInfoLines", true, 0, 0);
    lblImageInfo = MakeLabel(lines, "lblImageInfo", QString());
    lblImagePath = MakeLabel(lines, "lblImagePath", QString());
    for (QLabel* label : {lblImageInfo, lblImagePath}) {
        label->setWordWrap(false);
        QFont font = label->font();
        font.setPointSizeF(font.pointSizeF() * 0.85);
        label->setFont(font);
    }
    lblImagePath->setCursor(Qt::PointingHandCursor);
    lblImageInfo->setEnabled(false);
    lblImagePath->setEnabled(false);
    OnWidgetClick(lblImagePath, [this] { lblImagePathClick(); });
    bcbMainUndo->OnClick = [this](TBCButton*) { FUndoRedoToolBarForm->bcbUndoClick(); };
    bcbMainRedo->OnClick = [this](TBCButton*) { FUndoRedoToolBarForm->bcbRedoClick(); };
}

void TForm1::BuildMenu() {
    QMenu* file = menuBar()->addMenu("File");
    file->setObjectName("miFile");
    miOpen = file->addAction(
        "Open", this, [this] { OpenActionExecute(); }, QKeySequence("Ctrl+O"));
    miSave = file->addAction(
        "Save", this, [this] { SaveActionExecute(); }, QKeySequence("Ctrl+S"));
    miSaveAs = file->addAction(
        "Save As...", this, [this] { SaveAsActionExecute(); }, QKeySequence("Ctrl+Shift+S"));
    miClose = file->addAction(
        "Close", this, [this] { CloseActionExecute(); }, QKeySequence("Ctrl+Q"));
    file->addSeparator();
    file->addAction("Show Log Folder", this, [this] { ShowLogFolderActionExecute(); })->setObjectName("miShowLogFolder");
    file->addAction("Pack today's logs to .zip file", this, [this] { actPackToZipLogsActionExecute(0); })->setObjectName("miPackTodaysLogs");
    file->addAction("Pack week's logs to .zip file", this, [this] { actPackToZipLogsActionExecute(7); })->setObjectName("miPackWeeksLogs");
    file->addSeparator();
    SendPackageToTessivar =
        file->addAction("Send to TESSIVAR", this, [this] { SendPackageToTessivarExecute(); });
    SendPackageToTessivar->setToolTip("Click to send photo(s) to Tessivar");
    SendPackageToTessivar->setEnabled(false);
    actRefreshTessivarStatus =
        file->addAction("Refresh TESSIVAR status", this, [this] { actRefreshTessivarStatusExecute(); });
    actRefreshTessivarStatus->setEnabled(false);
    QAction* accountKey = file->addAction("TESSIVAR account key...", this, [this] {
        std::string key;
        if (Dialogs.InputText && Dialogs.InputText("TESSIVAR", "Account key:", true, key)) {
            AccountKey = TrimText(key);
            SaveTessivarAccountKey(AccountKey);
        }
    });
    accountKey->setObjectName("miTessivarAccountKey");
    // Named, so that a language change reaches them.
    for (const auto& [item, name] : {std::pair<QAction*, const char*>{miOpen, "miOpen"}, {miSave, "miSave"},
                                     {miSaveAs, "miSaveAs"}, {miClose, "miClose"},
                                     {SendPackageToTessivar, "SendPackageToTessivar"},
                                     {actRefreshTessivarStatus, "actRefreshTessivarStatus"}}) {
        item->setObjectName(name);
    }
    connect(file, &QMenu::aboutToShow, this, [this] { miFileClick(); });
    // The items carry the short cuts: once the menu closes, Ctrl+S and Ctrl+Shift+S reach the actions
    // again, which check for themselves whether there is something to save.
    connect(file, &QMenu::aboutToHide, this, [this] {
        miSave->setEnabled(EditorMode == emNormal);
        miSaveAs->setEnabled(EditorMode == emNormal);
    });
    QMenu* edit = menuBar()->addMenu("Edit");
    edit->setObjectName("miEdit");
    miUndo = edit->addAction(
        "Undo", this, [this] { FUndoRedoToolBarForm->bcbUndoClick(); }, QKeySequence("Ctrl+Z"));
    miRedo = edit->addAction(
        "Redo", this, [this] { FUndoRedoToolBarForm->bcbRedoClick(); }, QKeySequence("Ctrl+Shift+Z"));
    miUndo->setObjectName("miUndo");
    miRedo->setObjectName("miRedo");
    RemoveDetectionObjectsAction = new QAction("Remove Detection Objects", this);
    RemoveDetectionObjectsAction->setShortcut(QKeySequence(Qt::Key_Delete));
    RemoveDetectionObjectsAction->setObjectName("RemoveDetectionObjectsAction");
    connect(RemoveDetectionObjectsAction, &QAction::triggered, this,
            [this] { BackgroundRemoval->RemoveDetectionObjectsActionExecute(); });
    addAction(RemoveDetectionObjectsAction);

    pmExtraFeatures = new QMenu(this);
    pmExtraFeatures->setObjectName("pmExtraFeatures");
    const char* names[] = {"miExtraFeaturesReflection", "miExtraFeaturesText", "miExtraFeaturesWatermark",
                           "miExtraFeaturesShadow", "miExtraFeaturesTexture"};
    const char* captions[] = {"Reflection", "Text", "Watermark", "Shadow", "Texture"};
    for (int i = 0; i < 5; ++i) {
        QAction* item =
            pmExtraFeatures->addAction(captions[i], this, [this, i] { cbExtraFeaturesChange(i); });
        item->setObjectName(names[i]);
    }
    connect(pmExtraFeatures, &QMenu::aboutToShow, this, [this] {
        for (QAction* item : pmExtraFeatures->actions())
            ApplyTheme(item);
    });
}

void TForm1::LockDownForVideoCreator() {
    EditorMode = emVideoCreator;
    pnlMultioperationTool->setEnabled(false);
    pnlMultioperationTool->hide();
    miOpen->setEnabled(false);
    miSave->setEnabled(false);
    miSaveAs->setEnabled(false);
    pnlCloseApplicationTool->show();
    for (QWidget* control : std::initializer_list<QWidget*>{ViewInput->pnlZoom, ViewInput->tbZoomHorizontal,
                                                            ViewInput->tbZoomVertical, ViewInput->bcbZoomMove,
                                                            ViewInput->bcbZoomIN, ViewInput->bcbZoomOUT,
                                                            ViewInput->bcbBestFit, ViewInput->bcb100Percent})
        control->hide();
    SetCaption(PicturePath.empty() ? std::string() : PicturePath);
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        QMetaObject::invokeMethod(
            this, [this] { FormShow(); }, Qt::QueuedConnection);
    }
}

void TForm1::FormShow() {
    Log(this, "FormShow - start");
    const bool videoCreator = EditorMode == emVideoCreator;
    pnlTessivarTool->setVisible(!videoCreator);
    actRefreshTessivarStatus->setEnabled(!videoCreator);
    SendPackageToTessivar->setEnabled(!videoCreator);
    ApplyThemeToControls(this);
    EnsureToolPictures();
    for (QWidget* panel : std::initializer_list<QWidget*>{this, pnlRightToolbar})
        ShowCaptionsWithoutArtwork(panel);
    if (!PicturePath.empty())
        LoadPicture(PicturePath);
    if (!OperationsFileToLoad.empty() && PictureLoaded()) {
        // The recorded edits of the video creator's operation file are shown again to be continued.
        std::error_code ignored;
        try {
            History().LoadOperationsFromFile(OperationsFileToLoad);
            operationsFileResumed_ = fs::equivalent(OperationsFileToLoad, OperationsFileToSave, ignored);
            RefreshTotalGhost();
            ImageView().ReloadFromUndoRedo();
            FUndoRedoToolBarForm->OperationsSaved = true;
        } catch (const std::exception& error) {
            Log(this, std::string("Loading the operation file failed: ") + error.what());
            AppMessageBox(error.what(), PhotoEditorCaption, MB_ICONERROR, false);
        }
    }
    _btnExtraFeature->SetCaption(pmExtraFeatures->actions().front()->text());
    const QColor border = ThemeColor("BTN_GRADIENT1_END_COLOR", QColor(0xBA, 0xBA, 0xBA));
    for (QWidget* control : std::initializer_list<QWidget*>{PanelImageHolder, TextWatermarkPanel->pnlFontColor,
                                                            TexturePanel->_pnlTextureColor,
                                                            ShadowPanel->_pnlShadowColor})
        AddBorderShapes(control, border);
    AddBorderShape(pnlRightToolsContainer, BorderRight, border);
}

int TForm1::RunMultiImageMode() {
    // No window shows in this mode: a failure is logged and told through the exit code, so the waiting
    // capture program learns of it.
    try {
        ApplyOperationsToFolder(OperationsFileToSave);
        return 0;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        LogNoThrow(this, GetExceptionReport(error));
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "Imprella: %s\n", e.what());
        } catch (...) {
        }
        return 1;
    }
}

void TForm1::ApplyOperationsToFolder(const std::string& operationsFile) {
    ::ApplyOperationsToFolder(
        *ImageOperations, PicturePath, operationsFile, [this](const std::string& path) { LoadPicture(path); },
        [this] {
            RefreshTotalGhost();
            ImageView().ReloadFromUndoRedo();
        });
}

void TForm1::SaveOperationsFile() {
    if (History().GetUndoCount() > 0) {
        History().SaveOperationsToFile(OperationsFileToSave);
        return;
    }
    // No edit is applied: the recorded list the user resumed and then undid must not be replayed on the
    // frames. Any other file stays as it is.
    if (!operationsFileResumed_)
        return;
    std::error_code error;
    if (fs::is_regular_file(OperationsFileToSave, error) && !fs::remove(OperationsFileToSave, error))
        throw std::system_error(error, "Unable to delete file \"" + OperationsFileToSave + "\"");
}

void TForm1::FormDropFiles(const std::vector<std::string>& fileNames) {
    if (fileNames.empty())
        return;
    Log(this, FORMAT("Drop file: %s", fileNames.front()));
    LoadPicture(fileNames.front());
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    std::vector<std::string> names;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            names.push_back(url.toLocalFile().toStdString());
    }
    FormDropFiles(names);
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FFormResizeTimer.start();
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && windowState() == Qt::WindowNoState)
        resize(std::max(width(), 1024), std::max(height(), 710));
}

void TForm1::miFileClick() {
    miSave->setEnabled(EditorMode == emNormal && PictureLoaded() && History().GetCount() > 0 &&
                       !FUndoRedoToolBarForm->OperationsSaved);
    miSaveAs->setEnabled(EditorMode == emNormal && PictureLoaded());
}

// --- Files and closing.

void TForm1::SetCaption(const std::string& fileName) {
    std::string caption = fileName.empty()
                              ? std::string(EditorTitle)
                              : FORMAT("%s - %s", fs::path(fileName).filename().string(), EditorTitle);
    if (EditorMode == emVideoCreator)
        caption += std::string(" - ") + "Video Creator Mode";
    setWindowTitle(QString::fromStdString(caption));
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationName(QString::fromStdString(caption));
}

void TForm1::OpenActionExecute() {
    std::string fileName;
    if (Dialogs.OpenPictureFile && Dialogs.OpenPictureFile(fileName))
        LoadPicture(fileName);
}

void TForm1::SaveActionExecute() {
    if (PictureLoaded() && History().GetCount() > 0)
        SavePicture(PicturePath);
}

void TForm1::imgCloseApplicationToolClick() {
    if (EditorMode == emVideoCreator)
        SaveOperationsFile();
    if (AppMessageBox(rsSavedExitQuestion.Text(), std::string(),
                      MB_YESNO | MB_ICONQUESTION, false) == IDYES) {
        Log(this, "Close Application Tool");
        ForceClose = true;
        close();
    }
}

bool TForm1::FormCloseQuery() {
    if (ForceClose)
        return true;
    if (EditorMode == emVideoCreator) {
        const int answer = AppMessageBox(rsExitSaveOperationsQuestion.Text(),
                                         PhotoEditorCaption, MB_YESNOCANCEL | MB_ICONQUESTION, false);
        if (answer == IDYES) {
            SaveOperationsFile();
            return true;
        }
        return answer == IDNO;
    }
    if (!PictureLoaded() || History().GetCount() == 0 || FUndoRedoToolBarForm->OperationsSaved)
        return AppMessageBox(rsCloseApplicationQuestion.Text(), PhotoEditorCaption,
                             MB_YESNO | MB_ICONQUESTION, false) != IDNO;
    const int answer = AppMessageBox(FORMAT("The image \"%s\" was modified.%sSave changes before exit ?",
                                            fs::path(PicturePath).filename().string(), "\r\n"),
                                     PhotoEditorCaption, MB_YESNOCANCEL | MB_ICONQUESTION, false);
    if (answer == IDYES) {
        SavePicture(PicturePath);
        return true;
    }
    return answer == IDNO;
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    bool allowed = false;
    try {
        allowed = FormCloseQuery();
    } catch (...) {
        HandleApplicationException(std::current_exception());
    }
    if (!allowed) {
        event->ignore();
        return;
    }
    closing_ = true;
    try {
        XMLPropStorageSavingProperties();
        XMLPropStorage.Save();
    } catch (const std::exception& error) {
        // The window still closes; the user learns what was not kept.
        Log(this, std::string("Saving the settings failed: ") + error.what());
        std::cerr << "Imprella: settings not saved while closing: " << error.what() << std::endl;
        AppMessageBox(FORMAT(rsSettingsNotSaved.Text(), std::string(error.what())), PhotoEditorCaption,
                      MB_OK | MB_ICONERROR, false);
    }
    event->accept();
}

void TForm1::ShowLogFolderActionExecute() {
    ShowInExplorer(GetAppConfigDir() + "log", false);
}

void TForm1::actPackToZipLogsActionExecute(int days) {
    PackLogsToZipFile(PhotoEditorCaption, days);
}

void TForm1::lblImagePathClick() {
    const std::string path = TrimText(PicturePath);
    if (!path.empty() && fs::exists(path))
        ShowInExplorer(path, true);
}

void TForm1::HandleApplicationException(const std::exception_ptr& error) {
    LogNoThrow(this, GetExceptionReport(error));
    std::string message = "Unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
    }
    AppMessageBox(FORMAT("%s", message), PhotoEditorCaption, MB_ICONERROR, false);
}

// --- Settings.

void TForm1::XMLPropStorageRestoreProperties() {
    Log(this, "Restoring properties from " + XMLPropStorage.FileName());
    TVyxBGRAImageManipulation& view = ImageView();
    Settings.Shadow = view.ShadowParameters();
    Settings.Texture = view.TextureParameters();
    Settings.Reflection = view.ReflectionParameters();
    RestoreEditorSettings(XMLPropStorage, Settings);
    ImageOperations->PictureBackgroundColor = Settings.PictureBackgroundColor;
    ImageOperations->SetJPGCompressionQuality(Settings.JPGCompressionQuality);
    ImageOperations->PNGCompressionLevel = Settings.PNGCompressionLevel;
    view.SetShadowParameters(Settings.Shadow);
    view.SetTextureParameters(Settings.Texture);
    view.SetReflectionParameters(Settings.Reflection);
    if (!Settings.TextureFileName.empty() && fs::is_regular_file(Settings.TextureFileName)) {
        try {
            TexturePanel->LoadTexture(Settings.TextureFileName);
        } catch (const std::exception& error) {
            Log(this, std::string("The texture could not be loaded: ") + error.what());
        }
    }
    try {
        SetTranslationLanguage(Settings.ApplicationLanguage);
    } catch (const std::exception& error) {
        Log(this, std::string("The language could not be switched: ") + error.what());
    }
    LoadButtonPictures();
    CloseAllTools(true);
    CropPanel->FillProportionPresets();
    CropPanel->SetProportionPreset(TVyxBGRAImageManipulation::GetDefaultAspectRatio(), true);
    const int width = XMLPropStorage.ReadInteger("Form1_Width", 1024);
    const int height = XMLPropStorage.ReadInteger("Form1_Height", 710);
    resize(std::max(width, 1024), std::max(height, 710));
    if (Settings.Maximized)
        setWindowState(Qt::WindowMaximized);
    Log(this, "Restoring properties done.");
}

void TForm1::LoadButtonPictures() {
    const std::pair<TBCButton*, const char*> buttons[] = {
        {ViewInput->bcbZoomMove, "ZoomMove"},
        {ViewInput->bcbZoomIN, "ZoomIn"},
        {ViewInput->bcbZoomOUT, "ZoomOut"},
        {ViewInput->bcbBestFit, "BestFit"},
        {ViewInput->bcb100Percent, "OriginalSize"},
        {bcbMainUndo, "Undo"},
        {CropPanel->bcbTotalGhost, "bcbTotalGhost"},
        {CropPanel->bcbCropHorizontalAlignment, "alignmentCenteredHorizontally"},
        {CropPanel->bcbCropVerticalAlignment, "alignmentCenteredVertically"},
        {CropPanel->bcbCropOrientation, "CropOrientation"},
    };
    for (const auto& [button, picture] : buttons) {
        QPixmap glyph;
        if (LoadThemeImage(glyph, picture) && !glyph.isNull()) {
            button->Glyph = glyph;
            button->update();
        }
    }
    // These buttons show only their picture once it exists.
    for (TBCButton* button : {ViewInput->bcbBestFit, ViewInput->bcb100Percent, CropPanel->bcbCropOrientation,
                              CropPanel->bcbCropHorizontalAlignment, CropPanel->bcbCropVerticalAlignment}) {
        if (!button->Glyph.isNull())
            button->SetCaption(QString());
    }
    // A picture-only button of the bottom bar needs no more room than its picture.
    for (TBCButton* button : {ViewInput->bcbZoomMove, ViewInput->bcbBestFit, ViewInput->bcb100Percent}) {
        if (!button->Glyph.isNull() && (!button->ShowCaption || button->Caption().isEmpty()))
            button->setMinimumWidth(36);
    }
    const std::pair<QAction*, const char*> items[] = {
        {miOpen, "EditorMenuOpen"},   {miSave, "EditorMenuSave"}, {miSaveAs, "EditorMenuSaveAs"},
        {miClose, "EditorMenuClose"}, {miUndo, "EditorMenuUndo"}, {miRedo, "EditorMenuRedo"},
    };
    for (const auto& [item, picture] : items) {
        QPixmap icon;
        if (LoadThemeImage(icon, picture) && !icon.isNull())
            item->setIcon(QIcon(icon));
    }
}

void TForm1::XMLPropStorageSavingProperties() {
    TVyxBGRAImageManipulation& view = ImageView();
    Settings.PictureBackgroundColor = ImageOperations->PictureBackgroundColor;
    Settings.JPGCompressionQuality = ImageOperations->JPGCompressionQuality;
    Settings.PNGCompressionLevel = ImageOperations->PNGCompressionLevel;
    Settings.Maximized = isMaximized();
    Settings.Shadow = view.ShadowParameters();
    Settings.Texture = view.TextureParameters();
    Settings.TextureFileName = TexturePanel->TextureHint;
    Settings.Reflection = view.ReflectionParameters();
    SaveEditorSettings(XMLPropStorage, Settings);
    if (!isMaximized()) {
        XMLPropStorage.WriteInteger("Form1_Left", x());
        XMLPropStorage.WriteInteger("Form1_Top", y());
        XMLPropStorage.WriteInteger("Form1_Width", width());
        XMLPropStorage.WriteInteger("Form1_Height", height());
    }
}

void TForm1::FFormResizeTimerTimer() {
    if (PictureLoaded()) {
        BackgroundRemoval->PreviewRefresh();
        if (FAdjustColorsToolBarForm->pnlAdjustToolbar->isVisible())
            AdjustColors(false);
    }
    FFormResizeTimer.stop();
}
