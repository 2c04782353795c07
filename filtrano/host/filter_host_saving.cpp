// The host model's saving: over the picture, under a new name, as a copy and as a copy on a background.
#include "host/filter_host_model.h"

#include "interface/filter_host_libraries.h"
#include "interface/filtrano_constants.h"
#include "interface/mat_helpers.h"
#include "interface/picture_file.h"
#include "interface/project_data.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRegularExpression>

void FilterHostModel::transparencyWarning(QString suffix) {
    if (project_ == nullptr) {
        return;
    }
    if (suffix.isEmpty()) {
        suffix = QFileInfo(project_->imageFileName()).suffix();
    }
    if (project_->backgroundStyle() != Background::Style::Transparent ||
        Filtrano::TransparentFormats.contains(suffix, Qt::CaseSensitive)) {
        return;
    }
    QGuiApplication::restoreOverrideCursor();
    const QString title = tr("No transparency in current format", "qt.filterhostmodel.msg.widnow.title");
    const QString text = tr("Saving as %1 file format will not support transparency. Your file will have white (or "
                            "other colored) background.",
                            "qt.filterhostmodel.msg.window.text")
                             .arg(suffix);
    warn(title, text);
}

void FilterHostModel::warn(const QString& title, const QString& text) {
    if (showWarning) {
        showWarning(title, text);
        return;
    }
    QMessageBox box(QMessageBox::Warning, title, text);
    box.exec();
}

void FilterHostModel::pictureNotSaved(const QString& path) {
    qCritical() << "the picture was not saved:" << path;
    warn(tr("Saving failed", "qt.filterhostmodel.msg.saveFailed.title"),
         tr("The file %1 could not be written.", "qt.filterhostmodel.msg.saveFailed.text")
             .arg(QDir::toNativeSeparators(path)));
}

void FilterHostModel::saveFile() {
    if (project_ == nullptr) {
        return;
    }
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QCoreApplication::processEvents();
    transparencyWarning(QString());
    // A picture that was not written keeps its edit: nothing is reported as saved.
    if (!Filtrano::writePicture(project_->filteredImage(), project_->imagePath(), project_->jpegQuality())) {
        QGuiApplication::restoreOverrideCursor();
        pictureNotSaved(project_->imagePath());
        return;
    }
    setEdited(false);
    QStringList failed;
    const auto saveMask = [&](const cv::Mat& mask, const QString& name) {
        const QString path = project_->maskDirectory() + QDir::separator() + name;
        // A mask without a file name in the parameter file has no place in the mask folder.
        if (Filtrano::isNotEmpty(mask) && !name.isEmpty() && !Filtrano::writePicture(mask, path)) {
            failed.append(path);
        }
    };
    saveMask(project_->filteredEditorMask(), project_->maskOutFile());
    saveMask(project_->filteredShadowMask(), project_->shadowMaskFile());
    updateOriginal();
    setEdited(false);
    emit saveProject(project_->imagePath(), false);
    QGuiApplication::restoreOverrideCursor();
    for (const QString& path : failed) {
        pictureNotSaved(path);
    }
}

bool FilterHostModel::saveCopy() {
    return saveFileAs(true, UpdateOriginal);
}

bool FilterHostModel::saveFileAs(bool isCopy) {
    return saveFileAs(isCopy, UpdateOriginal);
}

void FilterHostModel::saveCopyWithBackground() {
    qDebug() << Q_FUNC_INFO;
    saveFileAs(true, KeepOriginal);
}

