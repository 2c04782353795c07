#include "mainwindow/form1.h"

#include "camera/camera.h"
#include "camera/camera_manager.h"
#include "camera/simulated/mock_camera_detector.h"
#include "core/app_paths.h"
#include "core/application_exception.h"
#include "core/check_new_version.h"
#include "core/log_archive.h"
#include "core/ui/app_info_form.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/message_box.h"
#include "core/resource_strings.h"
#include "core/shipped_files.h"
#include "core/translations.h"
#include "core/ui_model.h"
#include "core/ui_utils.h"
#include "core/uievents.h"
#include "core/version.h"
#include "imageview/image_view_widget.h"
#include "imaging/image_operations.h"
#include "imageview/image_program_snapshot.h"
#include "imaging/image_processor.h"
#include "imaging/picture_colors.h"
#include "look/standard_controls.h"
#include "mainwindow/application_settings_form.h"
#include "mainwindow/camera_ui_listener.h"
#include "mainwindow/camera_vendor_detection.h"
#include "mainwindow/close_handshake.h"
#include "mainwindow/error_panel.h"
#include "mainwindow/main_actions.h"
#include "mainwindow/platform_ui_listeners.h"
#include "mainwindow/start_up_questions.h"
#include "mainwindow/theme_colors.h"
#include "platform/platform_detector.h"
#include "platform/platform_manager.h"
#include "platform/platform_runtime.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShowEvent>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <chrono>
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
constexpr TResourceString rsNewVersion{
    "mainunit.rsnewversion", "New %s version is available.\r\nPress OK to go to download section on our web site."};
constexpr TResourceString rsLatestVersion{"mainunit.rslatestversion", "You are using the latest %s."};
constexpr TResourceString rsNewInformation{"mainunit.rsnewinformation", "New Application Information is available."};
constexpr TResourceString rsVendorChanged{
    "mainunit.rsvendorchanged",
    "You have changed the camera vendor.\r\nTo ensure proper camera operation, please restart the application."};
constexpr TResourceString rsLanguageFilesUpdated{"mainunit.rslanguagefilesupdated",
                                                 "Application language files have been updated"};

// The maker's download page, kept base64-encoded like the program's other addresses.
constexpr const char* DownloadPageAddress = "aHR0cHM6Ly93d3cua2F2ZW5kYS5pbnZhbGlkL2Rvd25sb2FkLw==";

constexpr int ThumbnailImageWidth = 150;
constexpr int ThumbnailImageHeight = 132;
constexpr int HtmlViewerMargin = 20;
constexpr int LeftToolsWidth = 60;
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

TPanel* MakePanel(QWidget* parent, const char* name) {
    auto* panel = new TPanel(parent);
    panel->setObjectName(name);
    panel->SetBevelOuter(bvNone);
    return panel;
}

QLabel* MakeLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

std::string Base64Decoded(const char* text) {
    return QByteArray::fromBase64(QByteArray(text)).toStdString();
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
    SetApplicationExceptionHandler(nullptr);
    alive_.reset();
    for (const std::function<void()>& reset : modelResets_) {
        reset();
    }
    TUIModel& model = devices_.Model;
    if (cameraListener_) {
        devices_.Cameras.UIEventManager().RemoveListener(cameraListener_);
    }
    if (platformListener_) {
        devices_.Platforms.EventManager->RemoveListener(platformListener_);
    }
    if (armListener_) {
        devices_.Arm.EventManager->RemoveListener(armListener_);
    }
    model.ImageView = nullptr;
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
    CreateActions();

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
        HandleApplicationException(error);
    };

    if (TLogger* logger = Logger()) {
        logger->SetLogTarget(TLogger::TargetFile);
    }
    initialised_ = true;

    try {
        CheckAndCopyLanguageFiles();
    } catch (const std::exception& error) {
        Log(this, std::string("Language files not refreshed: ") + error.what());
    }
    RestoreSettings();

    cameraListener_ = std::make_shared<TCameraUIEventListener>(*this, devices_);
    platformListener_ = std::make_shared<TPlatformUIEventListener>(*this, devices_);
    armListener_ = std::make_shared<TBoomtrakUIEventListener>(devices_.Model);
    devices_.Cameras.UIEventManager().AddListener(cameraListener_);
    devices_.Platforms.EventManager->AddListener(platformListener_);
    devices_.Arm.EventManager->AddListener(armListener_);

    closeHandshake_ = std::make_unique<TCloseHandshake>(
        devices_, [this] { RestorePictureShotSettingsBeforeClosing(); }, [this] { SaveSettings(); });

    tmrUIUpdater_ = std::make_unique<QTimer>();
    tmrUIUpdater_->setInterval(500);
    connect(tmrUIUpdater_.get(), &QTimer::timeout, this, &TForm1::tmrUIUpdaterTimer);
    tmrUIUpdater_->start();
    tmrCheckNewVersion_ = std::make_unique<QTimer>();
    tmrCheckNewVersion_->setInterval(60000);
    connect(tmrCheckNewVersion_.get(), &QTimer::timeout, this, [this] { actCheckAppVersionExecute(false); });
    SetupBackgroundImage();
}

