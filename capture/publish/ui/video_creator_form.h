// TVideoCreatorForm: the video creator wizard: set-up, recording, editing and output pages over the
// video work and its outputs.
#pragma once

#include "core/records.h"
#include "core/ui/kavenda_form.h"
#include "publish/video_creator_outputs.h"
#include "publish/video_creator_work.h"

#include <QTimer>

#include <memory>
#include <string>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class TSpriteAnimation;
class QToolButton;
class QWidget;

class TVideoCreatorForm : public TKavendaForm {
    Q_OBJECT

public:
    TVideoCreatorForm(QWidget* owner, const TVideoCreatorParams& params,
                      std::shared_ptr<IVideoRecordingDevices> devices = nullptr);
    ~TVideoCreatorForm() override;

    // Calls of the main window while recording.
    void ShowDownloadingVideo();
    void VideoDownloaded(const std::string& fileName);
    // While recording: the turntable's video program is stopped (what was recorded stays), the failure
    // is shown and the wizard returns to its set-up page; a movie that still arrives is taken.
    void CameraDisconnected();
    void CameraError(const std::string& errorText);
    void CameraError(const TCameraCommandResult& result);

    // True when the wizard closed before the editing page was reached.
    bool Cancelled() const { return cancelled_; }
    std::string GetDestinationFolder() const { return work_->DestinationFolder; }
    TVideoCreatorWork& Work() { return *work_; }
    TVideoCreatorOutputs& Outputs() { return *outputs_; }
    std::int32_t Step() const { return step_; }

    // Handlers, callable by tests.
    void FormShow();
    void RunStep();
    void actNextExecute();
    void btnBackClick();
    void actStopRecordingExecute();
    void actAbortRecordingExecute();
    void actAbortProcessingExecute();
    void bcbChangeFolderClick();
    void edtDirPrefixChange();
    void btnOpenImprellaClick();
    void btnPresentationPreviewClick();
    void bcbPlayMoviePreviewClick();
    void bcbShowInFolderMoviePreviewClick();
    void _cbFramesForExtractionChange();
    void _cbFramesForTessivarChange();
    void SetBtnNextEnabledOrDisabled(QCheckBox* changed);
    void tmrCheckIfMovieModifiedTimer();
    void tmrProgressUpdateTimer();
    void LayoutOutputRows();
    void _tbContainerPositionChangeByUser();
    void SubmitYouTubeCode();

    QWidget *pnlStep1, *pnlStep2, *pnlStep3, *pnlStep4, *pnlBottom;
    QLineEdit *edtApplicationPicturePath, *edtDirPrefix, *edtNameOfPresentation;
    QPushButton* bcbChangeFolder;
    QPlainTextEdit* memDescription;
    QLabel* lblPleaseWait;
    TSpriteAnimation* videoAnimation;
    QComboBox *_cbFramesForExtraction, *_cbFramesForTessivar, *_cbFormatOfPresentation;
    QPushButton* btnOpenImprella;
    QLabel *lblGraphicChanged, *_lblmovieSize;
    QToolButton* btnPresentationPreview;
    QMenu* pmPresentationPreview;
    QAction *pmppBuiltIn, *pmppSystem;
    QCheckBox *cbBounceEffect, *cbReverseEffect;
    QWidget* pnlVideoCreatorView;
    QWidget* pnlVideoCreatorContainer;
    QWidget *pnlSaveFrames, *pnlSaveToFile, *pnlTessivar, *pnlYouTube;
    QCheckBox *cbSaveFrames, *cbSaveToFile, *cbSendToTessivar, *cbSendToYouTube;
    QLabel *lblSavingFrames, *lblSavingToFile, *lblTessivarSending, *lblYouTubeSending;
    QProgressBar *pbSavingFrames, *pbSavingToFile, *pbTessivarSending, *pbYouTubeSending;
    QPushButton *bcbPlayMoviePreview, *bcbShowInFolderMoviePreview;
    QSlider* _tbContainerPosition;
    QPushButton *btnBack, *btnNext, *btnCancel;
    QWidget* pnlYouTubeInput = nullptr;
    QLineEdit* edtYTUserInput = nullptr;
    QTimer tmrCheckIfMovieModified;
    QTimer tmrProgressUpdate;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class TButtonAction { Next, StopRecording, AbortRecording, Cancel, Close, AbortProcessing };
    void SetAction(QPushButton* button, TButtonAction action, const QString& caption);
    void OnButton(QPushButton* button);
    void ShowPage(QWidget* page);
    void StartRecordingPage();
    void CameraFailed(const std::string& message);
    void RunOutputs();
    void Repaint();
    TVideoOutputChoice Choice() const;
    void Guard(const std::function<void()>& action);
    void BuildPages();
    QWidget* BuildRow(const QString& name, const QString& caption, QCheckBox*& box, QLabel*& label,
                      QProgressBar*& bar);

    std::unique_ptr<TVideoCreatorWork> work_;
    std::unique_ptr<TVideoCreatorOutputs> outputs_;
    std::int32_t step_ = 0;
    bool cancelled_ = false;
    bool shown_ = false;
    bool recording_ = false; // the camera and the turntable are recording a movie
    TButtonAction nextAction_ = TButtonAction::Next;
    TButtonAction cancelAction_ = TButtonAction::Cancel;
};
