#include "mainwindow/form1.h"

#include "camera/camera.h"
#include "camera/camera_manager.h"
#include "camera/simulated/mock_camera_detector.h"
#include "core/app_paths.h"
#include "core/application_exception.h"
#include "core/config_folder.h"
#include "core/file_utils.h"
#include "core/format.h"
#include "core/log_archive.h"
#include "core/logger.h"
#include "core/message_box.h"
#include "core/resource_strings.h"
#include "core/shipped_files.h"
#include "core/translations.h"
#include "core/common_exceptions.h"
#include "core/text_helpers.h"
#include "core/ui_model.h"
#include "core/ui/form_translator.h"
#include "core/ui_utils.h"
#include "core/uievents.h"
#include "core/version.h"
#include "imageview/image_view_widget.h"
#include "imaging/image_operations.h"
#include "imaging/image_processor.h"
#include "imaging/picture_colors.h"
#include "look/bgra_controls.h"
#include "look/components.h"
#include "look/form_helpers.h"
#include "look/please_wait_form.h"
#include "look/standard_controls.h"
#include "mainwindow/arm_panel.h"
#include "mainwindow/camera_panel.h"
#include "mainwindow/camera_tabs.h"
#include "mainwindow/camera_ui_listener.h"
#include "mainwindow/camera_vendor_detection.h"
#include "mainwindow/close_handshake.h"
#include "mainwindow/error_panel.h"
#include "mainwindow/lights_panel.h"
#include "mainwindow/lights_standby.h"
#include "mainwindow/live_view_overlays.h"
#include "mainwindow/main_actions.h"
#include "mainwindow/picture_browser_panel.h"
#include "mainwindow/picture_taking.h"
#include "mainwindow/platform_ui_listeners.h"
#include "mainwindow/preset_record.h"
#include "mainwindow/presets_panel.h"
#include "mainwindow/program_panel.h"
#include "mainwindow/theme_colors.h"
#include "mainwindow/tool_switcher.h"
#include "mainwindow/crop_tool_panel.h"
#include "mainwindow/remove_background_tool.h"
#include "mainwindow/text_watermark_tool_panel.h"
#include "mainwindow/turntable_panel.h"
#include "platform/platform.h"
#include "platform/platform_delay.h"
#include "platform/platform_detector.h"
#include "platform/platform_manager.h"
#include "platform/platform_runtime.h"
#include "programs/background_removal_runner.h"
#include "programs/mask_and_photo_toolbar.h"
#include "programs/mem_table.h"
#include "programs/presets_manager.h"
#include "programs/super_focus_runner.h"
#include "programs/super_focus_toolbar.h"
#include "programs/ui/clipora_toolbar_forms.h"
#include "programs/ui/mask_and_photo_toolbar_form.h"
#include "programs/ui/super_focus_toolbar_form.h"
#include "programs/ui/picture_preview_form.h"
#include "publish/quillane_presentation.h"
#include "publish/ui/quillane_creator_form.h"
#include "publish/ui/video_creator_form.h"
#include "toolbars/adjust_colors_tool_bar_form.h"
#include "toolbars/crop_tool_bar_form.h"
#include "toolbars/image_resize_tool_bar_form.h"
#include "toolbars/remove_background_tool_bar_form.h"
#include "toolbars/rotate_tool_bar_form.h"
#include "toolbars/tool_bar_controls.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMetaObject>
#include <QScreen>
#include <QShowEvent>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

constexpr TResourceString rsNoPicturePath{"mainunit.rsnopicturepath",
                                          "You have not set picture path.\r\nApplication will close now."};
constexpr TResourceString rsNoCameraModel{
    "mainunit.rsnocameramodel", "You have not selected your camera model.\r\nApplication will close now."};
constexpr TResourceString rsInitializationError{"mainunit.rsinitializationerror",
                                                "Application initialization error: %s"};
constexpr TResourceString rsProcessingCommands{"mainunit.rsprocessingcommands",
                                               "Processing (Commands: %d, Processes: %d/%d)..."};

constexpr int HtmlViewerMargin = 20;
constexpr int ToolIconsWidth = 60;
constexpr int LeftToolbarWidth = 270;
constexpr int RightToolbarWidth = 168;

std::int64_t TickNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

TMainWindowDevices ProgramDevices() {
    if (!UIModel() || !CameraManager() || !PlatformManager() || !BoomtrakManager()) {
        throw std::runtime_error("The capture program's devices are not initialised");
    }
    return TMainWindowDevices{*UIModel(), *CameraManager(), *PlatformManager(), *BoomtrakManager()};
}

} // namespace

TForm1::TForm1(QWidget* parent, std::shared_ptr<IStartUpQuestions> questions)
    : QMainWindow(parent), devices_(ProgramDevices()),
      questions_(questions ? std::move(questions) : std::make_shared<TStartUpQuestions>()) {
    setObjectName("Form1");
    setWindowTitle(QString::fromUtf8(KavendaProgramVersion));
    setMinimumSize(MainWindowMinWidth, MainWindowMinHeight);
    resize(MainWindowMinWidth, MainWindowMinHeight);
    FormCreate();
}

