#include "editor/select_multi_pictures_folder_form.h"

#include "core/format.h"
#include "core/logger.h"
#include "core/message_box.h"
#include "core/picture_files.h"
#include "core/resource_strings.h"
#include "core/ui/form_translator.h"
#include "look/form_theme.h"
#include "look/standard_controls.h"
#include "toolbars/tool_bar_controls.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QListWidget>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr TResourceString rsPreparingFiles{"selectmultipicturesfolderformunit.rspreparingfiles",
    "Preparing files..."};

constexpr TResourceString rsPicturesWillBeModified{"selectmultipicturesfolderformunit.rspictureswillbemodified",
    "%d picture(s) will be modificated"};

constexpr TResourceString rsOverridePicturesQuestion{"selectmultipicturesfolderformunit.rsoverridepicturesquestion",
    "Are you sure you want override existing pictures?"};

std::string CurrentTimeStamp() {
    return QDateTime::currentDateTime().toString("_hhmmsszzz").toStdString();
}

} // namespace

std::string NewMultiPicturesFolderName(const std::string& pictureFolder, const std::string& stamp) {
    return fs::path(ExcludeTrailingPathDelimiter(pictureFolder)).filename().string() + stamp;
}

TSelectMultiPicturesFolderForm::TSelectMultiPicturesFolderForm(QWidget* owner, std::int32_t expectedWidth,
                                                               std::int32_t expectedHeight,
                                                               const std::string& pictureFolder,
                                                               std::string& outputFolder,
                                                               std::vector<std::string>& fileList)
    : QDialog(owner), TimeStamp(CurrentTimeStamp), expectedWidth_(expectedWidth),
      expectedHeight_(expectedHeight), pictureFolder_(pictureFolder), outputFolder_(outputFolder),
      fileList_(fileList), thread_(std::make_unique<TLoadPicturesThread>(this)) {
    setObjectName("SelectMultiPicturesFolderForm");
    setWindowTitle("Decide, where pictures will be saved");
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    auto* layout = new QVBoxLayout(this);
    _lblPrepare = MakeLabel(this, "_lblPrepare", QString());
    _lblPrepare->setAlignment(Qt::AlignCenter);
    _pnlPictures = MakePanel(this, "_pnlPictures");
    clbPictureList = new QListWidget(_pnlPictures);
    clbPictureList->setObjectName("clbPictureList");
    clbPictureList->setToolTip("Double click to preview picture");
    AddToParentLayout(clbPictureList);
    chbShowAllPictures = MakeCheckBox(_pnlPictures, "chbShowAllPictures", "show all pictures");
    _pnlPictures->hide();
    lblMultiFormat = MakeLabel(this, "lblMultiFormat", "Save format");
    TPanel* formats = MakePanel(this, "pnlMultiFormat", false, 6, 0);
    rbMultiFormatJpg = MakeRadioButton(formats, "rbMultiFormatJpg", "JPG", 1);
    rbMultiFormatOriginal = MakeRadioButton(formats, "rbMultiFormatOriginal", "Original format", 1);
    rbMultiFormatPng = MakeRadioButton(formats, "rbMultiFormatPng", "PNG", 1);
    rbMultiFormatOriginal->SetChecked(true);
    TPanel* targets = MakePanel(this, "pnlTargets", false, 6, 0);
    btnCreateInNewFolder = MakeButton(targets, "btnCreateInNewFolder", "Create in new folder");
    btnOverrideExisting = MakeButton(targets, "btnOverrideExisting", "Override existing");
    btnCreateInNewFolder->setEnabled(false);
    btnOverrideExisting->setEnabled(false);
    stCancel = MakeButton(this, "stCancel", "Cancel");
    layout->addStretch();
    resize(420, 200);

    btnCreateInNewFolder->OnClick = [this](TBCButton*) { btnCreateInNewFolderClick(); };
    btnOverrideExisting->OnClick = [this](TBCButton*) { btnOverrideExistingClick(); };
    stCancel->OnClick = [this](TBCButton*) { stCancelClick(); };
    chbShowAllPictures->OnChange = [this](TCDButtonControl*) { LoadFolder(); };
    thread_->OnPictureFound = [this](TLoadPicturesThread&, const std::string& fileName, const std::string&,
                                     std::uint16_t width, std::uint16_t height,
                                     int index) { PictureFound(fileName, width, height, index); };
    thread_->OnPicturesPrepared = [this](TLoadPicturesThread&, int count) { PicturesPrepared(count); };

    TranslateComponent(this);
    fileList_.clear();
    LoadFolder();
}

