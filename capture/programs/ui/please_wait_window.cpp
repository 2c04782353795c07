#include "programs/ui/please_wait_window.h"

#include "look/custom_drawn_edits.h"
#include "look/please_wait_form.h"
#include "look/start_program_form.h"

#include <QLineEdit>
#include <QProgressBar>

TPleaseWaitWindow::TPleaseWaitWindow(QWidget* owner) : form_(new TPleaseWaitForm(owner)) {
    form_->show();
}

TPleaseWaitWindow::~TPleaseWaitWindow() {
    if (form_) {
        form_->close();
    }
}

void TPleaseWaitWindow::ShowMessage(const std::string& text, int line) {
    if (form_) {
        form_->ShowMessage(QString::fromStdString(text), line);
    }
}

void TPleaseWaitWindow::ShowProgress(int maximum) {
    if (form_ && form_->ProgressBar1) {
        form_->ProgressBar1->setVisible(true);
        form_->ProgressBar1->setRange(0, maximum);
        form_->ProgressBar1->setValue(0);
    }
}

void TPleaseWaitWindow::SetProgress(int position) {
    if (form_) {
        form_->SetProgress(position);
    }
}

bool RunSuperFocusStartDialog(QWidget* owner, TSuperFocusStartRequest& request) {
    TStartProgramForm dialog(owner, request.PictureFolder, request.FolderPrefix, request.PicturePrefix,
                             request.Rows, request.Steps);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    request.DestinationFolder = dialog.GetPresentationFullPath();
    request.PictureNamePattern =
        dialog.edtPicturePrefix ? dialog.edtPicturePrefix->Text().toStdString() : dialog.PicturePrefix;
    return true;
}
