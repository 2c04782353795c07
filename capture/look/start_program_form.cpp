#include "look/start_program_form.h"

#include "core/common_exceptions.h"
#include "core/file_utils.h"
#include "core/message_box.h"
#include "core/picture_files.h"
#include "core/text_helpers.h"
#include "core/ui/form_translator.h"
#include "core/ui_model.h"
#include "core/version.h"
#include "look/bgra_controls.h"
#include "look/custom_drawn_buttons.h"
#include "look/custom_drawn_check_boxes.h"
#include "look/custom_drawn_edits.h"
#include "look/form_support.h"
#include "look/standard_controls.h"
#include "look/vyx_select_directory_dialog.h"
#include "ui_start_program_form.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <stdexcept>

const TResourceString rsFileNamePatternHelp{
    "commonstringsunit.rsfilenamepatternhelp",
    "Following special tokens are available:\r\n"
    "\r\n"
    "[yyyy] - four digits year,\r\n"
    "[yy] - two digits year,\r\n"
    "[mm] - month,\r\n"
    "[dd] - day,\r\n"
    "[hh] - hour,\r\n"
    "[nn] - minute,\r\n"
    "[ss] - second,\r\n"
    "[yyyymmdd-hhnn] - sample combination of the above,\r\n"
    "\r\n"
    "[c3] - counter (3 digits),\r\n"
    "[c4] - counter (4 digits),\r\n"
    "\r\n"
    "[dp] - directory prefix (only for Presentation Program),\r\n"
    "\r\n"
    "Sample usage: `Photo-[c3]-[yyyymmdd]`\r\n"
    "Sample result: `Photo-003-20200317.jpg`\r\n"
    "\r\n"
    "Note:\r\n"
    "The counter for single pictures counts files with the same name,\r\n"
    "so in the above example - the pictures within the same date.\r\n"
    "Pictures from Presentation Program are counted with the current program step numbers.\r\n"
    "\r\n"
    "If no special token is used, the picture name will be appended with the counter\r\n"
    "      i.e. `Photo` --> `Photo001.jpg`"};

namespace {

TUIModel& Model() {
    TUIModel* model = UIModel();
    if (!model) {
        throw std::logic_error("The UI model does not exist");
    }
    return *model;
}

// Drops what a file name cannot hold: only ASCII letters, digits, backspace and ( ) , - . _ pass.
void DropInvalidFileNameChar(TCDControl*, QChar& key) {
    if (key.unicode() > 127 || !IsValidFileNameChar(static_cast<char>(key.unicode()))) {
        key = QChar();
    }
}

} // namespace

std::string StartProgramFullPath(const std::string& picturesFolder, const std::string& directoryPrefix,
                                 std::int32_t verticalCount, std::int32_t horizontalCount,
                                 bool noNewDirectory) {
    if (noNewDirectory) {
        return picturesFolder;
    }
    return IncludeTrailingPathDelimiter(picturesFolder) +
           GetNextSeriesName(picturesFolder, directoryPrefix, verticalCount, horizontalCount);
}

