#include "publish/ui/video_creator_form.h"

#include "core/application_exception.h"
#include "core/common_exceptions.h"
#include "core/file_utils.h"
#include "core/format.h"
#include "core/message_box.h"
#include "core/picture_files.h"
#include "core/resource_strings.h"
#include "core/ui_model.h"
#include "core/ui_utils.h"
#include "look/form_theme.h"
#include "look/theme_manager.h"
#include "look/vyx_select_directory_dialog.h"
#include "publish/movie_builder.h"
#include "publish/ui/please_wait_adapter.h"
#include "publish/ui/sprite_animation.h"
#include "publish/upload_http_client.h"
#include "publish/video_recording_devices.h"
#include "publish/youtube_upload.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace {

constexpr TResourceString rsPresentationPreview{"videocreatorformunit.rspresentationpreview",
    "Presentation Preview"};
constexpr TResourceString rsRecordingVideo{"videocreatorformunit.rsrecordingvideo", "Recording video..."};
constexpr TResourceString rsVideoRecordingError{"videocreatorformunit.rsvideorecordingerror",
    "Video recording error."};
constexpr TResourceString rsDownloadingVideo{"videocreatorformunit.rsdownloadingvideo", "Downloading video"};

constexpr TResourceString rsCameraErrorOccured{"videocreatorformunit.rscameraerroroccured",
    "Camera error occured:\r\n\"%s\""};
constexpr TResourceString rsCameraIsDisconnected{"videocreatorformunit.rscameraisdisconnected",
    "Camera is disconnected!"};
constexpr TResourceString rsNumberOfFramesForTessivar{"videocreatorformunit.rsnumberofframesfortessivar",
    "Number of frames for Tessivar cannot be bigger than number of extracted frames."};
constexpr TResourceString rsOriginalFileSentWarning{"videocreatorformunit.rsoriginalfilesentwarning",
    "Warning! Choosing not to save to file will result in the original file being sent, without the "
    "modifications you might have made to the movie/frames! Do you wish to continue?"};
// The captions the wizard's buttons take on the way.
constexpr TResourceString rsStartButton{"videocreatorformunit.rsstartbutton", "START"};
constexpr TResourceString rsNextButton{"videocreatorformunit.rsnextbutton", "Next"};
constexpr TResourceString rsRunButton{"videocreatorformunit.rsrunbutton", "Run"};
constexpr TResourceString rsStopButton{"videocreatorformunit.rsstopbutton", "Stop"};
constexpr TResourceString rsCancelButton{"videocreatorformunit.rscancelbutton", "Cancel"};
constexpr TResourceString rsCloseButton{"videocreatorformunit.rsclosebutton", "Close"};
constexpr TResourceString rsProcessing{"videocreatorformunit.rsprocessing", "Processing..."};
constexpr TResourceString rsStopRecordingHint{"videocreatorformunit.rsstoprecordinghint",
                                              "Stop video recording and continue"};
constexpr TResourceString rsAbortRecordingHint{"videocreatorformunit.rsabortrecordinghint",
                                               "Cancel video recording and go back"};
constexpr TResourceString rsInputAuthorizationCode{"videocreatorformunit.rsinputauthorizationcode",
                                                   "Please input authorization code:"};
constexpr TResourceString rsSubmit{"videocreatorformunit.rssubmit", "Submit"};
constexpr TResourceString rsMaxFrames{"videocreatorformunit.rsmaxframes", "Max"};

namespace fs = std::filesystem;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

std::string S(const QString& text) {
    return text.toStdString();
}

// The description as the platform's edits give it: lines ended by CR LF.
std::string WindowsLines(const QString& text) {
    std::string result;
    for (const char c : S(text)) {
        if (c == '\n') {
            result += "\r\n";
        } else if (c != '\r') {
            result += c;
        }
    }
    return result;
}

// The items as values; "Max" is shown in the language.
void Fill(QComboBox* box, const std::vector<std::string>& items, const std::string& chosen) {
    box->clear();
    for (const std::string& item : items) {
        box->addItem(Q(item == "Max" ? rsMaxFrames.Text() : item), Q(item));
    }
    box->setCurrentIndex(std::max(box->findData(Q(chosen)), 0));
}

// A row whose caption has a name of its own, so that it follows the language.
void AddNamedRow(QFormLayout* form, QWidget* parent, const char* name, const char* caption, QWidget* field) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    form->addRow(label, field);
}

// The value of the chosen item.
std::string ChosenValue(const QComboBox* box) {
    const QVariant value = box->currentData();
    return value.isValid() ? S(value.toString()) : S(box->currentText());
}

} // namespace