bool FilterHostModel::saveFileAs(bool isCopy, FilterHostModel::Update updateMode) {
    if (project_ == nullptr) {
        return false;
    }
    const QString oldPath = project_->imagePath();
    const QFileInfo oldFile(oldPath);
    const QString proposed = copyName(oldFile);
    const QString filter =
        QObject::tr("Current image type (*.%1);;", "qt.FilterHost.SaveFileDialog.currentImageItem").arg(oldFile.suffix()) +
        QObject::tr("All image types (*.bmp *.jpg *.jpeg *.jpe *.jfif *.png *.tif *.tiff);;BMP (*.bmp);;JPG "
                    "(*.jpg);;JPEG (*.jpeg);;JPE (*.jpe);;PNG (*.png);;TIF (*.tif);; TIFF (*.tiff)",
                    "qt.FilterHost.SaveFileDialog.FileTypes");
    QString name = askSaveFileName
                       ? askSaveFileName(proposed, filter)
                       : QFileDialog::getSaveFileName(
                             nullptr, QObject::tr("Save file as", "qt.FilterHost.SaveFileDialog.Title"), proposed, filter);
    if (name.isEmpty()) {
        return false;
    }
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QCoreApplication::processEvents();
    if (!hasSupportedExtension(name)) {
        name += "." + oldFile.suffix();
    }
    transparencyWarning(QFileInfo(name).suffix());
    bool written = false;
    if (bridge_ != nullptr && bridge_->im_write != nullptr) {
        written = bridge_->imWrite(QFileInfo(name), project_->filteredImage());
    } else {
        // Without the graphics library's writer the picture goes through the host's own.
        qWarning() << "no picture writer of the graphics library, saving with the host's:" << name;
        written = Filtrano::writePicture(project_->filteredImage(), name, project_->jpegQuality());
    }
    if (!written) {
        QGuiApplication::restoreOverrideCursor();
        pictureNotSaved(name);
        return false;
    }
    if (updateMode == UpdateOriginal) {
        updateOriginal();
        setEdited(false);
    }
    const QString maskFolder = copyMaskDirectory(oldPath, name);
    if (!isCopy) {
        const QFileInfo newFile(name);
        project_->setImagePath(newFile.absoluteFilePath());
        project_->setImageDirectory(newFile.absolutePath());
        project_->setImageFileName(newFile.fileName());
        project_->setMaskDirectory(maskFolder);
    }
    emit saveProject(name, isCopy);
    QGuiApplication::restoreOverrideCursor();
    return true;
}

QString FilterHostModel::copyName(const QFileInfo& file) {
    const QString copyWord = QObject::tr("_copy", "qt.FilterHost.FileName.CopySuffix");
    const QString folder = file.absolutePath();
    const QString extension = file.suffix();
    QString base = file.completeBaseName();
    const QRegularExpression pattern("(.*)(" + copyWord + ")(\\(\\d+\\))?");
    qDebug() << "copyCheckPattern:" << pattern.pattern() << " | isValid:" << pattern.isValid();
    int counter = 0;
    const QRegularExpressionMatch match = pattern.match(base);
    if (match.hasMatch()) {
        if (!match.captured(1).isNull()) {
            base = match.captured(1);
        }
        const QString number = match.captured(3);
        if (!number.isNull()) {
            counter = number.mid(1, number.size() - 2).toInt();
        }
    }
    const auto nameWith = [&](int count) {
        return QString("%1/%2%3%4.%5")
            .arg(folder, base, copyWord, QString("(%1)").arg(count, 4, 10, QChar('0')), extension);
    };
    QString name = nameWith(counter);
    while (QFileInfo::exists(name)) {
        name = nameWith(++counter);
    }
    return name;
}

bool FilterHostModel::hasSupportedExtension(const QString& name) {
    const int dot = name.lastIndexOf('.');
    const QString tail = (dot < 0 ? name : name.mid(dot)).toLower();
    return Filtrano::SupportedExtensions.contains(tail, Qt::CaseSensitive);
}

QString FilterHostModel::copyMaskDirectory(const QString& oldPicture, const QString& newPicture) {
    const QString source = oldPicture + Filtrano::MaskFolderSuffix;
    const QString destination = newPicture + Filtrano::MaskFolderSuffix;
    if (!QFileInfo(source).isDir()) {
        qWarning() << "Mask editor directory doesnt exist!";
        return destination;
    }
    if (!QFileInfo(destination).isDir() && !QDir().mkpath(QFileInfo(destination).absoluteFilePath())) {
        qWarning() << "Cannot create copy directory!";
        return destination;
    }
    const QStringList names = QDir(source).entryList(QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (const QString& name : names) {
        QFile::copy(source + QDir::separator() + name, destination + QDir::separator() + name);
    }
    return destination;
}
