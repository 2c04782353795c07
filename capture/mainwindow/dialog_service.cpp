#include "mainwindow/dialog_service.h"

#include "core/embedded_resources.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

#include <memory>

namespace {

QMessageBox::StandardButtons ButtonsOf(int flags) {
    switch (flags & 0x0F) {
    case MB_OKCANCEL:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_ABORTRETRYIGNORE:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case MB_YESNOCANCEL:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MB_YESNO:
        return QMessageBox::Yes | QMessageBox::No;
    case MB_RETRYCANCEL:
        return QMessageBox::Retry | QMessageBox::Cancel;
    default:
        return QMessageBox::Ok;
    }
}

QMessageBox::Icon IconOf(int flags) {
    switch (flags & 0xF0) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

int AnswerOf(int button) {
    switch (button) {
    case QMessageBox::Ok:
        return IDOK;
    case QMessageBox::Abort:
        return IDABORT;
    case QMessageBox::Retry:
        return 4;
    case QMessageBox::Ignore:
        return 5;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        return IDCANCEL;
    }
}

QMessageBox::Icon StandardIconOf(const std::string& iconName) {
    if (iconName == "imgError") {
        return QMessageBox::Critical;
    }
    if (iconName == "imgQuestion") {
        return QMessageBox::Question;
    }
    if (iconName == "imgExclamation") {
        return QMessageBox::Warning;
    }
    return iconName.empty() ? QMessageBox::NoIcon : QMessageBox::Information;
}

} // namespace

int TWidgetDialogService::MessageBox(const std::string& text, const std::string& caption, int flags) {
    QMessageBox box(IconOf(flags), QString::fromStdString(caption), QString::fromStdString(text),
                    ButtonsOf(flags), QApplication::activeWindow());
    return AnswerOf(box.exec());
}

int TWidgetDialogService::ShowInfoWindow(const TInfoWindowRequest& request) {
    auto box = std::make_unique<QMessageBox>(QApplication::activeWindow());
    box->setWindowTitle(QString::fromStdString(request.Caption));
    box->setText(QString::fromStdString(request.Text));
    box->setStandardButtons(request.ShowCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok);
    if (const TResourceEntry* picture = Resources().Find(request.IconName, "PNG")) {
        QPixmap pixmap;
        pixmap.loadFromData(picture->Data.data(), static_cast<uint>(picture->Data.size()));
        box->setIconPixmap(pixmap.scaledToWidth(64, Qt::SmoothTransformation));
    } else {
        box->setIcon(StandardIconOf(request.IconName));
    }
    if (request.StayOnTop) {
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    if (request.Width > 0) {
        box->setMinimumWidth(request.Width);
    }
    if (request.Height > 0) {
        box->setMinimumHeight(request.Height);
    }
    box->setSizeGripEnabled(request.Resizable);

    TSettingsList* settings = request.Settings;
    const std::string settingName = request.SettingName;
    if (settings && !settingName.empty()) {
        auto* doNotShow = new QCheckBox(QObject::tr("Do not show this window again"), box.get());
        doNotShow->setChecked(GetSettingValue(*settings, settingName) == "0");
        box->setCheckBox(doNotShow);
        QObject::connect(box.get(), &QMessageBox::finished, [settings, settingName, doNotShow](int) {
            SetSettingValue(*settings, settingName, doNotShow->isChecked() ? "0" : "-1");
        });
    }
    if (request.Modal) {
        const int button = box->exec();
        return button == QMessageBox::Ok ? IDOK : IDCANCEL;
    }
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box.release()->show();
    return IDOK;
}

void TWidgetDialogService::SetWaitCursor(bool on) {
    if (on) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void InitDialogService() {
    SetDialogService(std::make_shared<TWidgetDialogService>());
}

void FinalizeDialogService() {
    SetDialogService(nullptr);
}
