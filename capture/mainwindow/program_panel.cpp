#include "mainwindow/program_panel.h"

#include "camera/camera_manager.h"
#include "core/application_exception.h"
#include "core/message_box.h"
#include "core/resource_strings.h"
#include "core/text_helpers.h"
#include "core/ui_model.h"
#include "look/components.h"
#include "look/custom_drawn_controls.h"
#include "look/form_support.h"
#include "look/start_program_form.h"
#include "mainwindow/arrow_edit.h"
#include "mainwindow/popup_closer.h"
#include "mainwindow/tool_image.h"
#include "mainwindow/turntable_logic.h"
#include "platform/platform.h"
#include "platform/platform_events.h"
#include "platform/platform_manager.h"
#include "toolbars/tool_bar_controls.h"

#include <QCheckBox>
#include <QCursor>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The spherical grid's cells take digits only; Enter and Backspace work as ever.
class TDigitsOnlyDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), line));
        }
        return editor;
    }
};

constexpr TResourceString rsMaskAndPhotoWithSuperFocus{
    "mainunit.rsmaskandphotowithsuperfocus",
    "This functionality is not available with Mask&Photo and Super Focus modes together!"};
constexpr TResourceString rsConnectCameraToContinue{"mainunit.rsconnectcameratocontinue",
                                                    "Please connect camera to continue presentation."};
constexpr TResourceString rsCameraDisconnectedCaption{"mainunit.rscameradisconnectedcaption",
                                                      "CAUTION! Camera disconnected"};
constexpr TResourceString rsChangeCameraSetting{
    "mainunit.rschangecamerasetting", "Change the camera setting if you wish and hit confirm button to continue"};

TToolImage* MakeControlImage(QWidget* parent, const char* name, const QString& hint) {
    auto* image = new TToolImage(parent, name);
    image->setFixedSize(40, 40);
    image->setToolTip(hint);
    AddToParentLayout(image);
    SetImageActive(image, false);
    return image;
}

// "[DP]" in any letter case replaced by the folder prefix.
std::string ReplaceDirectoryPrefix(std::string pattern, const std::string& prefix) {
    for (;;) {
        const std::size_t at = UpperCase(pattern).find("[DP]");
        if (at == std::string::npos) {
            return pattern;
        }
        pattern.replace(at, 4, prefix);
    }
}

} // namespace

bool ShowStartProgramDialog(QWidget* owner, TStartSeriesRequest& request) {
    TStartProgramForm form(owner, request.PicturesFolder, request.FolderPrefix, request.PicturePrefix, request.Rows,
                           request.Steps);
    if (form.exec() != mrOk) {
        return false;
    }
    request.SeriesFolder = form.GetPresentationFullPath();
    request.DialogFolderPrefix = form.edtDirPrefix->Text().toStdString();
    request.DialogPicturePattern = form.edtPicturePrefix->Text().toStdString();
    return true;
}

void SetImageActive(TToolImage* image, bool active) {
    image->setEnabled(active);
    SetComponentTag(image, active ? 1 : 0);
    image->ShowPicture(image->objectName().toStdString() + (active ? "Active" : ""));
}

TProgramPanel::TProgramPanel(QWidget* parent, const TMainWindowDevices& devices)
    : QObject(parent), devices_(devices) {
    Build(parent);
}

TProgramPanel::~TProgramPanel() = default;