void TForm1::RestorePictureShotSettingsBeforeClosing() {}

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
    // The values that only the window keeps as it stands.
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
    auto* columns = new QHBoxLayout(central);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);

    pnlLeftToolsContainer_ = MakePanel(central, "pnlLeftToolsContainer");
    pnlLeftToolsContainer_->setFixedWidth(LeftToolsWidth);
    columns->addWidget(pnlLeftToolsContainer_);
    pnlLeftToolbar_ = MakePanel(central, "pnlLeftToolbar");
    pnlLeftToolbar_->setFixedWidth(LeftToolbarWidth);
    pnlLeftToolbar_->hide();
    columns->addWidget(pnlLeftToolbar_);

    pnlCenterContent_ = new QWidget(central);
    pnlCenterContent_->setObjectName("pnlCenterContent");
    auto* rows = new QVBoxLayout(pnlCenterContent_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    PanelVyxImage_ = MakePanel(pnlCenterContent_, "PanelVyxImage");
    PanelVyxImage_->installEventFilter(this);
    rows->addWidget(PanelVyxImage_, 1);
    PanelPresets_ = MakePanel(pnlCenterContent_, "PanelPresets");
    auto* presetsRows = new QVBoxLayout(PanelPresets_);
    presetsRows->setContentsMargins(0, 0, 0, 0);
    PanelPresetsTop_ = MakePanel(PanelPresets_, "PanelPresetsTop");
    PanelPresetsTop_->setFixedHeight(36);
    lblPresets_ = MakeLabel(PanelPresetsTop_, "_lblPresets");
    lblPresets_->hide();
    presetsRows->addWidget(PanelPresetsTop_);
    PanelPresets_->setFixedHeight(36);
    rows->addWidget(PanelPresets_);
    PanelBrowser_ = MakePanel(pnlCenterContent_, "PanelBrowser");
    PanelBrowser_->setFocusPolicy(Qt::StrongFocus);
    auto* browserRows = new QVBoxLayout(PanelBrowser_);
    browserRows->setContentsMargins(0, 0, 0, 0);
    PanelBrowserMainHolder_ = MakePanel(PanelBrowser_, "PanelBrowserMainHolder");
    browserRows->addWidget(PanelBrowserMainHolder_);
    PanelBrowser_->setFixedHeight(28);
    rows->addWidget(PanelBrowser_);
    columns->addWidget(pnlCenterContent_, 1);

    pnlRightToolbar_ = MakePanel(central, "pnlRightToolbar");
    pnlRightToolbar_->setFixedWidth(RightToolbarWidth);
    pnlRightToolbar_->hide();
    columns->addWidget(pnlRightToolbar_);
    pnlRightToolsContainer_ = MakePanel(central, "pnlRightToolsContainer");
    pnlRightToolsContainer_->setFixedWidth(LeftToolsWidth);
    columns->addWidget(pnlRightToolsContainer_);

    pnlBottom_ = MakePanel(this, "pnlBottom");
    auto* status = new QHBoxLayout(pnlBottom_);
    status->setContentsMargins(6, 2, 6, 2);
    lblImageInfo_ = MakeLabel(pnlBottom_, "_lblImageInfo");
    lblCameraMode_ = MakeLabel(pnlBottom_, "_lblCameraMode");
    lblProcessingCommands_ = MakeLabel(pnlBottom_, "lblProcessingCommands");
    status->addWidget(lblImageInfo_, 1);
    status->addWidget(lblCameraMode_);
    status->addWidget(lblProcessingCommands_);
    rows->addWidget(pnlBottom_);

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
        if (model.CameraVendor == cvNone) {
            Log(this, "Camera vendor not set - entering app settings");
            if (!questions_->AskCameraVendor(this, model)) {
                terminate(rsNoCameraModel.Text());
                return;
            }
        }
        Log(this, "Initializing HTML Info ...");
        ShowHtmlInfo();
        questions_->StartUpdateCheck(model);
        tmrCheckNewVersion_->setInterval(3000);
        tmrCheckNewVersion_->start();
        if (TPlatformDetector* detector = PlatformDetector()) {
            detector->Start();
        }
        StartCameraVendorDetector(model.CameraVendor);
        lblPresets_->setText(PanelPresetsTop_->windowTitle());
        ApplyTheme(this);
    } catch (const std::exception& error) {
        Log(this, std::string("FormShow error: ") + error.what());
        terminate(FORMAT(rsInitializationError.Text(), error.what()));
    }
}

