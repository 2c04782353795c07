// TForm1: the windows of the application menu: the settings, the update check, the about box and the
// log window.
#include "mainwindow/form1.h"

#include "camera/camera.h"
#include "camera/camera_manager.h"
#include "core/check_new_version.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/message_box.h"
#include "core/resource_strings.h"
#include "core/translations.h"
#include "core/ui/kavenda_form.h"
#include "core/ui_model.h"
#include "look/app_info_form.h"
#include "mainwindow/application_settings_form.h"
#include "mainwindow/camera_vendor_detection.h"
#include "mainwindow/lights_standby.h"
#include "mainwindow/live_view_timer_pause.h"
#include "mainwindow/main_actions.h"

#include <QApplication>
#include <QByteArray>
#include <QDesktopServices>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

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
// How soon the update check looks again while a question is open.
constexpr int UpdateCheckRetryInterval = 1000;
constexpr const char* DownloadPageAddress = "aHR0cHM6Ly93d3cua2F2ZW5kYS5pbnZhbGlkL2Rvd25sb2FkLw==";

std::string Base64Decoded(const char* text) {
    return QByteArray::fromBase64(QByteArray(text)).toStdString();
}

} // namespace

void TForm1::actCheckAppVersionExecute(bool byUser) {
    tmrCheckNewVersion_->stop();
    if (!byUser && QApplication::activeModalWidget()) {
        // A question is open (the default preset's, the first run's): the result waits for its answer.
        tmrCheckNewVersion_->setInterval(UpdateCheckRetryInterval);
        tmrCheckNewVersion_->start();
        return;
    }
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
        if (tools_->IsOpen(tools_->FindTool("imgInfoTool")->Icon) || htmlViewer_->isVisible()) {
            ShowHtmlInfo();
        } else {
            tools_->ActivateTool(tools_->FindTool("imgInfoTool")->Icon, false);
        }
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
    standby_->PauseTimers();
    struct TResumeStandby {
        TLightsStandby& Standby;
        ~TResumeStandby() { Standby.ResumeTimers(); }
    } resumeStandby{*standby_};
    const TLiveViewTimerPause pause(devices_.Cameras);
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
    const TLiveViewTimerPause pause(devices_.Cameras);
    TAppInfoForm form(this, TAppInfoContentType{page, devices_.Model.ApplicationLanguage()});
    form.SetAgreementMode(false);
    form.exec();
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