TSelectMultiPicturesFolderForm::~TSelectMultiPicturesFolderForm() {
    thread_.reset();
}

int TSelectMultiPicturesFolderForm::GetSaveFormat() const {
    if (rbMultiFormatPng->GetChecked())
        return 0;
    if (rbMultiFormatJpg->GetChecked())
        return 1;
    return 2;
}

void TSelectMultiPicturesFolderForm::LoadFolder() {
    if (thread_->Busy())
        return;
    _lblPrepare->setText(QString::fromStdString(rsPreparingFiles.Text()));
    listedCount_ = 0;
    clbPictureList->clear();
    listing_ = thread_->LoadFolder(pictureFolder_);
}

void TSelectMultiPicturesFolderForm::PictureFound(const std::string& fileName, std::uint16_t width,
                                                  std::uint16_t height, int index) {
    const bool expected = width == expectedWidth_ && height == expectedHeight_;
    if (!chbShowAllPictures->GetChecked() && !expected)
        return;
    auto* item =
        new QListWidgetItem(QString::fromStdString(FORMAT("%s (%d:%d)", fileName, int(width), int(height))));
    item->setData(Qt::UserRole, index);
    if (expected) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    } else {
        item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable));
        item->setCheckState(Qt::Unchecked);
        Log(this, "Excluding picture " + fileName);
    }
    clbPictureList->addItem(item);
    ++listedCount_;
}

void TSelectMultiPicturesFolderForm::PicturesPrepared(int count) {
    _lblPrepare->setText(QString::fromStdString(FORMAT(rsPicturesWillBeModified.Text(), listedCount_)));
    Log(this, FORMAT("Found %d picture(s), %s", count, FORMAT(rsPicturesWillBeModified.Default, listedCount_)));
    btnCreateInNewFolder->setEnabled(true);
    btnOverrideExisting->setEnabled(true);
    listing_ = false;
}

void TSelectMultiPicturesFolderForm::Accept(const std::string& folder) {
    outputFolder_ = folder;
    const std::vector<std::string> files = thread_->Files();
    for (int i = 0; i < clbPictureList->count(); ++i) {
        const QListWidgetItem* item = clbPictureList->item(i);
        const int index = item->data(Qt::UserRole).toInt();
        if (item->checkState() == Qt::Checked && index >= 0 && index < int(files.size()))
            fileList_.push_back(files[std::size_t(index)]);
    }
    accept();
}

void TSelectMultiPicturesFolderForm::btnCreateInNewFolderClick() {
    Log(this, "Create In New Folder");
    const std::string base = IncludeTrailingPathDelimiter(pictureFolder_);
    std::string candidate;
    std::error_code error;
    do {
        candidate = base + NewMultiPicturesFolderName(pictureFolder_, TimeStamp()) + "/";
    } while (fs::exists(candidate, error));
    if (fs::create_directory(candidate, error))
        Accept(candidate);
}

void TSelectMultiPicturesFolderForm::btnOverrideExistingClick() {
    if (AppMessageBox(rsOverridePicturesQuestion.Text(), "Confirmation",
                      MB_YESNO | MB_ICONQUESTION, false) != IDYES)
        return;
    Log(this, "Override Existing");
    Accept(IncludeTrailingPathDelimiter(pictureFolder_));
}

void TSelectMultiPicturesFolderForm::stCancelClick() {
    fileList_.clear();
    reject();
}

void TSelectMultiPicturesFolderForm::showEvent(QShowEvent* event) {
    ApplyThemeToControls(this);
    QDialog::showEvent(event);
}