TForm1::~TForm1() {
    destroying_ = true;
    SetLogFailureListener(nullptr);
    if (standbyForm_) {
        // The window goes with the form's children, after the standby it would wake.
        standbyForm_->OnClosed = nullptr;
    }
    SetApplicationExceptionHandler(nullptr);
    alive_.reset();
    for (const std::function<void()>& reset : modelResets_) {
        reset();
    }
    for (std::int32_t i = 0; i < devices_.Cameras.GetCameraCount(); ++i) {
        if (TCamera* camera = devices_.Cameras.GetCameraByIndex(i)) {
            camera->OnPictureDownloaded = nullptr;
        }
    }
    if (TPlatform* platform = devices_.Platforms.ConnectedPlatform()) {
        platform->OnSettingsChange = nullptr;
    }
    devices_.Cameras.SetOnCurrentCameraChanged(nullptr);
    if (cameraListener_) {
        devices_.Cameras.UIEventManager().RemoveListener(cameraListener_);
    }
    if (backgroundRemoval_) {
        devices_.Cameras.UIEventManager().RemoveListener(backgroundRemoval_);
    }
    if (platformListener_) {
        devices_.Platforms.EventManager->RemoveListener(platformListener_);
    }
    if (armListener_) {
        devices_.Arm.EventManager->RemoveListener(armListener_);
    }
    devices_.Model.ImageView = nullptr;
    if (TLogger* logger = Logger()) {
        logger->SetLogStrings(nullptr);
    }
}

// ---- creation ----

void TForm1::FormCreate() {
    Log(this, "Starting application...");
    Log(this, "AppDir: " + GetAppDir());
    lastActivityTick_ = TickNow();
    WireUIModel();
    SetApplicationExceptionHandler([this](const std::exception_ptr& error) { HandleApplicationException(error); });
    initialised_ = false;
    actions_ = std::make_unique<TMainActions>(this);
    BuildLayout();

    imageOperations_ = std::make_unique<TImageOperations>();
    TVyxBGRAImageManipulation& view = ImageView();
    view.SetImageOperations(imageOperations_.get());
    view.SetVisible(false);
    devices_.Model.ImageView = &view;

    TUIModel& model = devices_.Model;
    imageProcessor_ = std::make_unique<TImageProcessor>(TImageProcessorSettings{
        model.ImageProcessorThreadPriority(), model.ImageProcessorThreadMaxCount(),
        model.ImageProcessorCommandsMaxCount()});
    imageProcessor_->OnError = [this](TImageProcessor&, const std::exception_ptr& error) {
        ShowImageProcessorError(error);
    };
    if (TLogger* logger = Logger()) {
        logger->SetLogTarget(TLogger::TargetFile);
    }
    // A log that cannot be written is shown once; the line may be lost on any thread.
    SetLogFailureListener([this](const std::string& text) {
        QMetaObject::invokeMethod(
            this, [this, text] { ShowErrorPanel(QString::fromStdString(text), TErrorPanel::KindWarning); },
            Qt::QueuedConnection);
    });
    initialised_ = true;

    try {
        CheckAndCopyLanguageFiles();
    } catch (const std::exception& error) {
        Log(this, std::string("Language files not refreshed: ") + error.what());
    }
    // The current preset: the table the panels and toolbars bind their fields to.
    memdsCurrentPreset_ = std::make_unique<TMemTable>();
    DefineCurrentPresetFields(*memdsCurrentPreset_);
    memdsCurrentPreset_->AddField("PlatformLights", mftString, 100);
    memdsCurrentPreset_->Open();
    memdsCurrentPreset_->Append();
    memdsCurrentPreset_->Post();
    memdsCurrentPreset_->Edit();
    // The current preset is one record: a second one is refused without a word.
    memdsCurrentPreset_->BeforeInsert = [](TMemTable& table) {
        if (table.RecordCount() >= 1) {
            throw TMemTableAbort();
        }
    };
    currentPreset_ = std::make_unique<TCurrentPresetRecord>(*memdsCurrentPreset_);

    presetsPanel_ = std::make_unique<TPresetsPanel>(PanelPresets_, PanelPresetsTop_, lblPresets_, model,
                                                    *memdsCurrentPreset_);
    BuildPanels();
    CreateActions();
    RestoreSettings();
    presetsPanel_->RestoreGroups(settingsState_.TopPresetGroupList, settingsState_.TopPresetGroup);

    // The capture programs, their driver and the three listeners, in the order they hear the cameras.
    BuildCaptureModeToolbars();
    pictureTaking_->BackgroundRemoval = backgroundRemoval_;
    pictureTaking_->SuperFocus = &superFocus_->Runner();
    pictureTaking_->SetMaskAndPictureMode = [this](int mode) { maskAndPhoto_->SetMaskAndPictureMode(mode); };
    devices_.Cameras.UIEventManager().AddListener(backgroundRemoval_);
    cameraListener_ = std::make_shared<TCameraUIEventListener>(*this, devices_);
    platformListener_ = std::make_shared<TPlatformUIEventListener>(*this, devices_);
    armListener_ = std::make_shared<TBoomtrakUIEventListener>(devices_.Model);
    devices_.Cameras.UIEventManager().AddListener(cameraListener_);
    devices_.Platforms.EventManager->AddListener(platformListener_);
    devices_.Arm.EventManager->AddListener(armListener_);
    devices_.Cameras.SetOnCurrentCameraChanged([this](TCameraManager&) { CameraManagerCurrentCameraChanged(); });

    closeHandshake_ = std::make_unique<TCloseHandshake>(
        devices_, [this] { RestorePictureShotSettingsBeforeClosing(); }, [this] { SaveSettings(); });
    tmrUIUpdater_ = std::make_unique<QTimer>();
    tmrUIUpdater_->setInterval(500);
    connect(tmrUIUpdater_.get(), &QTimer::timeout, this, &TForm1::tmrUIUpdaterTimer);
    tmrUIUpdater_->start();
    tmrCheckNewVersion_ = std::make_unique<QTimer>();
    tmrCheckNewVersion_->setInterval(60000);
    connect(tmrCheckNewVersion_.get(), &QTimer::timeout, this, [this] { actCheckAppVersionExecute(false); });
    BuildStandby();
    BuildEditingToolbars();
    ResetEditingTools();
    UpdateCaptureModeIndicators();
    tools_->DeactivateSideTools(true);
    SetupBackgroundImage();
    // The language came with the settings, before most of the window was built.
    TranslateComponent(this);
    ShowWrittenTextsInLanguage();
}

