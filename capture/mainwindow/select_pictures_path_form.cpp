#include "mainwindow/select_pictures_path_form.h"

#include "core/picture_files.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

TSelectApplicationPicturesPathForm::TSelectApplicationPicturesPathForm(QWidget* owner) : TKavendaForm(owner) {
    setObjectName("SelectApplicationPicturesPathForm");
    setWindowTitle(tr("Pictures folder"));
    auto* layout = new QVBoxLayout(this);
    auto* info = new QLabel(tr("Please select the folder where your pictures will be stored:"), this);
    info->setObjectName("lblInfo");
    layout->addWidget(info);
    auto* row = new QHBoxLayout();
    edtPicturesPath = new QLineEdit(QString::fromStdString(DefaultFolder()), this);
    edtPicturesPath->setObjectName("edtPicturesPath");
    edtPicturesPath->setMinimumWidth(360);
    row->addWidget(edtPicturesPath, 1);
    auto* browse = new QPushButton(tr("Browse..."), this);
    browse->setObjectName("btnBrowse");
    connect(browse, &QPushButton::clicked, this, &TSelectApplicationPicturesPathForm::btnBrowseClick);
    row->addWidget(browse);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (!GetFolder().empty()) {
            accept();
        }
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

std::string TSelectApplicationPicturesPathForm::GetFolder() const {
    return ExcludeTrailingPathDelimiter(edtPicturesPath->text().trimmed().toStdString());
}

std::string TSelectApplicationPicturesPathForm::DefaultFolder() {
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty()) {
        pictures = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    }
    return (pictures + "/Kavenda").toStdString();
}

void TSelectApplicationPicturesPathForm::btnBrowseClick() {
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Select Directory"), edtPicturesPath->text());
    if (!folder.isEmpty()) {
        edtPicturesPath->setText(folder);
    }
}
