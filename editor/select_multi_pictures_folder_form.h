// TSelectMultiPicturesFolderForm: the choice before a batch run: the pictures of the open picture's
// folder that have its size (listed on a worker from their headers), the target folder (a new folder
// inside it, or the pictures themselves) and the output format.
#pragma once

#include "editor/load_pictures_thread.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class TBCButton;
class TCDCheckBox;
class TCDRadioButton;
class TPanel;

class TSelectMultiPicturesFolderForm : public QDialog {
    Q_OBJECT

public:
    // Empties FileList and starts the first listing; on OK OutputFolder holds the target folder (with a
    // trailing delimiter) and FileList the checked pictures' paths in list order.
    TSelectMultiPicturesFolderForm(QWidget* owner, std::int32_t expectedWidth, std::int32_t expectedHeight,
                                   const std::string& pictureFolder, std::string& outputFolder,
                                   std::vector<std::string>& fileList);
    ~TSelectMultiPicturesFolderForm() override;

    // 0 PNG, 1 JPEG, 2 each picture's own format.
    int GetSaveFormat() const;
    // Lists the folder again; ignored while a listing runs.
    void LoadFolder();
    bool Listing() const { return thread_->Busy() || listing_; }
    int ListedCount() const { return listedCount_; }

    // The time part of a new folder's name, "_hhmmsszzz" of the current time.
    std::function<std::string()> TimeStamp;

    QLabel* _lblPrepare = nullptr;
    QLabel* lblMultiFormat = nullptr;
    TCDRadioButton* rbMultiFormatJpg = nullptr;
    TCDRadioButton* rbMultiFormatOriginal = nullptr;
    TCDRadioButton* rbMultiFormatPng = nullptr;
    TBCButton* btnCreateInNewFolder = nullptr;
    TBCButton* btnOverrideExisting = nullptr;
    TBCButton* stCancel = nullptr;
    TPanel* _pnlPictures = nullptr;
    QListWidget* clbPictureList = nullptr;
    TCDCheckBox* chbShowAllPictures = nullptr;

    void btnCreateInNewFolderClick();
    void btnOverrideExistingClick();
    void stCancelClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void PictureFound(const std::string& fileName, std::uint16_t width, std::uint16_t height, int index);
    void PicturesPrepared(int count);
    void Accept(const std::string& folder);

    std::int32_t expectedWidth_;
    std::int32_t expectedHeight_;
    std::string pictureFolder_;
    std::string& outputFolder_;
    std::vector<std::string>& fileList_;
    int listedCount_ = 0;
    bool listing_ = false;
    std::unique_ptr<TLoadPicturesThread> thread_;
};

// The name of a new target folder: the picture folder's last part and the stamp.
std::string NewMultiPicturesFolderName(const std::string& pictureFolder, const std::string& stamp);