void TForm1::LayoutPicturePanel() {
    const QRect area = PanelVyxImage_->rect();
    imgBackground_->setGeometry(area);
    htmlViewer_->setGeometry(area.adjusted(HtmlViewerMargin, HtmlViewerMargin, -HtmlViewerMargin, -HtmlViewerMargin));
    errorPanel_->FollowWidthSource();
    ImageView().AdjustBoundsToImage();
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
    ImageView().SetVisible(false);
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
    lblPresets_->setText(PanelPresetsTop_->windowTitle());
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
        StopProgramsAfterProcessorError();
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

void TForm1::StopProgramsAfterProcessorError() {}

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

void TForm1::actCheckAppVersionExecute(bool byUser) {
    tmrCheckNewVersion_->stop();
    TUIModel& model = devices_.Model;
    if (byUser) {
        DialogService().SetWaitCursor(true);
        try {
            questions_->RunUpdateCheck(model);
        } catch (...) {
            DialogService().SetWaitCursor(false);
            throw;
        }
        DialogService().SetWaitCursor(false);
    }
    const TNewVersionStatus status = model.NewVersionStatus;
    if (status.NewVersionAvailable) {
        if (AppMessageBox(FORMAT(rsNewVersion.Text(), "Kavenda"), "Kavenda", MB_OKCANCEL | MB_ICONINFORMATION, true) ==
            IDOK) {
            QDesktopServices::openUrl(QUrl(QString::fromStdString(Base64Decoded(DownloadPageAddress))));
        }
    } else if (byUser) {
        InfoMessageDlg("<fs:10>" + FORMAT(rsLatestVersion.Text(), "<b>" + windowTitle().toStdString() + "</b>"),
                       std::string(), MB_ICONINFORMATION, nullptr, std::string(), false, true, 0, 0, true);
    }
    if (status.HtmlPackageUpdated) {
        InfoMessageDlg(rsNewInformation.Text(), std::string(), MB_ICONINFORMATION, nullptr, std::string(), false,
                       true, 0, 0, true);
        ShowHtmlInfo();
    }
    if (status.LangPackageUpdated) {
        SetTranslationLanguage("en");
        SetTranslationLanguage(model.ApplicationLanguage());
        InfoMessageDlg(rsLanguageFilesUpdated.Text(), std::string(), MB_ICONINFORMATION, nullptr, std::string(),
                       false, true, 0, 0, true);
    }
}

void TForm1::actOpenSettingsExecute() {
    TUIModel& model = devices_.Model;
    auto form = CreateForm<TApplicationSettingsForm>(this);
    form->LoadFromUIModel(actions_.get(), model);
    devices_.Cameras.SendEvent(std::make_unique<TCameraEvent>(CEV_STOP_LIVE_VIEW_TIMER));
    struct TRestart {
        TCameraManager& Cameras;
        ~TRestart() { Cameras.SendEvent(std::make_unique<TCameraEvent>(CEV_START_LIVE_VIEW_TIMER)); }
    } restart{devices_.Cameras};
    if (form->exec() == QDialog::Accepted) {
        const TCameraVendor vendor = model.CameraVendor;
        form->SaveToUIModel(model);
        if (model.CameraVendor != vendor) {
            StartCameraVendorDetector(model.CameraVendor);
            static const char* const names[] = {"None", "Canon", "Nikon"};
            TCamera* camera = devices_.Cameras.GetCurrentCamera();
            Log(this, FORMAT("Camera Vendor was changed from %s to %s! Connected camera: %s", names[vendor],
                             names[model.CameraVendor], camera ? camera->GetCameraName() : std::string("None")));
            AppMessageBox(rsVendorChanged.Text(), std::string(), MB_ICONINFORMATION, true);
        }
    }
    SaveSettings();
}

void TForm1::ShowAppInfo(int page) {
    WithLiveViewTimerStopped([this, page] {
        TAppInfoForm form(this, TAppInfoContentType{page, devices_.Model.ApplicationLanguage()});
        form.SetAgreementMode(false);
        form.exec();
    });
}

void TForm1::ShowLogWindow() {
    if (!logWindow_) {
        logWindow_ = std::make_unique<QWidget>(this, Qt::Window);
        logWindow_->setWindowTitle(windowTitle());
        auto* layout = new QVBoxLayout(logWindow_.get());
        auto* memo = new QPlainTextEdit(logWindow_.get());
        memo->setObjectName("memoLog");
        memo->setReadOnly(true);
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        layout->addWidget(memo);
        logWindow_->resize(width() / 2, height() / 2);
    }
    logWindow_->show();
    logWindow_->raise();
}

template <class Body> void TForm1::WithLiveViewTimerStopped(Body&& body) {
    devices_.Cameras.SendEvent(std::make_unique<TCameraEvent>(CEV_STOP_LIVE_VIEW_TIMER));
    struct TRestart {
        TCameraManager& Cameras;
        ~TRestart() { Cameras.SendEvent(std::make_unique<TCameraEvent>(CEV_START_LIVE_VIEW_TIMER)); }
    } restart{devices_.Cameras};
    body();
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
    TImageProgramCommandAdditionalInfo additional;
    additional.CameraRotation = devices_.Model.LiveViewRotation();
    TPictureData picture{stream, info};
    auto command = std::make_unique<TMakeImageProgramCommandsCommand>(
        &camera, imageOperations_.get(),
        TakeImageProgram(*imageOperations_, ImageView().LiveViewOperations(), ImageView().GetResampledSize(),
                         TPoint{ImageView().ImageInfo().CurrentX, ImageView().ImageInfo().CurrentY}),
        picture, nullptr, nullptr, additional);
    imageProcessor_->AddImageCommand(std::move(command));
}

void TForm1::ShowBackgroundImage() {
    SetupBackgroundImage();
    ImageView().SetVisible(false);
}

void TForm1::BeginLiveView() {
    SetupBackgroundImage();
    ImageView().LiveViewMode = true;
    ImageView().SetVisible(true);
    htmlViewer_->hide();
}

void TForm1::SetZoomOverlaysEnabled(bool, bool) {}

bool TForm1::CameraImageDimensionSet() {
    return ImageView().GetCameraImageDimension().IsSet();
}

void TForm1::SetCameraImageDimension(int width, int height) {
    ImageView().GetCameraImageDimension().SetDimension(width, height);
}

void TForm1::ReopenActiveRightTool() {}
void TForm1::ResetEditingTools() {}
void TForm1::CloseRightTools() {}
int TForm1::GetMaskAndPictureState() {
    return 0;
}
TMaskAndPhotoTab TForm1::MaskAndPhotoTab() {
    return mptNone;
}
void TForm1::RestorePictureShotSettings() {}
void TForm1::ApplyMaskShotSettings() {}
bool TForm1::PictureBrowserOpen() {
    return false;
}
void TForm1::OpenPictureBrowser() {}
void TForm1::RefreshThumbnails(bool) {}
void TForm1::SelectNewestPicture() {}
void TForm1::ShowPicturePreview(const TCameraSavePictureSuccessUIEvent&) {}
void TForm1::AskPresentationAction(const std::string&) {}
void TForm1::PlatformProgramStarted() {}
void TForm1::PlatformProgramEnded() {}
void TForm1::PlatformProgramSerieStarted() {}
void TForm1::PlatformProgramSerieEnded() {}
void TForm1::PlatformPauseOn() {}
void TForm1::PlatformPauseOff() {}
void TForm1::PlatformPaused() {}

void TForm1::TakeSamplePicture() {}

void TForm1::ProcessMessages() {
    QCoreApplication::processEvents();
}

void TForm1::Delay(int milliseconds) {
    DelayWithMessages(milliseconds);
}