void TForm1::WireUIModel() {
    TUIModel& model = devices_.Model;
    Assign(model.OnCanClose, [this](TUIModel&) {
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    });
    Assign(model.OnApplicationLanguageChange, [this](TUIModel&) { UIModelApplicationLanguageChange(); });
    Assign(model.OnImageProcessorSettingsChange, [this](TUIModel& m) {
        if (imageProcessor_) {
            imageProcessor_->SetSettings(TImageProcessorSettings{
                m.ImageProcessorThreadPriority(), m.ImageProcessorThreadMaxCount(), m.ImageProcessorCommandsMaxCount()});
        }
    });
    Assign(model.OnPictureBackgroundColorChange, [this](TUIModel& m) {
        if (imageOperations_) {
            imageOperations_->PictureBackgroundColor = StrToBGRAPixel(m.PictureBackgroundColor());
        }
    });
    Assign(model.OnJPGCompressionQualityChange, [this](TUIModel& m) {
        if (imageOperations_) {
            imageOperations_->SetJPGCompressionQuality(m.JPGCompressionQualityValue());
        }
    });
    Assign(model.OnPNGCompressionLevelChange, [this](TUIModel& m) {
        if (imageOperations_) {
            imageOperations_->PNGCompressionLevel = m.PNGCompressionLevel();
        }
    });
}

void TForm1::RestoreSettings() {
    settings_ = std::make_unique<TMainWindowSettings>(devices_.Model, settingsState_);
    for (QAction* action : actions_->All()) {
        settings_->Shortcuts.push_back(TShortcutBinding{
            action->objectName().toStdString(), [action] { return TMainActions::ShortcutText(*action); },
            [action](const std::string& text) { TMainActions::SetShortcutText(*action, text); }});
    }
    RestoreMainWindowSettings(*settings_, GetAppSettingsFileName());
    TUIModel& model = devices_.Model;
    imageOperations_->PictureBackgroundColor = StrToBGRAPixel(model.PictureBackgroundColor());
    imageOperations_->SetJPGCompressionQuality(model.JPGCompressionQualityValue());
    imageOperations_->PNGCompressionLevel = model.PNGCompressionLevel();
    ApplyPlacement();
}

void TForm1::ApplyPlacement() {
    const TWindowPlacement& p = settingsState_.Placement;
    if (p.Maximized) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    move(p.Left, p.Top);
    resize(std::max(p.Width, MainWindowMinWidth), std::max(p.Height, MainWindowMinHeight));
}

void TForm1::SaveSettings() {
    TWindowPlacement& p = settingsState_.Placement;
    p.Maximized = isMaximized();
    if (!p.Maximized) {
        p.Top = y();
        p.Left = x();
        p.Width = width();
        p.Height = height();
    }
    if (presetsPanel_) {
        settingsState_.TopPresetGroup = presetsPanel_->ShownGroup();
        settingsState_.TopPresetGroupList = presetsPanel_->GroupListText();
    }
    SaveMainWindowSettings(*settings_, GetAppSettingsFileName());
}