TVideoCreatorForm::TVideoCreatorForm(QWidget* owner, const TVideoCreatorParams& params,
                                     std::shared_ptr<IVideoRecordingDevices> devices)
    : TKavendaForm(owner) {
    setObjectName("VideoCreatorForm");
    setWindowTitle("Video Creator");
    work_ = std::make_unique<TVideoCreatorWork>(params, devices ? std::move(devices) : MakeProgramRecordingDevices(),
                                                MakePleaseWaitFactory(this));
    outputs_ = std::make_unique<TVideoCreatorOutputs>(*work_);
    BuildPages();
    if (work_->Mode == 2) {
        _lblmovieSize->hide();
        btnPresentationPreview->setEnabled(false);
    }
    edtDirPrefix->setText(Q(work_->UIModel ? work_->UIModel->DefaultSerieFolderPrefix() : std::string("Serie")));
    tmrCheckIfMovieModified.setInterval(300);
    tmrProgressUpdate.setInterval(10);
    connect(&tmrCheckIfMovieModified, &QTimer::timeout, this, [this] { tmrCheckIfMovieModifiedTimer(); });
    connect(&tmrProgressUpdate, &QTimer::timeout, this, [this] { Guard([this] { tmrProgressUpdateTimer(); }); });
}

TVideoCreatorForm::~TVideoCreatorForm() {
    tmrProgressUpdate.stop();
    tmrCheckIfMovieModified.stop();
    outputs_.reset(); // aborts and waits for the workers before the window goes
    if (pnlYouTubeInput && !pnlYouTubeInput->parent()) {
        delete pnlYouTubeInput;
    }
}

void TVideoCreatorForm::Guard(const std::function<void()>& action) {
    try {
        action();
    } catch (...) {
        RouteApplicationException(std::current_exception());
    }
}

QWidget* TVideoCreatorForm::BuildRow(const QString& name, const QString& caption, QCheckBox*& box, QLabel*& label,
                                     QProgressBar*& bar) {
    auto* row = new QWidget(pnlVideoCreatorContainer);
    row->setObjectName(name);
    auto* layout = new QVBoxLayout(row);
    box = new QCheckBox(caption, row);
    box->setObjectName("cb" + name.mid(3));
    label = new QLabel(Q(rsProcessing.Text()), row);
    label->hide();
    bar = new QProgressBar(row);
    bar->setRange(0, 100);
    bar->setTextVisible(false);
    layout->addWidget(box);
    layout->addWidget(label);
    layout->addWidget(bar);
    connect(box, &QCheckBox::toggled, this, [this, box] { Guard([this, box] { SetBtnNextEnabledOrDisabled(box); }); });
    return row;
}