void TProgramPanel::Build(QWidget* parent) {
    auto* switches = MakePanel(parent, "pnlProgramSwitch", false, 2, 0);
    btnPlatformProgramControl = MakeButton(switches, "btnPlatformProgramControl", tr("Program"));
    btnVideoProgramControl = MakeButton(switches, "btnVideoProgramControl", tr("Video"));
    btnPlatformProgramControl->SetDown(true);
    btnPlatformProgramControl->OnClick = [this](TBCButton* b) { btnPlatformVideoProgramControlClick(b); };
    btnVideoProgramControl->OnClick = [this](TBCButton* b) { btnPlatformVideoProgramControlClick(b); };

    PlatformProgramControlPanel = MakePanel(parent, "PlatformProgramControlPanel");
    auto* grid = new QWidget(PlatformProgramControlPanel);
    auto* rows = new QGridLayout(grid);
    rows->setContentsMargins(0, 0, 0, 0);
    AddToParentLayout(grid);
    lblPlatformProgramSteps = new QLabel(tr("STEPS"), grid);
    lblPlatformProgramSteps->setObjectName("lblPlatformProgramSteps");
    _edtPlatformProgramSteps = new TArrowEdit(grid, "_edtPlatformProgramSteps", 1, 999, 4);
    _bcbSelectStepAngles = new TBCButton(grid);
    _bcbSelectStepAngles->setObjectName("_bcbSelectStepAngles");
    _bcbSelectStepAngles->SetCaption("...");
    _bcbSelectStepAngles->setFixedWidth(26);
    _bcbSelectStepAngles->hide();
    lblPlatformWorkAngle = new QLabel(tr("WORK ANGLE"), grid);
    lblPlatformWorkAngle->setObjectName("lblPlatformWorkAngle");
    _edtPlatformWorkAngle = new TArrowEdit(grid, "_edtPlatformWorkAngle", 1, 360, 360);
    lblPlatformWorkAngle->hide();
    _edtPlatformWorkAngle->hide();
    lblPlatformSphericalSteps = new QLabel(tr("SERIES"), grid);
    lblPlatformSphericalSteps->setObjectName("lblPlatformSphericalSteps");
    _edtPlatformSphericalSteps = new TArrowEdit(grid, "_edtPlatformSphericalSteps", 1, 30, 1);
    _bcbSelectSphericalAngles = new TBCButton(grid);
    _bcbSelectSphericalAngles->setObjectName("_bcbSelectSphericalAngles");
    _bcbSelectSphericalAngles->SetCaption("...");
    _bcbSelectSphericalAngles->setFixedWidth(26);
    _bcbSelectSphericalAngles->hide();
    rows->addWidget(lblPlatformProgramSteps, 0, 0);
    rows->addWidget(_edtPlatformProgramSteps, 0, 1);
    rows->addWidget(_bcbSelectStepAngles, 0, 2);
    rows->addWidget(lblPlatformWorkAngle, 1, 0);
    rows->addWidget(_edtPlatformWorkAngle, 1, 1);
    rows->addWidget(lblPlatformSphericalSteps, 2, 0);
    rows->addWidget(_edtPlatformSphericalSteps, 2, 1);
    rows->addWidget(_bcbSelectSphericalAngles, 2, 2);
    chbPauseAfterEachStep = new QCheckBox(tr("Automatic pause"), PlatformProgramControlPanel);
    chbPauseAfterEachStep->setObjectName("chbPauseAfterEachStep");
    AddToParentLayout(chbPauseAfterEachStep);
    auto* images = MakePanel(PlatformProgramControlPanel, "pnlProgramImages", false, 4, 0);
    imgPlatformProgramStart = MakeControlImage(images, "imgPlatformProgramStart", tr("Start"));
    imgPlatformProgramPause = MakeControlImage(images, "imgPlatformProgramPause", tr("Click to pause"));
    imgPlatformStop = MakeControlImage(images, "imgPlatformStop", tr("Stop"));
    imgPlatformProgramPause->hide();

    VideoProgramControlPanel = MakePanel(parent, "VideoProgramControlPanel");
    lblVideoAngle = MakeLabel(VideoProgramControlPanel, "lblVideoAngle", tr("VIDEO"));
    lblVideoWorkAngle = MakeLabel(VideoProgramControlPanel, "lblVideoWorkAngle", tr("WORK ANGLE"));
    _edtPlatformVideoAngle = new TArrowEdit(VideoProgramControlPanel, "_edtPlatformVideoAngle", 1, 360, 360);
    auto* videoImages = MakePanel(VideoProgramControlPanel, "pnlVideoImages", false, 4, 0);
    imgVideoProgramStart = MakeControlImage(videoImages, "imgVideoProgramStart", tr("Start video"));
    imgVideoStop = MakeControlImage(videoImages, "imgVideoStop", tr("Stop video"));
    VideoProgramControlPanel->hide();

    // The edits: on the new communication the values go to the turntable; on the old one only arrows.
    _edtPlatformProgramSteps->OnArrow = [this](bool up, int value) {
        if (NewCommunication()) {
            SendEvent(std::make_unique<TPlatformPreviousProgramEvent>(value, false));
        } else if (up) {
            SendEvent(std::make_unique<TPlatformNextProgramEvent>());
        } else {
            SendEvent(std::make_unique<TPlatformPreviousProgramEvent>(0, false));
        }
        _edtPlatformProgramSteps->SetValue(devices_.Model.PlatformSteps());
    };
    _edtPlatformProgramSteps->OnExit = [this] {
        if (NewCommunication()) {
            SendEvent(std::make_unique<TPlatformPreviousProgramEvent>(_edtPlatformProgramSteps->Value(), false));
        }
    };
    auto passOnNew = [this](int) { return NewCommunication(); };
    _edtPlatformProgramSteps->OnKeyDown = passOnNew;
    _edtPlatformWorkAngle->OnKeyDown = passOnNew;
    _edtPlatformVideoAngle->OnKeyDown = passOnNew;
    _edtPlatformWorkAngle->OnArrow = [this](bool up, int value) {
        if (NewCommunication()) {
            SendEvent(std::make_unique<TPlatformNextWorkAngleEvent>(value));
        } else if (up) {
            SendEvent(std::make_unique<TPlatformNextWorkAngleEvent>(0));
        } else {
            SendEvent(std::make_unique<TPlatformPreviousWorkAngleEvent>());
        }
        _edtPlatformWorkAngle->SetValue(devices_.Model.PlatformWorkAngle());
    };
    for (TArrowEdit* edit : {_edtPlatformWorkAngle, _edtPlatformVideoAngle}) {
        edit->OnExit = [this, edit] {
            if (NewCommunication()) {
                SendEvent(std::make_unique<TPlatformNextWorkAngleEvent>(edit->Value()));
            }
        };
    }
    _edtPlatformVideoAngle->OnArrow = [this](bool, int value) {
        if (NewCommunication()) {
            SendEvent(std::make_unique<TPlatformNextWorkAngleEvent>(value));
            _edtPlatformVideoAngle->SetValue(value);
        }
    };
    _edtPlatformSphericalSteps->OnArrow = [this](bool up, int) {
        SendEvent(std::make_unique<TPlatformSetProgramSeriesEvent>(devices_.Model.PlatformProgramSeries() +
                                                                   (up ? 1 : -1)));
        _edtPlatformSphericalSteps->SetValue(devices_.Model.PlatformProgramSeries());
    };
    _edtPlatformSphericalSteps->OnChangeByUser = [this](int value) {
        SendEvent(std::make_unique<TPlatformSetProgramSeriesEvent>(value));
    };
    _edtPlatformSphericalSteps->OnExit = [this] {
        if (!_edtPlatformSphericalSteps->Text().isEmpty()) {
            _edtPlatformSphericalSteps->SetValue(_edtPlatformSphericalSteps->Value());
        }
    };
    _bcbSelectStepAngles->OnClick = [this](TBCButton*) { ToggleStepAnglesPopup(QCursor::pos()); };
    _bcbSelectSphericalAngles->OnClick = [this](TBCButton*) { ToggleSphericalAnglesPopup(QCursor::pos()); };
    connect(chbPauseAfterEachStep, &QCheckBox::toggled, this, [this] { chbPauseAfterEachStepChange(); });
    imgPlatformProgramStart->OnClick = [this](TImage*) { actPlatformProgramStartExecute(); };
    imgPlatformProgramPause->OnClick = [this](TImage*) { imgPlatformProgramPauseClick(); };
    imgPlatformStop->OnClick = [this](TImage*) {
        if (OnStop) {
            OnStop();
        }
    };
    imgVideoProgramStart->OnClick = [this](TImage*) {
        if (OnVideoStart) {
            OnVideoStart();
        }
    };
    imgVideoStop->OnClick = [this](TImage*) {
        if (OnVideoStop) {
            OnVideoStop();
        }
    };

    // The pop-ups of the step angles and the rows' arm angles.
    stepAnglesPopup_ = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    stepAnglesPopup_->setObjectName("TSelectedStepAnglesForm");
    auto* popupLayout = new QVBoxLayout(stepAnglesPopup_.get());
    checkAll_ = new QCheckBox(tr("Check/Uncheck all"), stepAnglesPopup_.get());
    checkAll_->setChecked(true);
    popupLayout->addWidget(checkAll_);
    _clbSelectedStepAngles = new QListWidget(stepAnglesPopup_.get());
    _clbSelectedStepAngles->setObjectName("_clbSelectedStepAngles");
    popupLayout->addWidget(_clbSelectedStepAngles);
    connect(checkAll_, &QCheckBox::toggled, this, [this](bool on) {
        for (int i = 0; i < _clbSelectedStepAngles->count(); ++i) {
            _clbSelectedStepAngles->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        }
    });
    stepAnglesPopup_->resize(200, 300);
    sphericalAnglesPopup_ =
        std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    sphericalAnglesPopup_->setObjectName("TSelectedSphericalAnglesForm");
    auto* gridLayout = new QVBoxLayout(sphericalAnglesPopup_.get());
    sgSelectedSphericalAngles = new QTableWidget(0, 2, sphericalAnglesPopup_.get());
    sgSelectedSphericalAngles->setObjectName("sgSelectedSphericalAngles");
    sgSelectedSphericalAngles->horizontalHeader()->hide();
    sgSelectedSphericalAngles->verticalHeader()->hide();
    sgSelectedSphericalAngles->setColumnWidth(0, 20);
    sgSelectedSphericalAngles->setItemDelegate(new TDigitsOnlyDelegate(sgSelectedSphericalAngles));
    gridLayout->addWidget(sgSelectedSphericalAngles);
    sphericalAnglesPopup_->resize(100, 100);
    new TPopupCloser(stepAnglesPopup_.get(), {_bcbSelectStepAngles, lblPlatformProgramSteps});
    new TPopupCloser(sphericalAnglesPopup_.get(), {_bcbSelectSphericalAngles});
    connect(sgSelectedSphericalAngles, &QTableWidget::itemChanged, this, [](QTableWidgetItem* item) {
        if (item->column() != 1) {
            return;
        }
        bool ok = false;
        item->text().toDouble(&ok);
        if (!ok) {
            const QString text = item->text();
            item->setText("0");
            RouteApplicationException(
                std::make_exception_ptr(std::invalid_argument("\"" + text.toStdString() + "\" is an invalid float")));
        }
    });
    EnableProgramEdits(false);
}