void TForm1::BuildLayout() {
    QMenuBar* menu = menuBar();
    miApplication_ = menu->addMenu(tr("Application"));
    miApplication_->setObjectName("miApplication");
    miDebug_ = menu->addMenu(tr("Debug"));
    miDebug_->setObjectName("miDebug");
    miDebug_->menuAction()->setVisible(false);

    auto* central = new QWidget(this);
    central->setObjectName("pnlMain");
    setCentralWidget(central);
    // The columns above, the status line across the whole window below them.
    auto* rows = new QVBoxLayout(central);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    auto* body = new QWidget(central);
    body->setObjectName("pnlColumns");
    rows->addWidget(body, 1);
    auto* columns = new QHBoxLayout(body);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);

    pnlLeftToolsContainer_ = MakePanel(body, "pnlLeftToolsContainer", true, 2, 2);
    pnlLeftToolsContainer_->setFixedWidth(ToolIconsWidth);
    pnlLeftToolbar_ = MakePanel(body, "pnlLeftToolbar", true, 4, 4);
    pnlLeftToolbar_->setFixedWidth(LeftToolbarWidth);
    pnlLeftToolbar_->hide();

    pnlCenterContent_ = MakePanel(body, "pnlCenterContent", true, 0, 0);
    cameraTabs_ = new TCameraTabs(pnlCenterContent_, devices_.Cameras);
    AddToParentLayout(cameraTabs_);
    cameraTabs_->OnTabChanged = [this](int port) { CameraTabsTabChanged(port); };
    PanelVyxImage_ = new TPanel(pnlCenterContent_);
    PanelVyxImage_->setObjectName("PanelVyxImage");
    PanelVyxImage_->SetBevelOuter(bvNone);
    PanelVyxImage_->installEventFilter(this);
    static_cast<QBoxLayout*>(pnlCenterContent_->layout())->addWidget(PanelVyxImage_, 1);
    PanelPresets_ = MakePanel(pnlCenterContent_, "PanelPresets", true, 0, 0);
    SetComponentTag(PanelPresets_, 200);
    PanelPresetsTop_ = MakePanel(PanelPresets_, "PanelPresetsTop", false, 2, 2);
    PanelPresetsTop_->setFixedHeight(36);
    PanelPresetsTop_->setWindowTitle(tr("Presets"));
    lblPresets_ = MakeLabel(PanelPresetsTop_, "_lblPresets", QString());
    lblPresets_->hide();
    PanelPresets_->setFixedHeight(36);
    PanelBrowser_ = MakePanel(pnlCenterContent_, "PanelBrowser", true, 0, 0);
    PanelBrowser_->setFocusPolicy(Qt::StrongFocus);
    SetComponentTag(PanelBrowser_, 200);
    PanelBrowserMainHolder_ = MakePanel(PanelBrowser_, "PanelBrowserMainHolder", true, 0, 0);
    PanelBrowser_->setFixedHeight(28);
    pnlBottom_ = MakePanel(central, "pnlBottom", false, 8, 2);
    lblImageInfo_ = MakeLabel(pnlBottom_, "_lblImageInfo", QString());
    lblImageInfo_->setWordWrap(false);
    lblCameraMode_ = MakeLabel(pnlBottom_, "_lblCameraMode", QString());
    lblCameraMode_->setWordWrap(false);
    lblProcessingCommands_ = MakeLabel(pnlBottom_, "lblProcessingCommands", QString());
    lblProcessingCommands_->setWordWrap(false);
    static_cast<QBoxLayout*>(pnlBottom_->layout())->setStretch(0, 1);
    OnWidgetClick(lblImageInfo_, [this] { TakeSamplePicture(); });
    OnWidgetClick(lblCameraMode_, [this] { CheckCameraMode(); });

    pnlRightToolbar_ = MakePanel(body, "pnlRightToolbar", true, 4, 4);
    pnlRightToolbar_->setFixedWidth(RightToolbarWidth);
    pnlRightToolbar_->hide();
    pnlRightToolsContainer_ = MakePanel(body, "pnlRightToolsContainer", true, 2, 2);
    pnlRightToolsContainer_->setFixedWidth(ToolIconsWidth);

    // The picture panel: the background picture, the picture view, the information page and the error
    // panel, placed by LayoutPicturePanel.
    imgBackground_ = new TImage(PanelVyxImage_);
    imgBackground_->setObjectName("imgBackground");
    imgBackground_->SetCenter(true);
    imageViewWidget_ = new TImageViewWidget(PanelVyxImage_);
    imageViewWidget_->setObjectName("VyxImageManipulation");
    htmlViewer_ = new QTextBrowser(PanelVyxImage_);
    htmlViewer_->setObjectName("FHtmlViewer");
    htmlViewer_->setOpenLinks(false);
    htmlViewer_->hide();
    connect(htmlViewer_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        const QString address = url.toString();
        if (address.startsWith("http") || address.startsWith("mailto:")) {
            QDesktopServices::openUrl(url);
        } else {
            htmlViewer_->setSource(url);
        }
    });
    connect(htmlViewer_, QOverload<const QUrl&>::of(&QTextBrowser::highlighted), this,
            [this](const QUrl& url) { htmlViewer_->setToolTip(url.toString()); });
    htmlViewer_->installEventFilter(this);
    errorPanel_ = new TErrorPanel(PanelVyxImage_, PanelPresetsTop_);
}