TStartProgramForm::TStartProgramForm(QWidget* owner, std::string picturesFolder, std::string directoryPrefix,
                                     std::string picturePrefix, std::int32_t verticalCount,
                                     std::int32_t horizontalCount)
    : QDialog(owner), PicturesFolder(std::move(picturesFolder)), DirectoryPrefix(std::move(directoryPrefix)),
      PicturePrefix(std::move(picturePrefix)), VerticalCount(verticalCount), HorizontalCount(horizontalCount),
      ui_(std::make_unique<Ui::TStartProgramForm>()) {
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(size());
    _edtApplicationPicturePath = ui_->_edtApplicationPicturePath;
    bcbChangeFolder = ui_->bcbChangeFolder;
    edtDirPrefix = ui_->edtDirPrefix;
    edtPicturePrefix = ui_->edtPicturePrefix;
    imgFilenamePatternHelp = ui_->imgFilenamePatternHelp;
    chbNoNewDir = ui_->chbNoNewDir;
    btnOk = ui_->btnOk;
    btnCancel = ui_->btnCancel;
    TranslateComponent(this);
    chbNoNewDir->resize(chbNoNewDir->minimumWidth(), 17);
    for (TCDEdit* edit : {edtDirPrefix, edtPicturePrefix}) {
        SetFontHeight(edit, -11); // the size of the form's other texts
    }

    edtDirPrefix->OnChange = [this](TCDControl*) { RunGuarded([this] { edtDirPrefixChange(); }); };
    edtDirPrefix->OnKeyPress = DropInvalidFileNameChar;
    edtPicturePrefix->OnKeyPress = DropInvalidFileNameChar;
    chbNoNewDir->OnChange = [this](TCDButtonControl*) { RunGuarded([this] { chbNoNewDirChange(); }); };
    bcbChangeFolder->OnClick = [this](TBCButton*) { RunGuarded([this] { bcbChangeFolderClick(); }); };
    imgFilenamePatternHelp->OnClick = [this](TImage*) {
        RunGuarded([this] { imgFilenamePatternHelpClick(); });
    };
    btnOk->OnClick = [this](TBCButton*) { RunGuarded([this] { btnOkClick(); }); };
    btnCancel->OnClick = [this](TBCButton*) { btnCancelClick(); };
    // The window sees the keys first.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
}

TStartProgramForm::~TStartProgramForm() = default;

std::string TStartProgramForm::GetPresentationFullPath() const {
    return StartProgramFullPath(PicturesFolder, DirectoryPrefix, VerticalCount, HorizontalCount,
                                Model().NoNewDirectory);
}

void TStartProgramForm::UpdatePathField() {
    _edtApplicationPicturePath->setText(QString::fromStdString(GetPresentationFullPath()));
}

void TStartProgramForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    RunGuarded([this] { FormShow(); });
}

void TStartProgramForm::FormShow() {
    ThemeFormOnShow(this);
    UpdatePathField();
    edtPicturePrefix->SetTextValue(QString::fromStdString(PicturePrefix));
    edtDirPrefix->SetTextValue(QString::fromStdString(DirectoryPrefix));
    chbNoNewDir->SetChecked(Model().NoNewDirectory);
    imgFilenamePatternHelp->setToolTip(QString::fromStdString(rsFileNamePatternHelp.Text()));
    edtDirPrefix->SelectAll();
    edtDirPrefix->setFocus();
}

void TStartProgramForm::edtDirPrefixChange() {
    DirectoryPrefix = edtDirPrefix->Text().toStdString();
    UpdatePathField();
}

void TStartProgramForm::chbNoNewDirChange() {
    Model().NoNewDirectory = chbNoNewDir->GetChecked();
    UpdatePathField();
}

void TStartProgramForm::bcbChangeFolderClick() {
    TVyxSelectDirectoryDialog chooser(this);
    chooser.SetTitle(rsSelectDirectory.Text());
    chooser.SetInitialDir(GetParentDir(_edtApplicationPicturePath->text().toStdString()));
    if (chooser.Execute()) {
        CheckPathCharacters(chooser.Directory);
        PicturesFolder = chooser.Directory;
        UpdatePathField();
    }
}

void TStartProgramForm::imgFilenamePatternHelpClick() {
    InfoMessageDlg(rsFileNamePatternHelp.Text(), KavendaApplicationTitle, MB_ICONINFORMATION, nullptr,
                   std::string(), false, false, 0, 0, true);
}

void TStartProgramForm::btnCancelClick() {
    done(mrCancel);
}

void TStartProgramForm::btnOkClick() {
    const std::string path = _edtApplicationPicturePath->text().toStdString();
    const std::string error = ValidateFileName(edtPicturePrefix->Text().toStdString(), path, true);
    if (!error.empty()) {
        throw TIntendedException(error);
    }
    if (!Model().NoNewDirectory && IsFolder(path) && !IsDirectoryEmpty(path)) {
        AppMessageBox(rsFolderNotEmptyError.Text(), KavendaApplicationTitle, MB_OK | MB_ICONERROR, true);
        return;
    }
    done(mrOk);
}

bool TStartProgramForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            RunGuarded([this] { btnOkClick(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
