// TfrmSendPackageWizzard: the wizard that sends one photo or a photo presentation to the presentation
// service (its pages, checks and folder scan), the send thread's progress and result, and its process
// console; the rules it follows are plain functions for the tests.
#pragma once

#include "publish/send_process_ui_info.h"
#include "publish/tessivar_send_thread.h"

#include <QDialog>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class TBCButton;
class TCDRadioButton;
class TCDSpinEdit;
class TPanel;

// The rows and columns a presentation folder's name gives ("SHOE_3V24H": 3 vertical, 24 horizontal);
// both 0 without a readable row marker. A later marker wins.
void ParseRowMarker(const std::string& folder, std::int32_t& vertical, std::int32_t& horizontal);
// The presentation's photos: ".PNG", ".JPG" and ".BMP" files of the folder (any case), in its order.
std::vector<std::string> ListPresentationPhotos(const std::string& folder);
// The status text of a failed send by its error code, else the message; false for a code without a text
// and an empty message (the label stays).
bool SendFailureText(std::int32_t code, const std::string& message, std::string& text);
// Line breaks as the two characters backslash and n.
std::string DescriptionForSending(const std::string& text);

// The actions the wizard's three buttons show.
enum TWizzardAction { waBack, waNext, waCancel, waSend, waClose, waAbortSend, waShowConsole, waResend };

class TProcessConsoleForm : public QDialog {
    Q_OBJECT

public:
    explicit TProcessConsoleForm(QWidget* owner);
    void AddLine(const std::string& line);
    QPlainTextEdit* ConsoleOutput = nullptr;
    TBCButton* btnWizzardCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

class TfrmSendPackageWizzard : public QDialog {
    Q_OBJECT

public:
    explicit TfrmSendPackageWizzard(QWidget* owner);
    ~TfrmSendPackageWizzard() override;

    // Sets the three values and shows the wizard without waiting (page 0 when it becomes visible).
    void Open(const std::string& startPath, const std::string& accountKey, const std::string& serviceURL);

    std::string StartPath;
    std::string AccountKey;
    std::string ServiceURL;
    std::vector<std::string> Photos;
    int CurrentPage() const { return currentPage_; }
    void SetPage(int page);
    // Raise std::runtime_error with the page's message when a check fails.
    void WizzardNextExecute();
    void WizzardBackExecute();
    void WizzardSendExecute();
    void WizzardAbortSendExecute();
    void WizzardCloseExecute() { close(); }
    void btnSelectPhotoClick();
    void btnSelectPresentationClick();
    // Starts the folder scan of the presentation path; the results arrive on the GUI thread.
    void StartFolderScan();
    bool Scanning() const { return scanning_; }
    void StepsChange(bool horizontal);
    void tmrProgressUpdateTimer();
    // The current action of a button.
    TWizzardAction BoundAction(TBCButton* button) const;
    // Makes the send thread's parameters from the pages.
    TTessivarSendProcessThreadParams SendParameters() const;
    TTessivarSendProcessThread* SendThread() const { return sendThread_.get(); }
    // Shows one progress state (the timer's step; the tests hand states directly).
    void ApplyProgress(const TSendProcessUIInfo& info);

    TPanel* pages[6] = {};
    TCDRadioButton* rbWizzardTypePhoto = nullptr;
    TCDRadioButton* rbWizzardTypePresentation = nullptr;
    QLineEdit* edtPhotoPath = nullptr;
    TBCButton* btnSelectPhoto = nullptr;
    QLineEdit* edtPresentationPath = nullptr;
    TBCButton* btnSelectPresentation = nullptr;
    QLabel* _lblFoundedPhotos = nullptr;
    QLabel* lblHorizontalSteps = nullptr;
    QLabel* lblVerticalSteps = nullptr;
    TCDSpinEdit* edtHorizontalSteps = nullptr;
    TCDSpinEdit* edtVerticalSteps = nullptr;
    QLineEdit* edtPackageName = nullptr;
    QPlainTextEdit* memPackageDescrption = nullptr;
    QProgressBar* pbSendingProcess = nullptr;
    QLabel* lblSendingProcessInfo = nullptr;
    TBCButton* btnShowConsole = nullptr;
    TBCButton* btnWizzardBack = nullptr;
    TBCButton* btnWizzardNextOrSend = nullptr;
    TBCButton* btnWizzardCancel = nullptr;
    QTimer tmrProgressUpdate;
    std::unique_ptr<TProcessConsoleForm> Console;
    // Picks a photo file and a folder; false when cancelled.
    std::function<bool(std::string& fileName)> ChoosePhoto;
    std::function<bool(const std::string& initialDir, std::string& folder)> ChooseFolder;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Bind(TBCButton* button, TWizzardAction action);
    void Run(TWizzardAction action);
    void SendEnded();
    void LogLine(const std::string& text);
    void ScanFinished(int generation, std::vector<std::string> photos, std::int32_t vertical,
                      std::int32_t horizontal);
    bool SinglePhoto() const;

    int currentPage_ = 0;
    bool singlePhoto_ = true;
    std::unique_ptr<TTessivarSendProcessThread> sendThread_;
    std::thread scanThread_;
    bool scanning_ = false;
    int scanGeneration_ = 0;
    std::vector<std::pair<TBCButton*, TWizzardAction>> bindings_;
};