bool TProgramPanel::NewCommunication() const {
    return devices_.Platforms.NewCommunication;
}

void TProgramPanel::SendEvent(std::unique_ptr<TPlatformEvent> event) {
    devices_.Platforms.SendEvent(std::move(event));
}

void TProgramPanel::RevealWorkAngle(bool visible) {
    lblPlatformWorkAngle->setVisible(visible);
    _edtPlatformWorkAngle->setVisible(visible);
}

void TProgramPanel::UIModelPlatformStepsChange() {
    _edtPlatformProgramSteps->setEnabled(true);
    _bcbSelectStepAngles->setEnabled(true);
    _edtPlatformProgramSteps->SetValue(devices_.Model.PlatformSteps());
    RebuildStepAngles();
}

void TProgramPanel::UIModelPlatformWorkAngleChange() {
    const TPlatform* platform = devices_.Platforms.ConnectedPlatform();
    if (platform && platform->HasExtendedFunction() && _edtPlatformWorkAngle->isHidden()) {
        RevealWorkAngle(true);
    }
    _edtPlatformWorkAngle->setEnabled(true);
    _edtPlatformWorkAngle->SetValue(devices_.Model.PlatformWorkAngle());
    if (NewCommunication()) {
        _edtPlatformVideoAngle->SetValue(devices_.Model.PlatformWorkAngle());
    }
    RebuildStepAngles();
}

