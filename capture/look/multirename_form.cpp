#include "look/multirename_form.h"

#include "core/file_utils.h"
#include "core/format.h"
#include "core/picture_files.h"
#include "look/bgra_controls.h"
#include "look/form_support.h"
#include "ui_multirename_form.h"

#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

// ---- TFileListThread ----

TFileListThread::TFileListThread() : thread_(std::make_unique<TCustomThread>(true)) {
    thread_->SetInterval(200);
    thread_->SetOnExecute([this](TCustomThread&) { RunRequest(); });
}

TFileListThread::~TFileListThread() {
    thread_->Terminate();
    thread_->WaitFor();
}

void TFileListThread::Scan(const std::string& folder) {
    if (busy_) {
        return;
    }
    {
        std::lock_guard<std::mutex> guard(mutex_);
        folder_ = folder;
    }
    thread_->Start();
    thread_->Paused = false;
}

std::vector<std::string> TFileListThread::FileList() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return fileList_;
}

void TFileListThread::RunRequest() {
    std::string folder;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (folder_.empty() || busy_) {
            return;
        }
        folder = folder_;
        busy_ = true;
        fileList_.clear();
    }
    const std::vector<TFoundFile> files = ListFolderFiles(folder);
    int index = 0;
    for (const TFoundFile& file : files) {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            fileList_.push_back(file.FullName);
        }
        if (OnFileFound) {
            OnFileFound(*this, file.FileName, file.Extension, file.Folder, file.FullName,
                        FormatFileSize(file.Size), index);
        }
        ++index;
    }
    if (OnSearchingForFilesCompleted) {
        OnSearchingForFilesCompleted(*this, static_cast<int>(files.size()));
    }
    std::lock_guard<std::mutex> guard(mutex_);
    folder_.clear();
    busy_ = false;
}

// ---- TMultirenameForm ----

TMultirenameForm::TMultirenameForm(QWidget* owner, const std::string& path)
    : TKavendaForm(owner), ui_(std::make_unique<Ui::TMultirenameForm>()) {
    if (path.empty()) {
        throw std::invalid_argument("No path to the file or directory!");
    }
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    lvFileList = ui_->lvFileList;
    edtPrefix = ui_->edtPrefix;
    btnRename = ui_->btnRename;
    btnClose = ui_->btnClose;
    StatusPanel = new QLabel(ui_->StatusBar1); // owned by the status bar
    StatusPanel->setObjectName("StatusPanel");
    StatusPanel->setMinimumWidth(300);
    ui_->StatusBar1->addWidget(StatusPanel);
    lvFileList->setColumnWidth(0, 200);
    lvFileList->setColumnWidth(1, 200);
    lvFileList->setColumnWidth(2, 80);
    Timer1.setInterval(10000);
    QObject::connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    QObject::connect(edtPrefix, &QLineEdit::textChanged, this,
                     [this] { RunGuarded([this] { UpdateNewNames(); }); });
    KeepToFileNameChars(edtPrefix, this);
    btnRename->OnClick = [this](TBCButton*) { RunGuarded([this] { btnRenameClick(); }); };
    btnClose->OnClick = [this](TBCButton*) { btnCloseClick(); };

    if (IsFolder(path)) {
        Folder = path;
    } else {
        const fs::path file(path);
        Folder = file.parent_path().string();
        SelectedFileName = file.filename().string();
    }

    // The worker's reports reach the window on its own thread, and not after it is gone.
    thread_ = std::make_unique<TFileListThread>();
    thread_->OnFileFound = [this](TFileListThread&, const std::string& fileName, const std::string&,
                                  const std::string&, const std::string&, const std::string& sizeText, int) {
        QMetaObject::invokeMethod(
            this, [this, fileName, sizeText] { AddRow(fileName, sizeText); }, Qt::QueuedConnection);
    };
    thread_->OnSearchingForFilesCompleted = [this](TFileListThread&, int) {
        QMetaObject::invokeMethod(
            this, [this] { ListingCompleted(); }, Qt::QueuedConnection);
    };
    StartListing();
}