void TVideoCreatorForm::BuildPages() {
    auto* layout = new QVBoxLayout(this);

    pnlStep1 = new QWidget(this);
    pnlStep1->setObjectName("pnlStep1");
    auto* setup = new QFormLayout(pnlStep1);
    edtApplicationPicturePath = new QLineEdit(pnlStep1);
    edtApplicationPicturePath->setReadOnly(true);
    bcbChangeFolder = new QPushButton("...", pnlStep1);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(edtApplicationPicturePath);
    folderRow->addWidget(bcbChangeFolder);
    auto* destination =
        new QLabel("Please select destination directory where you want to save all you work:", pnlStep1);
    destination->setObjectName("lblWorkDestinationPath");
    setup->addRow(destination);
    setup->addRow(folderRow);
    edtDirPrefix = new QLineEdit(pnlStep1);
    edtDirPrefix->setContextMenuPolicy(Qt::NoContextMenu);
    AddNamedRow(setup, pnlStep1, "lblDirPrefix", "Directory prefix:", edtDirPrefix);
    edtNameOfPresentation = new QLineEdit(pnlStep1);
    AddNamedRow(setup, pnlStep1, "lblNameOfPresentation", "Name of Presentation:", edtNameOfPresentation);
    memDescription = new QPlainTextEdit(pnlStep1);
    AddNamedRow(setup, pnlStep1, "lblDescription", "Description:", memDescription);
    connect(bcbChangeFolder, &QPushButton::clicked, this, [this] { Guard([this] { bcbChangeFolderClick(); }); });
    connect(edtDirPrefix, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Only the characters of file names may be typed.
        QString kept;
        for (const QChar c : text) {
            if (c.unicode() < 128 && IsValidFileNameChar(static_cast<char>(c.unicode()))) {
                kept += c;
            }
        }
        if (kept != text) {
            edtDirPrefix->setText(kept);
        }
        Guard([this] { edtDirPrefixChange(); });
    });

    pnlStep2 = new QWidget(this);
    pnlStep2->setObjectName("pnlStep2");
    auto* recording = new QVBoxLayout(pnlStep2);
    lblPleaseWait = new QLabel("Please wait ...", pnlStep2);
    lblPleaseWait->setObjectName("lblPleaseWait");
    videoAnimation = new TSpriteAnimation("VideoCreatorAnimation", pnlStep2);
    videoAnimation->setObjectName("videoAnimation");
    recording->addWidget(lblPleaseWait);
    recording->addWidget(videoAnimation);

    pnlStep3 = new QWidget(this);
    pnlStep3->setObjectName("pnlStep3");
    auto* editing = new QVBoxLayout(pnlStep3);
    auto* extraction = new QGroupBox("Frames extraction parameters", pnlStep3);
    extraction->setObjectName("gbFramesExtraction");
    auto* extractionLayout = new QFormLayout(extraction);
    _cbFramesForExtraction = new QComboBox(extraction);
    AddNamedRow(extractionLayout, extraction, "lblFramesForExtraction", "Frames for extraction:",
                _cbFramesForExtraction);
    auto* videoEditing = new QGroupBox(" Video Editing ", pnlStep3);
    videoEditing->setObjectName("gbVideoEditing");
    auto* editingLayout = new QHBoxLayout(videoEditing);
    btnOpenImprella = new QPushButton("Open the Imprella", videoEditing);
    btnOpenImprella->setObjectName("btnOpenImprella");
    if (QPixmap glyph; LoadThemeImage(glyph, "kavenda_icon_editor-20")) {
        btnOpenImprella->setIcon(QIcon(glyph));
    }
    lblGraphicChanged = new QLabel("Video modified!", videoEditing);
    lblGraphicChanged->setObjectName("lblGraphicChanged");
    lblGraphicChanged->setStyleSheet("color: #ff0000");
    lblGraphicChanged->hide();
    editingLayout->addWidget(btnOpenImprella);
    editingLayout->addWidget(lblGraphicChanged);
    auto* service = new QGroupBox(" Tessivar presentation parameters ", pnlStep3);
    service->setObjectName("gbTessivarPresentation");
    auto* serviceLayout = new QFormLayout(service);
    _cbFramesForTessivar = new QComboBox(service);
    AddNamedRow(serviceLayout, service, "lblFramesForTessivar", "Frames for presentation:", _cbFramesForTessivar);
    auto* presentation = new QGroupBox(" Video presentation ", pnlStep3);
    presentation->setObjectName("gbVideoPresentation");
    auto* presentationLayout = new QFormLayout(presentation);
    _cbFormatOfPresentation = new QComboBox(presentation);
    Fill(_cbFormatOfPresentation, {"MOV", "MP4", "AVI"}, "MOV");
    AddNamedRow(presentationLayout, presentation, "lblFormatOfPresentation", "Format of Presentation:",
                _cbFormatOfPresentation);
    btnPresentationPreview = new QToolButton(presentation);
    btnPresentationPreview->setText(QString::fromStdString(rsPresentationPreview.Text()));
    pmPresentationPreview = new QMenu(btnPresentationPreview);
    pmppBuiltIn = pmPresentationPreview->addAction("Builtin Player");
    pmppBuiltIn->setObjectName("pmppBuiltIn");
    pmppSystem = pmPresentationPreview->addAction("System Player");
    pmppSystem->setObjectName("pmppSystem");
    for (QAction* item : {pmppBuiltIn, pmppSystem}) {
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, item] {
            pmppBuiltIn->setChecked(item == pmppBuiltIn);
            pmppSystem->setChecked(item == pmppSystem);
        });
    }
    pmppBuiltIn->setChecked(true);
    btnPresentationPreview->setMenu(pmPresentationPreview);
    btnPresentationPreview->setPopupMode(QToolButton::MenuButtonPopup);
    _lblmovieSize = new QLabel(presentation);
    cbBounceEffect = new QCheckBox("Bounce Effect", presentation);
    cbBounceEffect->setObjectName("cbBounceEffect");
    cbReverseEffect = new QCheckBox("Reverse Effect", presentation);
    cbReverseEffect->setObjectName("cbReverseEffect");
    presentationLayout->addRow(btnPresentationPreview, _lblmovieSize);
    presentationLayout->addRow(cbBounceEffect, cbReverseEffect);
    for (QWidget* group : {static_cast<QWidget*>(extraction), static_cast<QWidget*>(videoEditing),
                           static_cast<QWidget*>(service), static_cast<QWidget*>(presentation)}) {
        editing->addWidget(group);
    }
    connect(btnOpenImprella, &QPushButton::clicked, this, [this] { Guard([this] { btnOpenImprellaClick(); }); });
    connect(btnPresentationPreview, &QToolButton::clicked, this,
            [this] { Guard([this] { btnPresentationPreviewClick(); }); });
    connect(_cbFramesForExtraction, QOverload<int>::of(&QComboBox::activated), this,
            [this] { Guard([this] { _cbFramesForExtractionChange(); }); });
    connect(_cbFramesForTessivar, QOverload<int>::of(&QComboBox::activated), this,
            [this] { Guard([this] { _cbFramesForTessivarChange(); }); });

    pnlStep4 = new QWidget(this);
    pnlStep4->setObjectName("pnlStep4");
    auto* output = new QHBoxLayout(pnlStep4);
    // The rows are scrolled by the track bar inside a view of their own: however tall they grow (the
    // authorization panel docks into the last), the window keeps its size.
    pnlVideoCreatorView = new QWidget(pnlStep4);
    pnlVideoCreatorView->setObjectName("pnlVideoCreatorView");
    pnlVideoCreatorView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    pnlVideoCreatorView->setMinimumHeight(4 * 50);
    pnlVideoCreatorView->installEventFilter(this);
    pnlVideoCreatorContainer = new QWidget(pnlVideoCreatorView);
    pnlVideoCreatorContainer->setObjectName("pnlVideoCreatorContainer");
    auto* rows = new QVBoxLayout(pnlVideoCreatorContainer);
    pnlSaveFrames = BuildRow("pnlSaveFrames", "Save video frames do disk", cbSaveFrames, lblSavingFrames, pbSavingFrames);
    pnlSaveToFile = BuildRow("pnlSaveToFile", "Save video to file", cbSaveToFile, lblSavingToFile, pbSavingToFile);
    bcbPlayMoviePreview = new QPushButton("\u25B6", pnlSaveToFile);
    bcbPlayMoviePreview->setObjectName("bcbPlayMoviePreview");
    bcbPlayMoviePreview->setToolTip("Video Preview");
    bcbShowInFolderMoviePreview = new QPushButton("\u2026", pnlSaveToFile);
    bcbShowInFolderMoviePreview->setObjectName("bcbShowInFolderMoviePreview");
    bcbShowInFolderMoviePreview->setToolTip("Show Video in Folder");
    auto* movieButtons = new QHBoxLayout;
    movieButtons->addWidget(bcbPlayMoviePreview);
    movieButtons->addWidget(bcbShowInFolderMoviePreview);
    static_cast<QVBoxLayout*>(pnlSaveToFile->layout())->addLayout(movieButtons);
    pnlTessivar = BuildRow("pnlTessivar", "Send presentation to Tessivar", cbSendToTessivar, lblTessivarSending,
                           pbTessivarSending);
    pnlYouTube = BuildRow("pnlYouTube", "Send video to YouTube", cbSendToYouTube, lblYouTubeSending, pbYouTubeSending);
    for (QWidget* row : {pnlSaveFrames, pnlSaveToFile, pnlTessivar, pnlYouTube}) {
        rows->addWidget(row);
    }
    rows->addStretch();
    _tbContainerPosition = new QSlider(Qt::Vertical, pnlStep4);
    _tbContainerPosition->setRange(0, 10);
    _tbContainerPosition->hide();
    output->addWidget(pnlVideoCreatorView);
    output->addWidget(_tbContainerPosition);
    connect(bcbPlayMoviePreview, &QPushButton::clicked, this, [this] { Guard([this] { bcbPlayMoviePreviewClick(); }); });
    connect(bcbShowInFolderMoviePreview, &QPushButton::clicked, this,
            [this] { Guard([this] { bcbShowInFolderMoviePreviewClick(); }); });
    connect(_tbContainerPosition, &QSlider::sliderMoved, this, [this] { _tbContainerPositionChangeByUser(); });

    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName("pnlBottom");
    auto* bottom = new QHBoxLayout(pnlBottom);
    btnBack = new QPushButton("Back", pnlBottom);
    btnBack->setObjectName("btnBack");
    btnBack->hide();
    btnNext = new QPushButton(Q(rsStartButton.Text()), pnlBottom);
    btnCancel = new QPushButton(Q(rsCancelButton.Text()), pnlBottom);
    bottom->addWidget(btnBack);
    bottom->addStretch();
    bottom->addWidget(btnNext);
    bottom->addWidget(btnCancel);
    connect(btnBack, &QPushButton::clicked, this, [this] { Guard([this] { btnBackClick(); }); });
    connect(btnNext, &QPushButton::clicked, this, [this] { Guard([this] { OnButton(btnNext); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { Guard([this] { OnButton(btnCancel); }); });

    for (QWidget* page : {pnlStep1, pnlStep2, pnlStep3, pnlStep4}) {
        layout->addWidget(page);
        page->hide();
    }
    layout->addWidget(pnlBottom);
}

void TVideoCreatorForm::SetAction(QPushButton* button, TButtonAction action, const QString& caption) {
    (button == btnNext ? nextAction_ : cancelAction_) = action;
    button->setText(caption);
    button->setToolTip(action == TButtonAction::StopRecording    ? Q(rsStopRecordingHint.Text())
                       : action == TButtonAction::AbortRecording ? Q(rsAbortRecordingHint.Text())
                                                                 : QString());
}

void TVideoCreatorForm::OnButton(QPushButton* button) {
    switch (button == btnNext ? nextAction_ : cancelAction_) {
    case TButtonAction::Next:
        actNextExecute();
        break;
    case TButtonAction::StopRecording:
        actStopRecordingExecute();
        break;
    case TButtonAction::AbortRecording:
        actAbortRecordingExecute();
        break;
    case TButtonAction::Cancel:
    case TButtonAction::Close:
        close();
        break;
    case TButtonAction::AbortProcessing:
        actAbortProcessingExecute();
        break;
    }
}

void TVideoCreatorForm::ShowPage(QWidget* page) {
    for (QWidget* other : {pnlStep1, pnlStep2, pnlStep3, pnlStep4}) {
        other->setVisible(other == page);
        other->setEnabled(other == page);
    }
}

void TVideoCreatorForm::showEvent(QShowEvent* event) {
    TKavendaForm::showEvent(event);
    if (!shown_) {
        shown_ = true;
        Guard([this] { FormShow(); });
    }
}

void TVideoCreatorForm::FormShow() {
    CallFormShowHook(this);
    if (ThemeManager()) {
        ThemeManager()->ApplyThemeToControls(this);
    }
    edtApplicationPicturePath->setText(Q(work_->DestinationFolder));
    edtNameOfPresentation->setText(Q(fs::path(work_->PresentationName).stem().string()));
    Fill(_cbFramesForExtraction, FramesForExtractionItems, "Max");
    Fill(_cbFramesForTessivar, FramesForServiceItems, "120");
    cbSendToTessivar->setEnabled(!work_->AccountKey.empty());
    LayoutOutputRows();
    step_ = work_->Mode == 0 ? 0 : 2;
    RunStep();
}

void TVideoCreatorForm::actNextExecute() {
    RunStep();
}

void TVideoCreatorForm::RunStep() {
    switch (step_) {
    case 0:
        ShowPage(pnlStep1);
        videoAnimation->SetActive(false);
        btnBack->hide();
        btnNext->show();
        btnNext->setEnabled(true);
        SetAction(btnNext, TButtonAction::Next, Q(work_->Mode == 0 ? rsStartButton.Text() : rsNextButton.Text()));
        btnCancel->setEnabled(true);
        SetAction(btnCancel, TButtonAction::Cancel, Q(rsCancelButton.Text()));
        step_ = 1;
        break;
    case 1:
        if (!work_->ConfirmSetup(S(edtNameOfPresentation->text()), S(edtApplicationPicturePath->text()))) {
            edtNameOfPresentation->setFocus();
            return;
        }
        edtApplicationPicturePath->setText(Q(work_->DestinationFolder));
        if (work_->Mode == 0) {
            StartRecordingPage();
        } else {
            step_ = 2;
            RunStep();
        }
        break;
    case 2: {
        work_->WorkFolder();
        _cbFramesForExtraction->setEnabled(!work_->ExtractionChoiceLocked());
        if (const std::string count = work_->ResumedFrameCountText(); !count.empty()) {
            _cbFramesForExtraction->setCurrentText(Q(count));
        }
        std::error_code error;
        const auto size = fs::file_size(work_->MovieFile, error);
        _lblmovieSize->setText(error ? QString() : Q(MovieSizeText(size)));
        ShowPage(pnlStep3);
        btnBack->show();
        btnNext->show();
        btnNext->setEnabled(true);
        SetAction(btnNext, TButtonAction::Next, Q(rsNextButton.Text()));
        SetAction(btnCancel, TButtonAction::Cancel, Q(rsCancelButton.Text()));
        tmrCheckIfMovieModified.start();
        step_ = 3;
        break;
    }
    case 3:
        // The edits reach every frame before the output page: a failed run keeps the wizard on the
        // editing page, and its message is shown.
        tmrCheckIfMovieModified.stop();
        setEnabled(false);
        try {
            work_->RunEditorBatch();
        } catch (...) {
            setEnabled(true);
            tmrCheckIfMovieModified.start();
            throw;
        }
        setEnabled(true);
        btnBack->show();
        SetAction(btnNext, TButtonAction::Next, Q(rsRunButton.Text()));
        btnNext->setEnabled(false);
        SetAction(btnCancel, TButtonAction::Close, Q(rsCloseButton.Text()));
        ShowPage(pnlStep4);
        step_ = 4;
        SetBtnNextEnabledOrDisabled(nullptr);
        break;
    case 4:
        RunOutputs();
        break;
    default:
        break;
    }
}

void TVideoCreatorForm::StartRecordingPage() {
    ShowPage(pnlStep2);
    btnPresentationPreview->setEnabled(true);
    btnBack->hide();
    SetAction(btnCancel, TButtonAction::AbortRecording, Q(rsCancelButton.Text()));
    SetAction(btnNext, TButtonAction::StopRecording, Q(rsStopButton.Text()));
    try {
        recording_ =
            work_->StartRecording(S(edtNameOfPresentation->text()), work_->DestinationFolder, [this] {
                videoAnimation->SetActive(true);
                lblPleaseWait->setText(QString::fromStdString(rsRecordingVideo.Text()));
            });
    } catch (...) {
        videoAnimation->SetActive(false);
        lblPleaseWait->setText(QString::fromStdString(rsVideoRecordingError.Text()));
        throw;
    }
}

void TVideoCreatorForm::ShowDownloadingVideo() {
    lblPleaseWait->setText(QString::fromStdString(rsDownloadingVideo.Text()));
    QCoreApplication::processEvents();
}

void TVideoCreatorForm::VideoDownloaded(const std::string& fileName) {
    recording_ = false;
    videoAnimation->SetActive(false);
    work_->MovieFile = fileName;
    step_ += 1;
    Guard([this] { RunStep(); });
}

void TVideoCreatorForm::CameraDisconnected() {
    CameraFailed(rsCameraIsDisconnected.Text());
}

void TVideoCreatorForm::CameraError(const std::string& errorText) {
    CameraFailed(FORMAT(rsCameraErrorOccured.Text(), errorText));
}

void TVideoCreatorForm::CameraError(const TCameraCommandResult& result) {
    CameraError(result.ErrorText);
}

void TVideoCreatorForm::CameraFailed(const std::string& message) {
    if (step_ != 1) {
        return;
    }
    step_ = 0;
    // The turntable and the camera stop at once, before the box waits for the user. A stop, not a
    // cancel: what the camera recorded is kept, and when it still arrives the wizard goes on with it.
    if (recording_) {
        recording_ = false;
        work_->StopRecording();
    }
    AppMessageBox(message, "Kavenda", MB_ICONERROR, false);
    RunStep();
}

void TVideoCreatorForm::actStopRecordingExecute() {
    work_->StopRecording();
}

void TVideoCreatorForm::actAbortRecordingExecute() {
    recording_ = false;
    work_->AbortRecording();
    step_ = 0;
    RunStep();
}

void TVideoCreatorForm::btnBackClick() {
    ShowPage(nullptr);
    step_ = StepAfterBack(step_);
    RunStep();
}

void TVideoCreatorForm::bcbChangeFolderClick() {
    struct TLiveView {
        TLiveView() { SetLiveViewTimer(false); }
        ~TLiveView() { SetLiveViewTimer(true); }
        static void SetLiveViewTimer(bool on) {
            if (auto devices = MakeProgramRecordingDevices()) {
                devices->SetLiveViewTimerEnabled(on);
            }
        }
    } liveView;
    TVyxSelectDirectoryDialog dialog(this);
    dialog.SetTitle(rsSelectDirectory.Text());
    dialog.SetInitialDir(fs::path(ExcludeTrailingPathDelimiter(S(edtApplicationPicturePath->text()))).parent_path().string());
    if (dialog.Execute()) {
        CheckPathCharacters(dialog.Directory);
        work_->BaseFolder = dialog.Directory;
        edtDirPrefixChange();
    }
}

void TVideoCreatorForm::edtDirPrefixChange() {
    edtApplicationPicturePath->setText(Q(work_->ComposedDestination(S(edtDirPrefix->text()))));
}

void TVideoCreatorForm::btnOpenImprellaClick() {
    work_->OpenEditor(ChosenValue(_cbFramesForExtraction));
}

void TVideoCreatorForm::btnPresentationPreviewClick() {
    PlayMoviePreview(work_->MovieFile, pmppBuiltIn->isChecked());
}

void TVideoCreatorForm::bcbPlayMoviePreviewClick() {
    if (!outputs_->OutputMovie.empty()) {
        PlayMoviePreview(outputs_->OutputMovie, pmppBuiltIn->isChecked());
    }
}

void TVideoCreatorForm::bcbShowInFolderMoviePreviewClick() {
    ShowInExplorer(outputs_->OutputMovie, true);
}

void TVideoCreatorForm::_cbFramesForExtractionChange() {
    _cbFramesForTessivar->setCurrentText(Q(PresentationChoiceAfterExtractionChange(
        ChosenValue(_cbFramesForExtraction), ChosenValue(_cbFramesForTessivar))));
}

void TVideoCreatorForm::_cbFramesForTessivarChange() {
    std::string fitting;
    if (PresentationChoiceExceedsExtraction(ChosenValue(_cbFramesForExtraction),
                                            ChosenValue(_cbFramesForTessivar), fitting)) {
        AppMessageBox(rsNumberOfFramesForTessivar.Text(), "Kavenda",
                      MB_ICONEXCLAMATION, false);
        _cbFramesForTessivar->setCurrentIndex(fitting.empty() ? -1 : _cbFramesForTessivar->findText(Q(fitting)));
    }
}

void TVideoCreatorForm::tmrCheckIfMovieModifiedTimer() {
    lblGraphicChanged->setVisible(IsFile(work_->OperationsFile()));
}

void TVideoCreatorForm::SetBtnNextEnabledOrDisabled(QCheckBox* changed) {
    const bool original = checkIfFileIsOriginal(work_->MovieFile);
    if (original && changed == cbSendToYouTube && cbSendToYouTube->isChecked()) {
        cbSaveToFile->setChecked(true);
    }
    if (original && changed == cbSaveToFile && cbSendToYouTube->isChecked() && !cbSaveToFile->isChecked() &&
        AppMessageBox(rsOriginalFileSentWarning.Text(),
                      "Kavenda", MB_YESNO | MB_ICONQUESTION, false) != IDYES) {
        cbSaveToFile->setChecked(true);
    }
    if (step_ == 4 && !outputs_->Running()) {
        btnNext->setEnabled(cbSaveFrames->isChecked() || cbSaveToFile->isChecked() || cbSendToTessivar->isChecked() ||
                            cbSendToYouTube->isChecked());
    }
    LayoutOutputRows();
}

TVideoOutputChoice TVideoCreatorForm::Choice() const {
    TVideoOutputChoice choice;
    choice.SaveFrames = cbSaveFrames->isChecked();
    choice.SaveToFile = cbSaveToFile->isChecked();
    choice.SendToService = cbSendToTessivar->isChecked() && cbSendToTessivar->isEnabled();
    choice.SendToYouTube = cbSendToYouTube->isChecked();
    choice.Format = ChosenValue(_cbFormatOfPresentation);
    choice.Bounce = cbBounceEffect->isChecked();
    choice.Reverse = cbReverseEffect->isChecked();
    choice.FramesForService = ChosenValue(_cbFramesForTessivar);
    choice.ExtractionChoice = ChosenValue(_cbFramesForExtraction);
    choice.Name = S(edtNameOfPresentation->text());
    choice.Description = WindowsLines(memDescription->toPlainText());
    return choice;
}

void TVideoCreatorForm::RunOutputs() {
    // Read before the boxes are disabled below: a disabled service box counts as unchecked.
    const TVideoOutputChoice choice = Choice();
    btnBack->show();
    for (QWidget* box : {static_cast<QWidget*>(cbSaveToFile), static_cast<QWidget*>(cbSendToYouTube),
                         static_cast<QWidget*>(cbSendToTessivar), static_cast<QWidget*>(btnNext)}) {
        box->setEnabled(false);
    }
    SetAction(btnCancel, TButtonAction::AbortProcessing, Q(rsCancelButton.Text()));
    pbSavingToFile->setFixedWidth(320);
    bcbPlayMoviePreview->hide();
    bcbShowInFolderMoviePreview->hide();
    QCoreApplication::processEvents();
    tmrProgressUpdate.start();
    try {
        outputs_->Run(choice, [this] {
            Repaint();
            QCoreApplication::processEvents();
        });
    } catch (...) {
        Repaint(); // the rows the run could not start show its error
        throw;
    }
    LayoutOutputRows();
}

void TVideoCreatorForm::Repaint() {
    const std::pair<QLabel*, QProgressBar*> rows[] = {{lblSavingFrames, pbSavingFrames},
                                                      {lblSavingToFile, pbSavingToFile},
                                                      {lblTessivarSending, pbTessivarSending},
                                                      {lblYouTubeSending, pbYouTubeSending}};
    const TSendProcessUIInfo* infos[] = {&work_->FramesRow, &outputs_->MovieRow, &outputs_->ServiceRow,
                                         &outputs_->YouTubeRow};
    for (int i = 0; i < 4; ++i) {
        rows[i].first->setText(Q(infos[i]->Text));
        rows[i].first->setToolTip(Q(infos[i]->Text));
        rows[i].second->setRange(0, std::max(infos[i]->Max, 1));
        rows[i].second->setValue(std::clamp(infos[i]->Position, 0, std::max(infos[i]->Max, 1)));
        const std::uint32_t c = infos[i]->Color;
        rows[i].second->setStyleSheet(QString("QProgressBar::chunk { background: rgb(%1,%2,%3); }")
                                          .arg(c & 0xFF)
                                          .arg((c >> 8) & 0xFF)
                                          .arg((c >> 16) & 0xFF));
    }
}

void TVideoCreatorForm::tmrProgressUpdateTimer() {
    const TVideoCreatorOutputs::TProgress progress = outputs_->ProgressUpdate(cbSaveFrames->isChecked());
    if (progress.MovieSaved) {
        pbSavingToFile->setFixedWidth(320 - 55);
        bcbPlayMoviePreview->show();
        bcbShowInFolderMoviePreview->show();
    }
    if (progress.ShowInputPanel) {
        if (!pnlYouTubeInput) {
            pnlYouTubeInput = new QWidget(pnlYouTube);
            pnlYouTubeInput->setObjectName("pnlYouTubeInput");
            auto* panel = new QVBoxLayout(pnlYouTubeInput);
            auto* label = new QLabel(Q(rsInputAuthorizationCode.Text()), pnlYouTubeInput);
            edtYTUserInput = new QLineEdit(pnlYouTubeInput);
            edtYTUserInput->setObjectName("edtYTUserInput");
            auto* submit = new QPushButton(Q(rsSubmit.Text()), pnlYouTubeInput);
            submit->setFixedSize(100, 23);
            panel->addWidget(label);
            panel->addWidget(edtYTUserInput);
            panel->addWidget(submit);
            static_cast<QVBoxLayout*>(pnlYouTube->layout())->addWidget(pnlYouTubeInput);
            connect(submit, &QPushButton::clicked, this, [this] { Guard([this] { SubmitYouTubeCode(); }); });
            if (TUploadClient* client = outputs_->YouTubeClient()) {
                client->OnHideInputPanel = [this] { pnlYouTubeInput->hide(); };
            }
            if (ThemeManager()) {
                ThemeManager()->ApplyThemeToControls(pnlYouTubeInput);
            }
        }
        edtYTUserInput->clear();
        pnlYouTubeInput->show();
        LayoutOutputRows();
    }
    if (progress.Repaint) {
        Repaint();
    }
    switch (progress.Overall) {
    case TOutputsState::osRunning:
        SetAction(btnCancel, TButtonAction::AbortProcessing, Q(rsCancelButton.Text()));
        for (QWidget* box : {static_cast<QWidget*>(cbSaveToFile), static_cast<QWidget*>(cbSendToTessivar),
                             static_cast<QWidget*>(cbSendToYouTube), static_cast<QWidget*>(btnNext)}) {
            box->setEnabled(false);
        }
        break;
    case TOutputsState::osFinished:
        SetAction(btnCancel, TButtonAction::Close, Q(rsCloseButton.Text()));
        cbSaveToFile->setEnabled(true);
        cbSendToTessivar->setEnabled(!work_->AccountKey.empty());
        cbSendToYouTube->setEnabled(true);
        btnNext->setEnabled(true);
        tmrProgressUpdate.stop();
        break;
    default:
        break;
    }
}

void TVideoCreatorForm::SubmitYouTubeCode() {
    if (TUploadClient* client = outputs_->YouTubeClient()) {
        client->SubmitUserInput(S(edtYTUserInput->text()).substr(0, 4096));
    }
}

void TVideoCreatorForm::LayoutOutputRows() {
    const std::pair<QWidget*, QCheckBox*> rows[] = {{pnlSaveFrames, cbSaveFrames},
                                                    {pnlSaveToFile, cbSaveToFile},
                                                    {pnlTessivar, cbSendToTessivar},
                                                    {pnlYouTube, cbSendToYouTube}};
    const std::pair<QLabel*, QProgressBar*> parts[] = {{lblSavingFrames, pbSavingFrames},
                                                       {lblSavingToFile, pbSavingToFile},
                                                       {lblTessivarSending, pbTessivarSending},
                                                       {lblYouTubeSending, pbYouTubeSending}};
    for (int i = 0; i < 4; ++i) {
        const bool checked = rows[i].second->isChecked();
        parts[i].first->setVisible(checked);
        parts[i].second->setVisible(checked);
        // At least what the row's own controls need (the movie row has its buttons too).
        int height = std::max(checked ? 80 : 50, rows[i].first->sizeHint().height());
        if (i == 3 && pnlYouTubeInput && pnlYouTubeInput->isVisible()) {
            height += pnlYouTubeInput->sizeHint().height();
        }
        rows[i].first->setFixedHeight(height);
    }
    // The rows' width is the page's; only their height scrolls.
    pnlVideoCreatorView->setMinimumWidth(pnlVideoCreatorContainer->layout()->sizeHint().width());
    const int shown = pnlVideoCreatorView->height();
    const int needed = pnlVideoCreatorContainer->layout()->sizeHint().height();
    pnlVideoCreatorContainer->resize(pnlVideoCreatorView->width(), std::max(needed, shown));
    if (needed > shown && shown > 0) {
        _tbContainerPosition->setMaximum(needed - shown);
        _tbContainerPosition->show();
    } else {
        _tbContainerPosition->setMaximum(0);
        _tbContainerPosition->hide();
    }
    _tbContainerPositionChangeByUser();
}

void TVideoCreatorForm::_tbContainerPositionChangeByUser() {
    // A vertical bar has its maximum at the top: there the first row shows, at 0 the last.
    const int maximum = _tbContainerPosition->maximum();
    pnlVideoCreatorContainer->move(0, std::min(std::max(_tbContainerPosition->value(), 0), maximum) - maximum);
}

bool TVideoCreatorForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pnlVideoCreatorView && event->type() == QEvent::Resize) {
        LayoutOutputRows();
    }
    return TKavendaForm::eventFilter(watched, event);
}

void TVideoCreatorForm::actAbortProcessingExecute() {
    outputs_->Abort();
}

void TVideoCreatorForm::closeEvent(QCloseEvent* event) {
    bool close = false;
    Guard([this, &close] { close = work_->CloseQuery(); });
    if (!close) {
        event->ignore();
        return;
    }
    cancelled_ = step_ < 3;
    tmrProgressUpdate.stop();
    outputs_->Abort();
    TKavendaForm::closeEvent(event);
}
