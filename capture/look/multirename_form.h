// TMultirenameForm: renames all pictures of a folder to a prefix and a running number, each keeping its
// extension and taking its mask folder along; a worker thread lists the folder.
#pragma once

#include "core/custom_thread.h"
#include "core/resource_strings.h"
#include "core/ui/kavenda_form.h"
#include "look/multirename_files.h"

#include <QTimer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Ui {
class TMultirenameForm;
}

class QLabel;
class QLineEdit;
class QTreeWidget;
class TBCButton;

inline constexpr TResourceString rsMultirenameFolder{"multirenameformunit.rsmultirenamefolder", "Folder: %s"};
inline constexpr TResourceString rsMultirenameCompleted{"multirenameformunit.rsmultirenamecompleted",
                                                        "Completed. You can close the window."};

// Lists a folder on a thread of its own; its handlers run on that thread.
class TFileListThread {
public:
    using TFileFoundEvent = std::function<void(
        TFileListThread& sender, const std::string& fileName, const std::string& extension,
        const std::string& folder, const std::string& fullName, const std::string& sizeText, int index)>;
    using TCompletedEvent = std::function<void(TFileListThread& sender, int count)>;

    TFileListThread();
    // Ends the thread and waits for it.
    ~TFileListThread();

    // Asks for a listing of Folder; ignored while a listing runs.
    void Scan(const std::string& folder);
    bool Busy() const { return busy_; }
    // The full names of the last listing's files.
    std::vector<std::string> FileList() const;
    // One round of the thread: runs a waiting request.
    void RunRequest();

    // Set before the first Scan.
    TFileFoundEvent OnFileFound;
    TCompletedEvent OnSearchingForFilesCompleted;

private:
    std::unique_ptr<TCustomThread> thread_;
    mutable std::mutex mutex_;
    std::string folder_; // empty: no request
    std::vector<std::string> fileList_;
    std::atomic<bool> busy_{false};
};

class TMultirenameForm : public TKavendaForm {
    Q_OBJECT

public:
    // Path is a folder, or a picture whose folder is renamed (the picture is then followed); an empty
    // path throws std::invalid_argument "No path to the file or directory!". The listing starts at once.
    TMultirenameForm(QWidget* owner, const std::string& path);
    ~TMultirenameForm() override;

    void FormShow();
    void StartListing();
    void UpdateNewNames();
    void btnRenameClick();
    void btnCloseClick();
    void Timer1Timer();
    void reject() override { btnCloseClick(); }

    // The rows as the list shows them.
    std::vector<TRenameRow> Rows() const;

    std::string Folder;
    std::string SelectedFileName;
    std::string NewSelectedFileName;
    std::int32_t StartNumber = 1;
    std::int32_t Step = 1;
    std::int32_t Digits = 3;
    bool Renamed = false;
    std::function<void(TMultirenameForm* sender, const std::string& newFullName)> OnSelectedFileRenamed;
    std::function<void(TMultirenameForm* sender, int count)> OnRenameCompleted;

    QTreeWidget* lvFileList = nullptr;
    QLineEdit* edtPrefix = nullptr;
    TBCButton* btnRename = nullptr;
    TBCButton* btnClose = nullptr;
    QLabel* StatusPanel = nullptr; // the status bar's one panel
    QTimer Timer1;
    // Null until the form exists; the listing's worker.
    TFileListThread* Thread() const { return thread_.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddRow(const std::string& fileName, const std::string& sizeText);
    void ListingCompleted();
    void SetControlsEnabled(bool enabled);

    std::unique_ptr<Ui::TMultirenameForm> ui_;
    std::unique_ptr<TFileListThread> thread_; // last: ends before the rest of the form goes
};