TMultirenameForm::~TMultirenameForm() {
    thread_.reset();
}

void TMultirenameForm::showEvent(QShowEvent* event) {
    TKavendaForm::showEvent(event);
    RunGuarded([this] { FormShow(); });
}

void TMultirenameForm::FormShow() {
    ThemeFormOnShow(this);
    edtPrefix->setFocus();
}

void TMultirenameForm::StartListing() {
    if (Folder.empty()) {
        return;
    }
    if (!Timer1.isActive()) {
        StatusPanel->setText(QString::fromStdString(FORMAT(rsMultirenameFolder.Text(), Folder)));
    }
    lvFileList->clear();
    SetControlsEnabled(false); // until the listing is complete
    thread_->Scan(Folder);
}

void TMultirenameForm::AddRow(const std::string& fileName, const std::string& sizeText) {
    const QString name = QString::fromStdString(fileName);
    new QTreeWidgetItem(lvFileList,
                        QStringList{name, name, QString::fromStdString(sizeText)}); // owned by the list
}

void TMultirenameForm::ListingCompleted() {
    UpdateNewNames();
    SetControlsEnabled(true);
}

void TMultirenameForm::SetControlsEnabled(bool enabled) {
    for (QWidget* control : {static_cast<QWidget*>(btnRename), static_cast<QWidget*>(btnClose),
                             static_cast<QWidget*>(edtPrefix)}) {
        control->setEnabled(enabled);
    }
}

std::vector<TRenameRow> TMultirenameForm::Rows() const {
    std::vector<TRenameRow> rows;
    for (int i = 0; i < lvFileList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lvFileList->topLevelItem(i);
        rows.push_back(
            {item->text(0).toStdString(), item->text(1).toStdString(), item->text(2).toStdString()});
    }
    return rows;
}

void TMultirenameForm::UpdateNewNames() {
    std::vector<TRenameRow> rows = Rows();
    Digits = ::UpdateNewNames(rows, edtPrefix->text().toStdString(), StartNumber, Step, SelectedFileName,
                              NewSelectedFileName);
    for (int i = 0; i < lvFileList->topLevelItemCount(); ++i) {
        lvFileList->topLevelItem(i)->setText(
            1, QString::fromStdString(rows[static_cast<std::size_t>(i)].NewName));
    }
}

void TMultirenameForm::btnRenameClick() {
    if (Folder.empty()) {
        return;
    }
    SetControlsEnabled(false);
    std::vector<std::string> renamed;
    const int count = RenameRows(Folder, Rows(), &renamed);
    if (!SelectedFileName.empty()) {
        const bool selectedRenamed =
            std::find(renamed.begin(), renamed.end(), SelectedFileName) != renamed.end();
        if (selectedRenamed) {
            if (OnSelectedFileRenamed) {
                OnSelectedFileRenamed(this, IncludeTrailingPathDelimiter(Folder) + NewSelectedFileName);
            }
            SelectedFileName = NewSelectedFileName;
        }
        NewSelectedFileName.clear();
    }
    StatusPanel->setText(QString::fromStdString(rsMultirenameCompleted.Text()));
    Timer1.start();
    edtPrefix->clear();
    StartListing();
    Renamed = true;
    if (OnRenameCompleted) {
        OnRenameCompleted(this, count);
    }
}

void TMultirenameForm::Timer1Timer() {
    StatusPanel->setText(QString::fromStdString(FORMAT(rsMultirenameFolder.Text(), Folder)));
    Timer1.stop();
}

void TMultirenameForm::btnCloseClick() {
    done(Renamed ? mrOk : mrClose);
}

bool TMultirenameForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtPrefix && FilterFileNameInput(edtPrefix, event)) {
        return true;
    }
    return TKavendaForm::eventFilter(watched, event);
}