void TForm1::CreateActions() {
    TMainActions& a = *actions_;
    auto menuAction = [this](QAction* action) { miApplication_->addAction(action); };
    a.Add("actTakePicture", tr("Take Picture"), QKeySequence(Qt::CTRL | Qt::Key_Return),
          [this] { pictureTaking_->actTakePictureExecute(); });
    a.Add("actOpenCloseCameraTool", tr("Open/Close camera tool"), QKeySequence(),
          [this] { tools_->imgToolClick(tools_->FindTool("imgCameraTool")->Icon); });
    a.Add("actOpenClosePlatformTool", tr("Open/Close platform tool"), QKeySequence(),
          [this] { tools_->imgToolClick(tools_->FindTool("imgPlatformTool")->Icon); });
    TProgramPanel& program = turntablePanel_->Program();
    a.Add("actPlatformProgramStart", tr("Start program"), QKeySequence(),
          [&program] { program.actPlatformProgramStartExecute(); });
    a.Add("actPlatformProgramPause", tr("Pause program"), QKeySequence(),
          [&program] { program.actPlatformProgramPauseExecute(); });
    a.Add("actPlatformProgramUnPause", tr("Continue program"), QKeySequence(),
          [&program] { program.actPlatformProgramUnPauseExecute(); });
    a.Add("actPlatformRotateLeft", tr("Rotate left"), QKeySequence(),
          [this] { turntablePanel_->actPlatformRotateLeftExecute(); });
    a.Add("actPlatformRotateRight", tr("Rotate right"), QKeySequence(),
          [this] { turntablePanel_->actPlatformRotateRightExecute(); });
    a.Add("actPlatformRotateStop", tr("Stop"), QKeySequence(), [this] { turntablePanel_->actPlatformRotateStopExecute(); });
    // The right tools, each opened or closed as by a click on its icon.
    const struct {
        const char* Action;
        const char* Tool;
        const char* Caption;
    } rightTools[] = {{"actOpenCloseRotateToolbar", "imgRotateTool", "Open/Close rotate tool"},
                      {"actOpenCloseCropToolbar", "imgCropTool", "Open/Close crop tool"},
                      {"actOpenCloseReziseToolbar", "imgResizeTool", "Open/Close resize tool"},
                      {"actOpenCloseAdjustTool", "imgAdjustTool", "Open/Close colour adjustment tool"},
                      {"actOpenCloseBackgroundTool", "imgBackgroundTool", "Open/Close background tool"},
                      {"actOpenCloseTextWatermarkTool", "imgTextWatermarkTool",
                       "Open/Close text and watermark tool"}};
    for (const auto& tool : rightTools) {
        const std::string icon = tool.Tool;
        a.Add(tool.Action, tr(tool.Caption), QKeySequence(), [this, icon] {
            if (TToolSwitcher::TTool* found = tools_->FindTool(icon)) {
                tools_->imgToolClick(found->Icon);
            }
        });
    }
    a.Add("actOpenCloseUndoRedoToolbar", tr("Reset image operations"), QKeySequence(),
          [this] { imgUndoRedoToolClick(); });
    a.Add("actAddWatermark", tr("<select watermark>"), QKeySequence(),
          [this] { textPanel_->actAddWatermarkExecute(); });
    a.Add("actRemoveWatermark", tr("Remove watermark"), QKeySequence(),
          [this] { textPanel_->actRemoveWatermarkExecute(); });
    a.Add("actVideoProgramStart", tr("Start video"), QKeySequence(),
          [this] { actVideoProgramStartExecute(false, 0, std::string()); });
    a.Add("actVideoProgramStop", tr("Stop video"), QKeySequence(),
          [this] { turntablePanel_->actVideoProgramStopExecute(); });
    a.Add("actPlatformCalibration", tr("Platform calibration"), QKeySequence(),
          [this] { turntablePanel_->actPlatformCalibrationExecute(); })
        ->setEnabled(false);
    a.Add("actOpenClosePresetsBrowser", tr("Open/Close presets browser"), QKeySequence(),
          [this] { presetsPanel_->actOpenClosePresetsBrowserExecute(); });
    a.Add("actOpenClosePictureBrowser", tr("Open/Close picture browser"), QKeySequence(),
          [this] { browserPanel_->actOpenClosePictureBrowserExecute(); });
    a.Add("actBoomtrakSetPosition", tr("Set Boomtrak position"), QKeySequence(),
          [this] { turntablePanel_->Arm().actBoomtrakSetPositionExecute(); });
    menuAction(a.Add("actOpenSettings", tr("Settings..."), QKeySequence(), [this] { actOpenSettingsExecute(); }));
    miApplication_->addSeparator();
    menuAction(a.Add("actCheckAppVersion", tr("Check for updates"), QKeySequence(),
                     [this] { actCheckAppVersionExecute(true); }));
    menuAction(a.Add("actShowLicense", tr("License agreement"), QKeySequence(), [this] { ShowAppInfo(0); }));
    menuAction(a.Add("actShowCredits", tr("Credits"), QKeySequence(), [this] { ShowAppInfo(1); }));
    menuAction(a.Add("actShowChangeLog", tr("Change log"), QKeySequence(), [this] { ShowAppInfo(2); }));
    miApplication_->addSeparator();
    auto* viewLog = miApplication_->addAction(tr("View application log"));
    viewLog->setObjectName("miViewApplictionLog");
    connect(viewLog, &QAction::triggered, this, [this] { ShowLogWindow(); });
    menuAction(a.Add("actPackLogsToZipFile", tr("Pack logs to zip file"), QKeySequence(),
                     [] { PackLogsToZipFile("Kavenda", 0); }));
    menuAction(a.Add("actShowLogFolder", tr("Show log folder"), QKeySequence(),
                     [] { ShowInExplorer(GetAppConfigDir() + "log", false); }));
    QAction* ftdi = a.Add("actFTDIUsbDriver", tr("USB FTDI"), QKeySequence(), [] {});
    ftdi->setEnabled(false);
    ftdi->setVisible(false);
    miApplication_->addSeparator();
    menuAction(a.Add("actApplicationExit", tr("Exit"), QKeySequence(), [this] { close(); }));
    auto* testLight = miDebug_->addAction(tr("Test Light"));
    testLight->setObjectName("miTestLight");
    connect(testLight, &QAction::triggered, this, [this] { turntablePanel_->Lights().miTestLightClick(); });
    auto* viewPresets = miDebug_->addAction(tr("View Current Presets"));
    viewPresets->setObjectName("miViewCurrentPresets");
    connect(viewPresets, &QAction::triggered, this, [this] { miViewCurrentPresetsClick(); });
    for (QAction* action : a.All()) {
        addAction(action);
    }
}

