#include "look/widget_dialog_service.h"

#include "core/embedded_resources.h"
#include "core/message_box.h"
#include "look/info_window_form.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>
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
    // The program's own icon in place of the style's.
    if (const TResourceEntry* picture = Resources().Find(InfoMessageIconName(flags), "PNG")) {
        QPixmap pixmap;
        if (pixmap.loadFromData(picture->Data.data(), static_cast<uint>(picture->Data.size()))) {
            box.setIconPixmap(pixmap.scaledToWidth(48, Qt::SmoothTransformation));
        }
    }
    return AnswerOf(box.exec());
}

int TWidgetDialogService::ShowInfoWindow(const TInfoWindowRequest& request) {
    auto form =
        CreateForm<TInfoWindowForm>(QApplication::activeWindow(), request.Settings, request.SettingName);
    form->setWindowTitle(QString::fromStdString(request.Caption));
    form->lblInfo->setText(QString::fromStdString(request.Text));
    form->setWindowFlag(Qt::WindowStaysOnTopHint, request.StayOnTop);
    if (request.Resizable || request.Width > 0 || request.Height > 0) {
        form->layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    }
    if (request.Width > 0) {
        form->resize(request.Width, form->height());
        form->setMinimumWidth(request.Width);
    }
    if (request.Height > 0) {
        form->resize(form->width(), request.Height);
        form->setMinimumHeight(request.Height);
    }
    if (!request.Resizable) {
        form->setSizeGripEnabled(false);
    }
    form->btnCancel->setVisible(request.ShowCancel);
    QPixmap pixmap;
    if (const TResourceEntry* picture = Resources().Find(request.IconName, "PNG")) {
        pixmap.loadFromData(picture->Data.data(), static_cast<uint>(picture->Data.size()));
    } else if (!request.IconName.empty()) {
        pixmap = QMessageBox::standardIcon(StandardIconOf(request.IconName));
    }
    if (!pixmap.isNull()) {
        auto* icon = new QLabel(form->pnlInfo);
        icon->setObjectName("imgIcon");
        icon->setFixedWidth(64);
        icon->setAlignment(Qt::AlignCenter);
        icon->setPixmap(pixmap.scaledToWidth(64, Qt::SmoothTransformation));
        icon->setContentsMargins(0, 0, 10, 0);
        static_cast<QBoxLayout*>(form->pnlInfo->layout())->insertWidget(0, icon);
        form->setMinimumHeight(std::max(form->minimumHeight(), 120));
    }
    // The box shows the answer given for this message before, whatever another message left in it.
    if (request.Settings && !request.SettingName.empty()) {
        form->chbDoNotDisplayAgain->setChecked(GetSettingValue(*request.Settings, request.SettingName) ==
                                               "0");
    }
    if (request.Modal) {
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        return form->exec() == TInfoWindowForm::ResultOK ? IDOK : IDCANCEL;
    }
    form->setModal(false);
    form.release()->show();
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