void TProgramPanel::UIModelPlatformProgramSeriesChange() {
    _edtPlatformSphericalSteps->setEnabled(true);
    _edtPlatformSphericalSteps->SetValue(devices_.Model.PlatformProgramSeries());
    RebuildSphericalAngles();
}

void TProgramPanel::PlatformSettingsReceived(const TPlatformSettings& settings) {
    _edtPlatformProgramSteps->SetValue(settings.Steps);
    _edtPlatformWorkAngle->SetValue(settings.WorkAngle);
    _edtPlatformSphericalSteps->SetValue(settings.SeriesCount);
    if (NewCommunication()) {
        _edtPlatformVideoAngle->SetValue(settings.WorkAngle);
    }
}

void TProgramPanel::RebuildStepAngles() {
    _clbSelectedStepAngles->clear();
    if (!devices_.Platforms.IsConnected()) {
        return;
    }
    for (const TStepAngleEntry& entry : StepAngleList(devices_.Model.PlatformSteps(), devices_.Model.PlatformWorkAngle())) {
        auto* item = new QListWidgetItem(QString::fromStdString(entry.Text), _clbSelectedStepAngles);
        item->setData(Qt::UserRole, entry.Tenths);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

void TProgramPanel::RebuildSphericalAngles() {
    const QSignalBlocker block(sgSelectedSphericalAngles);
    sgSelectedSphericalAngles->setRowCount(0);
    if (!devices_.Platforms.IsConnected() || devices_.Model.PlatformSteps() <= 0) {
        return;
    }
    const std::vector<int> angles =
        SphericalAngles(devices_.Model.PlatformProgramSeries(), ArmAngle ? ArmAngle() : 0);
    sgSelectedSphericalAngles->setRowCount(static_cast<int>(angles.size()));
    for (int r = 0; r < static_cast<int>(angles.size()); ++r) {
        sgSelectedSphericalAngles->setItem(r, 0, new QTableWidgetItem(QString("%1.").arg(r + 1)));
        sgSelectedSphericalAngles->setItem(r, 1, new QTableWidgetItem(QString::number(angles[std::size_t(r)])));
    }
}

void TProgramPanel::ToggleStepAnglesPopup(const QPoint& at) {
    PlatformProgramControlPanel->setFocus();
    stepAnglesPopup_->move(at.x(), at.y() - 310);
    stepAnglesPopup_->setVisible(!stepAnglesPopup_->isVisible());
}

void TProgramPanel::ToggleSphericalAnglesPopup(const QPoint& at) {
    PlatformProgramControlPanel->setFocus();
    sphericalAnglesPopup_->move(at.x(), at.y() + 10);
    sphericalAnglesPopup_->setVisible(!sphericalAnglesPopup_->isVisible());
}

void TProgramPanel::EnableProgramEdits(bool enabled) {
    const bool on = enabled && devices_.Platforms.IsConnected();
    for (QWidget* control : std::initializer_list<QWidget*>{_edtPlatformProgramSteps, _bcbSelectStepAngles,
                                                            _edtPlatformWorkAngle, _edtPlatformSphericalSteps,
                                                            _bcbSelectSphericalAngles}) {
        control->setEnabled(on);
    }
}

void TProgramPanel::UpdateStartImages() {
    const bool devices = devices_.Platforms.IsConnected() && devices_.Model.ConnectedCameraCount() > 0;
    if (!programRunning_) {
        SetImageActive(imgPlatformProgramStart, devices);
        SetImageActive(imgVideoProgramStart, devices);
    }
}

void TProgramPanel::PlatformConnected() {
    _edtPlatformProgramSteps->SetValue(4);
    _edtPlatformWorkAngle->SetValue(360);
    const TPlatform* platform = devices_.Platforms.ConnectedPlatform();
    const bool extended = platform && platform->HasExtendedFunction();
    const bool program = extended && platform->CanRunProgram(*platform->Settings);
    lblVideoAngle->setVisible(program);
    lblVideoWorkAngle->setVisible(program);
    _edtPlatformVideoAngle->setVisible(program);
    RevealWorkAngle(program);
    _bcbSelectStepAngles->setVisible(platform && platform->CanSelectStepAngles());
    SetImageActive(imgPlatformStop, false);
    SetImageActive(imgVideoStop, false);
    _edtPlatformVideoAngle->setEnabled(true);
    EnableProgramEdits(true);
    UpdateStartImages();
}

void TProgramPanel::SetPauseState(bool continueState, bool visible) {
    continueState_ = continueState;
    imgPlatformProgramPause->setToolTip(continueState ? tr("Click to continue") : tr("Click to pause"));
    imgPlatformProgramPause->setEnabled(true);
    SetComponentTag(imgPlatformProgramPause, 1);
    imgPlatformProgramPause->ShowPicture(continueState ? "imgPlatformProgramContinueActive"
                                                       : "imgPlatformProgramPauseActive");
    imgPlatformProgramPause->setVisible(visible);
}

void TProgramPanel::PlatformProgramStarted() {
    programRunning_ = true;
    SetImageActive(imgPlatformProgramStart, false);
    imgPlatformProgramStart->hide();
    SetPauseState(false, true);
    SetImageActive(imgPlatformStop, true);
    EnableProgramEdits(false);
    _edtPlatformVideoAngle->setEnabled(false);
    SetImageActive(imgVideoProgramStart, false);
    SetImageActive(imgVideoStop, true);
    if (OnLightsPanelEnabled) {
        OnLightsPanelEnabled(false);
    }
    if (OnFreeRotationEnabled) {
        OnFreeRotationEnabled(false);
    }
}

void TProgramPanel::PlatformProgramEnded() {
    programRunning_ = false;
    imgPlatformProgramStart->show();
    SetPauseState(true, false);
    SetImageActive(imgPlatformStop, false);
    EnableProgramEdits(true);
    _edtPlatformVideoAngle->setEnabled(true);
    SetImageActive(imgVideoStop, false);
    UpdateStartImages();
    if (OnLightsPanelEnabled) {
        OnLightsPanelEnabled(true);
    }
    if (OnFreeRotationEnabled) {
        OnFreeRotationEnabled(true);
    }
}

void TProgramPanel::PlatformPauseOn() {
    SetPauseState(true, true);
}

void TProgramPanel::PlatformPaused() {
    SetPauseState(true, true);
}

void TProgramPanel::PlatformPauseOff() {
    SetPauseState(false, true);
}

void TProgramPanel::UIModelPlatformFreeRotationChange() {
    const bool rotating = devices_.Model.PlatformFreeRotation();
    imgPlatformProgramStart->show();
    if (rotating) {
        SetImageActive(imgPlatformProgramStart, false);
        SetImageActive(imgVideoProgramStart, false);
    } else {
        UpdateStartImages();
    }
    SetImageActive(imgPlatformStop, rotating);
    SetImageActive(imgVideoStop, rotating);
    EnableProgramEdits(!rotating);
    _edtPlatformVideoAngle->setEnabled(!rotating);
}

void TProgramPanel::PlatformProgramSerieStarted() {
    TPlatform* platform = devices_.Platforms.ConnectedPlatform();
    if (!platform || !NewCommunication()) {
        return;
    }
    SendEvent(std::make_unique<TPlatformPreviousProgramEvent>(_edtPlatformProgramSteps->Value(),
                                                              platform->Settings->Steps > 0));
    SendEvent(std::make_unique<TPlatformNextWorkAngleEvent>(_edtPlatformWorkAngle->Value()));
    SendEvent(std::make_unique<TPlatformSetProgramSeriesEvent>(_edtPlatformSphericalSteps->Value()));
}

void TProgramPanel::UIModelPlatformProgramSerieEndedChange() {
    if (!devices_.Model.PlatformProgramSerieEnded()) {
        return;
    }
    if (devices_.Model.ArmConnected()) {
        const TPlatform* platform = devices_.Platforms.ConnectedPlatform();
        const int row = platform ? platform->Settings->CurrentSerie : 0;
        if (row < sgSelectedSphericalAngles->rowCount() && sgSelectedSphericalAngles->item(row, 1)) {
            if (SetArmAngle) {
                SetArmAngle(static_cast<int>(sgSelectedSphericalAngles->item(row, 1)->text().toDouble()));
            }
        }
        devices_.Model.StartProgramAfterArmMove = true;
        if (MoveArm) {
            MoveArm();
        }
        return;
    }
    auto* window = new QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName("NextSerieWindow");
    window->resize(400, 85);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(new QLabel(QString::fromStdString(rsChangeCameraSetting.Text()), window));
    auto* button = new QPushButton(tr("Continue"), window);
    button->setObjectName("btnContinueSerie");
    layout->addWidget(button);
    connect(button, &QPushButton::clicked, window, [this, window] {
        SendEvent(std::make_unique<TPlatformNextProgramSerieEvent>());
        window->close();
    });
    SetImageActive(imgPlatformProgramStart, false);
    imgPlatformProgramStart->hide();
    SetImageActive(imgPlatformStop, false);
    if (OnLightsPanelEnabled) {
        OnLightsPanelEnabled(false);
    }
    window->show();
}

void TProgramPanel::UIModelPlatformProgramSerieRunningChange() {
    if (!devices_.Model.PlatformProgramSerieRunning()) {
        return;
    }
    SetImageActive(imgPlatformProgramStart, false);
    imgPlatformProgramStart->hide();
    SetImageActive(imgPlatformStop, true);
    if (OnLightsPanelEnabled) {
        OnLightsPanelEnabled(true);
    }
}

void TProgramPanel::actPlatformProgramStartExecute() {
    TPlatformManager& platforms = devices_.Platforms;
    TPlatform* platform = platforms.ConnectedPlatform();
    if (!platform) {
        return;
    }
    TUIModel& model = devices_.Model;
    if (model.MaskAndPictureMode() != 0 && model.SuperFocusActive()) {
        AppMessageBox(rsMaskAndPhotoWithSuperFocus.Text(), std::string(), MB_ICONEXCLAMATION, true);
        return;
    }
    PlatformProgramControlPanel->setFocus();
    DelayWithMessages(250);
    TCameraManager& cameras = devices_.Cameras;
    cameras.SendEvent(std::make_unique<TCameraEvent>(CEV_STOP_LIVE_VIEW_TIMER));
    struct TRestart {
        TCameraManager& Cameras;
        ~TRestart() { Cameras.SendEvent(std::make_unique<TCameraEvent>(CEV_START_LIVE_VIEW_TIMER)); }
    } restart{cameras};
    TPlatformSettings& s = *platform->Settings;
    s.SelectedAngles.clear();
    if (NewCommunication() && platform->CanSelectStepAngles()) {
        for (int i = 0; i < _clbSelectedStepAngles->count(); ++i) {
            if (_clbSelectedStepAngles->item(i)->checkState() == Qt::Checked) {
                s.SelectedAngles.push_back(_clbSelectedStepAngles->item(i)->data(Qt::UserRole).toInt());
            }
        }
    }
    TStartSeriesRequest request;
    request.PicturesFolder = BasePictureFolder ? BasePictureFolder() : model.ApplicationPicturesPath();
    request.FolderPrefix = model.DefaultSerieFolderPrefix();
    request.PicturePrefix = model.DefaultPhotoPrefix();
    request.Steps = s.SelectedAngles.empty() ? s.Steps : static_cast<int>(s.SelectedAngles.size());
    s.StepDelay = model.NextPlatformStepDelayTime();
    request.Rows = cameras.AllCamerasSelected() ? cameras.GetCameraCount() : model.PlatformProgramSeries();
    if (!StartDialog || !StartDialog(PlatformProgramControlPanel, request)) {
        return;
    }
    s.PauseAfterEachStep = chbPauseAfterEachStep->isChecked();
    s.PicturePath = request.SeriesFolder;
    s.PictureName = ReplaceDirectoryPrefix(request.DialogPicturePattern, request.DialogFolderPrefix);
    if (static_cast<int>(s.SelectedAngles.size()) == s.Steps) {
        s.SelectedAngles.clear();
    }
    s.PicsForCurStep = 0;
    s.ProcessedPictures = 0;
    model.SetPictureExplorerPath(s.PicturePath);
    if (model.BackgroundRemoval() && OnResetBackgroundRemoval) {
        OnResetBackgroundRemoval();
    }
    if (model.ArmConnected()) {
        if (sgSelectedSphericalAngles->rowCount() == 1) {
            sgSelectedSphericalAngles->item(0, 1)->setText(QString::number(ArmAngle ? ArmAngle() : 0));
        } else if (sgSelectedSphericalAngles->rowCount() > 0 && SetArmAngle) {
            SetArmAngle(static_cast<int>(sgSelectedSphericalAngles->item(0, 1)->text().toDouble()));
        }
        model.StartProgramAfterArmMove = true;
        if (MoveArm) {
            MoveArm();
        }
    } else {
        platforms.StartProgram();
    }
}

void TProgramPanel::actPlatformProgramPauseExecute() {
    SendEvent(std::make_unique<TPlatformProgramPauseEvent>());
}

void TProgramPanel::actPlatformProgramUnPauseExecute() {
    if (devices_.Model.ConnectedCameraCount() > 0) {
        SendEvent(std::make_unique<TPlatformProgramUnPauseEvent>());
    } else {
        AppMessageBox(rsConnectCameraToContinue.Text(), rsCameraDisconnectedCaption.Text(), MB_ICONINFORMATION, true);
    }
}

void TProgramPanel::imgPlatformProgramPauseClick() {
    if (continueState_) {
        actPlatformProgramUnPauseExecute();
    } else {
        actPlatformProgramPauseExecute();
    }
}

void TProgramPanel::chbPauseAfterEachStepChange() {
    SendEvent(std::make_unique<TPlatformProgramPauseEachStepEvent>(chbPauseAfterEachStep->isChecked()));
}

void TProgramPanel::btnPlatformVideoProgramControlClick(TBCButton* sender) {
    btnPlatformProgramControl->SetDown(sender == btnPlatformProgramControl);
    btnVideoProgramControl->SetDown(sender == btnVideoProgramControl);
    PlatformProgramControlPanel->setVisible(btnPlatformProgramControl->Down());
    VideoProgramControlPanel->setVisible(btnVideoProgramControl->Down());
}
