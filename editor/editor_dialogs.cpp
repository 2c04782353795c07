#include "editor/editor_dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

std::string PictureFileFilter() {
    return std::string("All image types") + " (*.bmp *.jpg *.jpeg *.jpe *.jfif *.png *.tif *.tiff);;BMP "
                                            "(*.bmp);;JPEG (*.jpg *.jpeg *.jpe *.jfif);;"
                                            "PNG (*.png);;TIFF (*.tif *.tiff)";
}

TEditorDialogs PlatformEditorDialogs(QWidget* owner) {
    TEditorDialogs dialogs;
    dialogs.ChooseColor = [owner](TBGRAPixel& color) {
        const QColor chosen = QColorDialog::getColor(QColor(color.red, color.green, color.blue), owner);
        if (!chosen.isValid())
            return false;
        color = BGRA(std::uint8_t(chosen.red()), std::uint8_t(chosen.green()), std::uint8_t(chosen.blue()));
        return true;
    };
    dialogs.OpenPictureFile = [owner](std::string& fileName) {
        const QString chosen = QFileDialog::getOpenFileName(owner, QString(), QString(),
                                                            QString::fromStdString(PictureFileFilter()));
        if (chosen.isEmpty())
            return false;
        fileName = chosen.toStdString();
        return true;
    };
    dialogs.SavePictureFile = [owner](std::string& fileName, const std::string& defaultExtension,
                                      const std::string& folder, int& filterIndex) {
        QFileDialog dialog(owner);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(QString::fromStdString(PictureFileFilter()));
        const QStringList filters = dialog.nameFilters();
        if (filterIndex >= 1 && filterIndex <= filters.size())
            dialog.selectNameFilter(filters[filterIndex - 1]);
        dialog.setDirectory(QString::fromStdString(folder));
        // A name typed without an extension gets the chosen type's; all image types give the picture's.
        const auto useFilter = [&dialog, &filters, defaultExtension](const QString& filter) {
            static const char* const suffixes[] = {"", "bmp", "jpg", "png", "tif"};
            const int index = filters.indexOf(filter);
            dialog.setDefaultSuffix(index >= 1 && index <= 4
                                        ? QString(suffixes[index])
                                        : QString::fromStdString(defaultExtension).remove(0, 1));
        };
        useFilter(dialog.selectedNameFilter());
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, useFilter);
        dialog.selectFile(QString::fromStdString(fileName));
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        fileName = dialog.selectedFiles().front().toStdString();
        filterIndex = filters.indexOf(dialog.selectedNameFilter()) + 1;
        return true;
    };
    dialogs.ChooseFont = [owner](QFont& font) {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, font, owner);
        if (ok)
            font = chosen;
        return ok;
    };
    dialogs.Question = [owner](const std::string& caption, const std::string& text,
                               const std::vector<std::string>& buttons) {
        QMessageBox box(QMessageBox::Question, QString::fromStdString(caption), QString::fromStdString(text),
                        QMessageBox::NoButton, owner);
        std::vector<QAbstractButton*> added;
        for (const std::string& button : buttons)
            added.push_back(box.addButton(QString::fromStdString(button), QMessageBox::AcceptRole));
        box.exec();
        for (std::size_t i = 0; i < added.size(); ++i) {
            if (box.clickedButton() == added[i])
                return int(i);
        }
        return -1;
    };
    dialogs.InputText = [owner](const std::string& caption, const std::string& label, bool hidden,
                                std::string& text) {
        bool ok = false;
        const QString entered = QInputDialog::getText(
            owner, QString::fromStdString(caption), QString::fromStdString(label),
            hidden ? QLineEdit::Password : QLineEdit::Normal, QString::fromStdString(text), &ok);
        if (ok)
            text = entered.toStdString();
        return ok;
    };
    return dialogs;
}
