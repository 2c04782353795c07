#include "look/vyx_select_directory_dialog.h"

#include <QFileDialog>

namespace {

bool PlatformFolderChooser(QWidget* owner, const std::string& title, const std::string& initialDir,
                           std::string& chosen) {
    QFileDialog dialog(owner, QString::fromStdString(title), QString::fromStdString(initialDir));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    chosen = dialog.selectedFiles().first().toStdString();
    return true;
}

TFolderChooser& Chooser() {
    static TFolderChooser chooser;
    return chooser;
}

} // namespace

void SetFolderChooser(TFolderChooser chooser) {
    Chooser() = std::move(chooser);
}

bool TVyxSelectDirectoryDialog::Execute() {
    std::string chosen;
    const bool ok = Chooser() ? Chooser()(OwnerHandle, Title, InitialDir, chosen)
                              : PlatformFolderChooser(OwnerHandle, Title, InitialDir, chosen);
    Directory = ok ? chosen : std::string();
    return ok && !chosen.empty();
}