// ---- showing ----

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    LayoutPicturePanel();
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TForm1::FormShow() {
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        if (width() > area.width() || height() > area.height()) {
            setWindowState(windowState() | Qt::WindowMaximized);
        }
    }
    PanelBrowser_->setFocus();
    try {
        CheckAndCopyNikonModules();
    } catch (const std::exception& error) {
        Log(this, std::string("Nikon Modules error: ") + error.what());
    }
    auto terminate = [this](const std::string& message) {
        AppMessageBox(message, std::string(), MB_OK | MB_ICONERROR, false);
        showMinimized();
        // Shown before the event loop may run: the end waits for it.
        devices_.Model.ApplicationClosing = true;
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    };
    TUIModel& model = devices_.Model;
    try {
        Log(this, "Seting ApplicationPicturePath");
        if (model.ApplicationPicturesPath().empty()) {
            std::string folder;
            if (!questions_->AskPicturesPath(this, folder)) {
                terminate(rsNoPicturePath.Text());
                return;
            }
            model.SetApplicationPicturesPath(folder);
            if (!std::filesystem::is_directory(folder)) {
                if (CreateFolderPath(folder)) {
                    Log(this, FORMAT("Application picture path created at %s", folder));
                } else {
                    Log(this, FORMAT("Error creating application picture path created at %s !!!", folder));
                }
            }
        }
        RemoveLeftoversOfEarlierRuns();
        if (model.CameraVendor == cvNone) {
            Log(this, "Camera vendor not set - entering app settings");
            if (!questions_->AskCameraVendor(this, model)) {
                terminate(rsNoCameraModel.Text());
                return;
            }
        }
        Log(this, "Initializing HTML Info ...");
        tools_->ActivateTool(tools_->FindTool("imgInfoTool")->Icon, false);
        questions_->StartUpdateCheck(model);
        tmrCheckNewVersion_->setInterval(3000);
        tmrCheckNewVersion_->start();
        if (TPlatformDetector* detector = PlatformDetector()) {
            detector->Start();
        }
        StartCameraVendorDetector(model.CameraVendor);
        // The simulated camera comes after the first-run questions, so its own questions follow them.
        if (const char* simulate = std::getenv(SimulateDevicesVariable);
            simulate && std::strcmp(simulate, "1") == 0) {
            StartMockCameraDetector();
        }
        // Super focus needs the focus-stacking tool.
        const bool stacking = OstrivaneToolExists();
        TToolSwitcher::TTool* focus = tools_->FindTool("imgSuperFocusTool");
        focus->ToolPanel->setVisible(stacking);
        focus->ToolPanel->setEnabled(stacking);
        pnlDetectTool_->hide();
        textPanel_->btnRemoveWatermark->SetCaption(" X");
        presetsPanel_->RebuildButtons();
        lblPresets_->setText(PanelPresetsTop_->windowTitle());
        // Thin lines set the picture, the browser and the colour swatch off the dark background.
        const QColor border = ThemeQColor("BTN_GRADIENT1_END_COLOR", 0xBABABA);
        for (QWidget* framed : {static_cast<QWidget*>(PanelVyxImage_), static_cast<QWidget*>(PanelBrowserMainHolder_),
                                textPanel_->pnlFontColor}) {
            AddBorderShapes(framed, border);
        }
        AddBorderShape(pnlLeftToolsContainer_, BorderLeft, border);
        AddBorderShape(pnlRightToolsContainer_, BorderRight, border);
        cameraTabs_->UpdateCameraTabs(nullptr);
        ApplyTheme(this);
    } catch (const std::exception& error) {
        Log(this, std::string("FormShow error: ") + error.what());
        terminate(FORMAT(rsInitializationError.Text(), error.what()));
    }
}

void TForm1::RemoveLeftoversOfEarlierRuns() {
    // Writes that a crash or kill cut short left temporary files beside their targets.
    const int pictures = RemoveWriteLeftovers(devices_.Model.ApplicationPicturesPath());
    const int settings = RemoveWriteLeftovers(GetAppConfigDirectory());
    if (pictures + settings > 0) {
        Log(this, FORMAT("Removed %d unfinished files of an earlier run", pictures + settings));
    }
}

void TForm1::LayoutPicturePanel() {
    const QRect area = PanelVyxImage_->rect();
    imgBackground_->setGeometry(area);
    htmlViewer_->setGeometry(area.adjusted(HtmlViewerMargin, HtmlViewerMargin, -HtmlViewerMargin, -HtmlViewerMargin));
    errorPanel_->FollowWidthSource();
    try {
        ImageView().AdjustBoundsToImage();
    } catch (const TCameraImageDimensionException&) {
        // Before the camera's picture size is known a layout pass has nothing to fit; the live view fits
        // itself once it is. Asking for a sample picture here would open a question on a mere resize or
        // restore of the window.
    }
    if (overlays_) {
        overlays_->UIModelShowLVOverlayControlsChange();
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PanelVyxImage_ && event->type() == QEvent::Resize) {
        LayoutPicturePanel();
    } else if (watched == htmlViewer_ && event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace) {
        htmlViewer_->backward();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (errorPanel_) {
        errorPanel_->FollowWidthSource();
    }
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && windowState() == Qt::WindowNoState) {
        const TWindowPlacement& p = settingsState_.Placement;
        setGeometry(p.Left, p.Top, std::max(p.Width, MainWindowMinWidth), std::max(p.Height, MainWindowMinHeight));
    }
}

