// TStartProgramForm: the dialog that opens a new series of pictures: the target folder (a new numbered
// series folder or the base folder itself), the directory prefix and the picture name pattern.
#pragma once

#include "core/resource_strings.h"

#include <QDialog>

#include <cstdint>
#include <memory>
#include <string>

namespace Ui {
class TStartProgramForm;
}

class QLineEdit;
class TBCButton;
class TCDCheckBox;
class TCDEdit;
class TImage;

inline constexpr TResourceString rsFolderNotEmptyError{"startprogramformunit.rsfoldernotemptyerror",
                                                       "Directory is not empty. Please select different one"};
// The tokens a picture name pattern may hold.
extern const TResourceString rsFileNamePatternHelp;

// The folder a series goes to: the base folder itself, or in it the first free series folder
// "<prefix>_<nnn>_<v>V<h>H".
std::string StartProgramFullPath(const std::string& picturesFolder, const std::string& directoryPrefix,
                                 std::int32_t verticalCount, std::int32_t horizontalCount,
                                 bool noNewDirectory);

class TStartProgramForm : public QDialog {
    Q_OBJECT

public:
    // Reads and writes the UI model's NoNewDirectory, which must exist.
    TStartProgramForm(QWidget* owner, std::string picturesFolder, std::string directoryPrefix,
                      std::string picturePrefix, std::int32_t verticalCount, std::int32_t horizontalCount);
    ~TStartProgramForm() override;

    // The target folder, after the current choices.
    std::string GetPresentationFullPath() const;

    // The handlers.
    void FormShow();
    void edtDirPrefixChange();
    void chbNoNewDirChange();
    void bcbChangeFolderClick();
    void imgFilenamePatternHelpClick();
    void btnCancelClick();
    // Throws TIntendedException with the validation message when the picture name or the folder cannot be
    // used; shows a message when the new series folder is not empty; else closes with OK.
    void btnOkClick();
    void reject() override { btnCancelClick(); }

    std::string PicturesFolder;
    std::string DirectoryPrefix;
    std::string PicturePrefix;
    std::int32_t VerticalCount = 0;
    std::int32_t HorizontalCount = 0;

    QLineEdit* _edtApplicationPicturePath = nullptr;
    TBCButton* bcbChangeFolder = nullptr;
    TCDEdit* edtDirPrefix = nullptr;
    TCDEdit* edtPicturePrefix = nullptr;
    TImage* imgFilenamePatternHelp = nullptr;
    TCDCheckBox* chbNoNewDir = nullptr;
    TBCButton* btnOk = nullptr;
    TBCButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    // Enter anywhere in the dialog starts.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdatePathField();
    std::unique_ptr<Ui::TStartProgramForm> ui_;
};
