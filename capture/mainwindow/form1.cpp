#include "mainwindow/form1.h"

#include "core/app_paths.h"
#include "core/application_exception.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/message_box.h"
#include "core/shipped_files.h"
#include "core/translations.h"
#include "core/ui_model.h"
#include "core/version.h"
#include "mainwindow/camera_vendor_detection.h"
#include "mainwindow/main_window_settings.h"
#include "platform/platform_detector.h"
#include "platform/platform_runtime.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QShowEvent>
#include <QStatusBar>

#include <exception>

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName("Form1");
    setWindowTitle(QString::fromUtf8(KavendaProgramVersion));
    resize(1280, 800);
    FormCreate();
}

TForm1::~TForm1() {
    destroying_ = true;
    SetApplicationExceptionHandler(nullptr);
    if (TLogger* logger = Logger()) {
        logger->SetLogStrings(nullptr);
    }
}

void TForm1::FormCreate() {
    if (TLogger* logger = Logger()) {
        logger->SetLogTarget(TLogger::TargetFile);
    }
    SetApplicationExceptionHandler([this](const std::exception_ptr& error) { HandleApplicationException(error); });
    // The language: the shipped language files are brought into the user's folder, and every change of
    // the chosen language switches the program's texts and windows.
    try {
        CheckAndCopyLanguageFiles();
        if (TUIModel* model = UIModel()) {
            model->OnApplicationLanguageChange = [this](TUIModel& sender) {
                try {
                    SetTranslationLanguage(sender.ApplicationLanguage());
                } catch (...) {
                    HandleApplicationException(std::current_exception());
                }
            };
            SetTranslationLanguage(model->ApplicationLanguage());
        }
    } catch (...) {
        HandleApplicationException(std::current_exception());
    }
    // The settings restore; of the stored values only the camera vendor is read so far.
    if (TUIModel* model = UIModel()) {
        model->CameraVendor = ReadCameraVendorSetting(GetAppSettingsFileName());
    }
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TForm1::FormShow() {
    try {
        CheckAndCopyNikonModules();
    } catch (const std::exception& error) {
        Log(this, std::string("Nikon Modules error: ") + error.what());
    }
    try {
        if (TPlatformDetector* detector = PlatformDetector()) {
            detector->Start();
        }
        if (const TUIModel* model = UIModel()) {
            StartCameraVendorDetector(model->CameraVendor);
        }
    } catch (const std::exception& error) {
        Log(this, std::string("FormShow error: ") + error.what());
        AppMessageBox(FORMAT("Application initialization error: %s", error.what()), std::string(),
                      MB_OK | MB_ICONERROR, false);
        // Shown before the event loop runs: the end waits for it.
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
    }
}

void TForm1::HandleApplicationException(const std::exception_ptr& error) {
    const TApplicationExceptionAction action = DecideApplicationExceptionAction(error, destroying_);
    if (action.Ignore) {
        return;
    }
    if (action.ToImageDimensionRoutine) {
        CameraImageDimensionNotSet();
        return;
    }
    if (action.LogReport) {
        LogNoThrow(this, action.Report);
    }
    // action.StopPrograms: no turntable program or super-focus program exists yet.
    const QString text = QString::fromStdString(action.Text);
    switch (action.Show) {
    case TApplicationExceptionAction::ShowNothing:
        break;
    case TApplicationExceptionAction::ShowErrorPanel:
        ShowErrorPanel(text, ErrorPanelKindError);
        break;
    case TApplicationExceptionAction::ShowMessage: {
        const QString caption =
            QString::fromUtf8(action.Caption.empty() ? KavendaApplicationTitle : action.Caption.c_str());
        const auto icon =
            action.Icon == TApplicationExceptionAction::IconError ? QMessageBox::Critical : QMessageBox::Warning;
        // Owned by the window and freed when closed; shown without waiting.
        auto* box = new QMessageBox(icon, caption, text, QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        box->show();
        break;
    }
    }
}

void TForm1::ShowErrorPanel(const QString& text, int kind) {
    statusBar()->setStyleSheet(kind == ErrorPanelKindError ? "QStatusBar { color: #ff5050; }" : QString());
    statusBar()->showMessage(text, ErrorPanelTimeout);
}