void TForm1::ShowHtmlInfo() {
    htmlViewer_->clear();
    try {
        const std::string folder = GetAppHTMLInfoDir();
        const std::string page = folder + "index.html";
        if (std::filesystem::exists(page)) {
            htmlViewer_->setSearchPaths({QString::fromStdString(folder)});
            htmlViewer_->setSource(QUrl::fromLocalFile(QString::fromStdString(page)));
        }
    } catch (const std::exception& error) {
        Log(this, error.what());
    }
    htmlViewer_->show();
    htmlViewer_->raise();
    htmlViewer_->setFocus();
}

void TForm1::SetupBackgroundImage() {
    QPixmap picture(std::max(1, PanelVyxImage_->width()), std::max(1, PanelVyxImage_->height()));
    picture.fill(ThemeQColor("BASE_BACKGROUND_COLOR", 0x242424));
    imgBackground_->SetPicture(picture);
    imgBackground_->LoadFromResource("BackgroundImage01");
}

void TForm1::UIModelApplicationLanguageChange() {
    const std::string language =
        devices_.Model.ApplicationLanguage().empty() ? std::string("en") : devices_.Model.ApplicationLanguage();
    try {
        SetTranslationLanguage(language);
    } catch (...) {
        HandleApplicationException(std::current_exception());
    }
    ShowWrittenTextsInLanguage();
}

void TForm1::ShowWrittenTextsInLanguage() {
    lblPresets_->setText(PanelPresetsTop_->windowTitle());
    if (cameraTabs_) {
        cameraTabs_->UpdateCameraTabs(nullptr);
    }
    if (presetsPanel_) {
        // The group button names the shown group in the new language.
        presetsPanel_->RestoreGroups(std::string(), presetsPanel_->ShownGroup());
    }
    UpdateStatusLine();
}

// ---- closing ----

void TForm1::closeEvent(QCloseEvent* event) {
    if (closeHandshake_->CloseQuery()) {
        event->accept();
        QMainWindow::closeEvent(event);
    } else {
        event->ignore();
    }
}

