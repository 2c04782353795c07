#include "look/select_application_pictures_path.h"

#include "core/config_folder.h"
#include "core/picture_files.h"
#include "core/ui/form_translator.h"
#include "look/bgra_controls.h"
#include "look/custom_drawn_controls.h"
#include "look/form_support.h"
#include "look/theme_manager.h"
#include "look/vyx_select_directory_dialog.h"
#include "ui_select_application_pictures_path.h"

#include <QLineEdit>

TSelectApplicationPicturesPathForm::TSelectApplicationPicturesPathForm(QWidget* owner)
    : QDialog(owner), ui_(std::make_unique<Ui::TSelectApplicationPicturesPathForm>()) {
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setFixedSize(size());
    edtApplicationPicturePath = ui_->edtApplicationPicturePath;
    bcbChangeFolder = ui_->bcbChangeFolder;
    btnOk = ui_->btnOk;
    btnCancel = ui_->btnCancel;
    TranslateComponent(this);
    QObject::connect(edtApplicationPicturePath, &QLineEdit::textChanged, this,
                     [this] { RunGuarded([this] { edtApplicationPicturePathChange(); }); });
    bcbChangeFolder->OnClick = [this](TBCButton*) { RunGuarded([this] { bcbChangeFolderClick(); }); };
    btnOk->OnClick = [this](TBCButton*) { RunGuarded([this] { btnOKClick(); }); };
    btnCancel->OnClick = [this](TBCButton*) { btnCancelClick(); };
}

TSelectApplicationPicturesPathForm::~TSelectApplicationPicturesPathForm() = default;

void TSelectApplicationPicturesPathForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnDesktop(this);
    RunGuarded([this] { FormShow(); });
}

void TSelectApplicationPicturesPathForm::FormShow() {
    ThemeFormOnShow(this);
    edtApplicationPicturePath->setText(
        QString::fromStdString(IncludeTrailingPathDelimiter(HomeFolder()) + "Kavenda"));
    btnOk->setEnabled(!edtApplicationPicturePath->text().isEmpty());
}

void TSelectApplicationPicturesPathForm::edtApplicationPicturePathChange() {
    btnOk->setEnabled(!edtApplicationPicturePath->text().isEmpty());
    if (TThemeManager* theme = ThemeManager()) {
        theme->ApplyTheme(btnOk);
    }
}

void TSelectApplicationPicturesPathForm::bcbChangeFolderClick() {
    TVyxSelectDirectoryDialog chooser(this);
    chooser.SetTitle(rsSelectDirectory.Text());
    chooser.SetInitialDir(edtApplicationPicturePath->text().toStdString());
    if (chooser.Execute()) {
        CheckPathCharacters(chooser.Directory);
        edtApplicationPicturePath->setText(QString::fromStdString(chooser.Directory));
    }
}

void TSelectApplicationPicturesPathForm::btnOKClick() {
    CheckPathCharacters(edtApplicationPicturePath->text().toStdString());
    done(mrOk);
}

void TSelectApplicationPicturesPathForm::btnCancelClick() {
    done(mrCancel);
}