void TForm1::RestorePictureShotSettingsBeforeClosing() {
    if (devices_.Model.OpenToolPanel != 3 || MaskAndPhotoTab() != mptMask) {
        return;
    }
    const std::uint64_t before = PlatformTickCount();
    RestorePictureShotSettings();
    const TPlatform* platform = devices_.Platforms.ConnectedPlatform();
    const auto start = std::chrono::steady_clock::now();
    while (platform && platform->AllLightsSetTime < before &&
           std::chrono::steady_clock::now() - start < std::chrono::milliseconds(2000)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// ---- keys ----

void TForm1::keyPressEvent(QKeyEvent* event) {
    // Shift+F12 starts the simulated camera; F12 alone or with another key does nothing.
    if (event->key() == Qt::Key_F12 && event->modifiers() == Qt::ShiftModifier) {
        StartMockCameraDetector();
        DelayWithMessages(1000);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// ---- the exception handler and the error panel ----

void TForm1::ShowImageProcessorError(const std::exception_ptr& error) {
    std::string text = "Unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        text = e.what();
    } catch (...) {
    }
    const std::string kind = text.substr(0, text.find_first_of("\r\n"));
    if (!imageErrorKind_.empty() && kind == imageErrorKind_) {
        LogNoThrow(this, "Told of already: " + text);
        return;
    }
    imageErrorKind_ = kind;
    QMetaObject::invokeMethod(
        this,
        [this, error] {
            HandleApplicationException(error);
            imageErrorKind_.clear();
        },
        Qt::QueuedConnection);
}

void TForm1::HandleApplicationException(const std::exception_ptr& error) {
    const TApplicationExceptionAction action = DecideApplicationExceptionAction(error, destroying_);
    if (action.Ignore) {
        return;
    }
    if (action.ToImageDimensionRoutine) {
        TakeSamplePicture();
        return;
    }
    if (action.LogReport) {
        const bool formatError = action.Show == TApplicationExceptionAction::ShowNothing && !action.StopPrograms;
        LogNoThrow(formatError ? nullptr : this, action.Report);
    }
    if (action.StopPrograms) {
        StopRunningPrograms();
    }
    switch (action.Show) {
    case TApplicationExceptionAction::ShowNothing:
        break;
    case TApplicationExceptionAction::ShowErrorPanel:
        ShowErrorPanel(QString::fromStdString(action.Text), TErrorPanel::KindError);
        break;
    case TApplicationExceptionAction::ShowMessage: {
        const std::string caption = action.Caption.empty() ? std::string(KavendaApplicationTitle) : action.Caption;
        const int icon = action.Icon == TApplicationExceptionAction::IconError ? MB_ICONERROR : MB_ICONEXCLAMATION;
        // Not modal: the handler returns at once into the event dispatch that raised.
        InfoMessageDlg(action.Text, caption, icon, nullptr, std::string(), false, false, action.Height, 0, true);
        break;
    }
    }
}

void TForm1::StopRunningPrograms() {
    if (devices_.Platforms.IsProgramRunning()) {
        turntablePanel_->actPlatformRotateStopExecute();
    }
    if (devices_.Platforms.IsVideoProgramRunning()) {
        turntablePanel_->actVideoProgramStopExecute();
    }
    if (superFocus_ && superFocus_->Runner().Running) {
        superFocus_->Runner().StopProgram();
    }
}

void TForm1::ShowErrorPanel(const QString& text, int kind) {
    errorPanel_->ShowErrorPanel(text, kind);
}

// ---- housekeeping ----

void TForm1::tmrUIUpdaterTimer() {
    if (!imageProcessor_) {
        return;
    }
    const std::size_t queued = imageProcessor_->GetQueueCount();
    lblProcessingCommands_->setText(
        queued == 0 ? QString()
                    : QString::fromStdString(FORMAT(rsProcessingCommands.Text(), static_cast<std::int32_t>(queued),
                                                    imageProcessor_->RunningCount,
                                                    devices_.Model.ImageProcessorThreadMaxCount())));
}

// ---- IMainForm ----

TVyxBGRAImageManipulation& TForm1::ImageView() const {
    return imageViewWidget_->View();
}

void TForm1::AttachPictureDownloadedHandler(TCamera& camera) {
    camera.OnPictureDownloaded = [this](TCamera& sender, const TBytes& stream, const TPictureInfo& info, std::int64_t,
                                        std::int32_t, std::int32_t) { CameraPictureDownloaded(sender, stream, info); };
}

void TForm1::CameraPictureDownloaded(TCamera& camera, const TBytes& stream, const TPictureInfo& info) {
    pictureTaking_->CameraPictureDownloaded(camera, stream, info);
}

void TForm1::ShowBackgroundImage() {
    SetupBackgroundImage();
    ImageView().SetVisible(false);
}

void TForm1::BeginLiveView() {
    SetupBackgroundImage();
    cameraPanel_->cbShowHideLVOverlayControls->SetChecked(true);
    ImageView().LiveViewMode = true;
    htmlViewer_->hide();
}

void TForm1::SetZoomOverlaysEnabled(bool zoomIn, bool zoomOut) {
    overlays_->imgZoomPlusOverlay->setEnabled(zoomIn);
    overlays_->imgZoomMinusOverlay->setEnabled(zoomOut);
}

bool TForm1::CameraImageDimensionSet() {
    return ImageView().GetCameraImageDimension().IsSet();
}

void TForm1::SetCameraImageDimension(int width, int height) {
    ImageView().GetCameraImageDimension().SetDimension(width, height);
}

void TForm1::RememberPictureSize(int port, int width, int height) {
    pictureSizes_[port] = {width, height};
}

void TForm1::ReopenActiveRightTool() {
    if (tools_->ActiveRightTool) {
        tools_->ShowSideToolbar(true, tools_->ActiveRightTool, true);
    }
}

void TForm1::CloseRightTools() {
    tools_->ShowSideToolbar(false, nullptr, true);
}

int TForm1::GetMaskAndPictureState() {
    return pictureTaking_->GetMaskAndPictureState();
}

TMaskAndPhotoTab TForm1::MaskAndPhotoTab() {
    if (!maskAndPhoto_) {
        return mptNone;
    }
    return maskAndPhoto_->ShownTab() == TMaskAndPhotoToolbar::MaskTab ? mptMask : mptPicture;
}

void TForm1::ApplyShotSettings(bool pictureShot) {
    TUIModel& model = devices_.Model;
    if (TCamera* camera = devices_.Cameras.GetCurrentCamera()) {
        const int port = camera->GetPortNumber();
        const TCameraShotValues& values = pictureShot ? camera->PictureShotValues : camera->MaskShotValues;
        if (values.ShutterSpeed >= 0) {
            devices_.Cameras.SendEvent(TCameraEvent::CreateWithParam(CEV_SET_CAMERA_SHUTTER_SPEED, values.ShutterSpeed));
            model.SetShutterSpeedIndex(port, values.ShutterSpeed);
        }
        if (values.ApertureValue >= 0) {
            devices_.Cameras.SendEvent(
                TCameraEvent::CreateWithParam(CEV_SET_CAMERA_APERTURE_VALUE, values.ApertureValue));
            model.SetApertureIndex(port, values.ApertureValue);
        }
        if (values.ISOSpeed >= 0) {
            devices_.Cameras.SendEvent(TCameraEvent::CreateWithParam(CEV_SET_CAMERA_ISO_SPEED, values.ISOSpeed));
            model.SetISOSpeedIndex(port, values.ISOSpeed);
        }
    }
    if (TPlatform* platform = devices_.Platforms.ConnectedPlatform()) {
        platform->SetLightsFromString(pictureShot ? platform->GetPictureLights() : platform->GetMaskLights());
    }
}

void TForm1::RestorePictureShotSettings() {
    ApplyShotSettings(true);
}

void TForm1::ApplyMaskShotSettings() {
    ApplyShotSettings(false);
}

void TForm1::ProcessMessages() {
    QCoreApplication::processEvents();
}

void TForm1::Delay(int milliseconds) {
    DelayWithMessages(milliseconds);
}
