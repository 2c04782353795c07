#include "editor/send_package_wizzard.h"

#include "core/config_folder.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/picture_files.h"
#include "core/resource_strings.h"
#include "core/text_helpers.h"
#include "core/ui/form_translator.h"
#include "editor/editor_dialogs.h"
#include "editor/tessivar_tool_bar_form.h"
#include "look/components.h"
#include "look/form_theme.h"
#include "look/theme_manager.h"
#include "look/vyx_select_directory_dialog.h"
#include "publish/tessivar_client.h"
#include "toolbars/tool_bar_controls.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

constexpr TResourceString rsSuccessYourPackageHas{"sendpackagewizzardunit.rssuccessyourpackagehas",
    "Success! Your package has been sent :)"};

// The captions and hints the wizard's buttons take with their actions.
constexpr TResourceString rsWizzardBackCaption{"sendpackagewizzardunit.rswizzardbackcaption", "Back"};
constexpr TResourceString rsWizzardBackHint{"sendpackagewizzardunit.rswizzardbackhint",
    "Goto previous wizzard step"};
constexpr TResourceString rsWizzardNextCaption{"sendpackagewizzardunit.rswizzardnextcaption", "Next"};
constexpr TResourceString rsWizzardNextHint{"sendpackagewizzardunit.rswizzardnexthint", "Go to next wizzard step"};
constexpr TResourceString rsWizzardCancelCaption{"sendpackagewizzardunit.rswizzardcancelcaption", "Cancel"};
constexpr TResourceString rsWizzardCancelHint{"sendpackagewizzardunit.rswizzardcancelhint",
    "Cancel sending package and close wizzard"};
constexpr TResourceString rsWizzardSendCaption{"sendpackagewizzardunit.rswizzardsendcaption", "Send"};
constexpr TResourceString rsWizzardSendHint{"sendpackagewizzardunit.rswizzardsendhint",
    "Send package to Tessivar"};
constexpr TResourceString rsWizzardCloseCaption{"sendpackagewizzardunit.rswizzardclosecaption", "Close"};
constexpr TResourceString rsWizzardCloseHint{"sendpackagewizzardunit.rswizzardclosehint", "Close wizzard"};
constexpr TResourceString rsWizzardAbortSendCaption{"sendpackagewizzardunit.rswizzardabortsendcaption", "Cancel"};
constexpr TResourceString rsWizzardAbortSendHint{"sendpackagewizzardunit.rswizzardabortsendhint",
    "Click to cancel sending"};
constexpr TResourceString rsWizzardShowConsoleCaption{"sendpackagewizzardunit.rswizzardshowconsolecaption",
    "Details..."};
constexpr TResourceString rsWizzardResendCaption{"sendpackagewizzardunit.rswizzardresendcaption", "Resend"};
constexpr TResourceString rsWizzardResendHint{"sendpackagewizzardunit.rswizzardresendhint",
    "Resend package to Tessivar"};
constexpr TResourceString rsNoHint{"", ""};
struct TActionText {
    const TResourceString& Caption;
    const TResourceString& Hint;
};
const TActionText ActionTexts[] = {
    {rsWizzardBackCaption, rsWizzardBackHint},
    {rsWizzardNextCaption, rsWizzardNextHint},
    {rsWizzardCancelCaption, rsWizzardCancelHint},
    {rsWizzardSendCaption, rsWizzardSendHint},
    {rsWizzardCloseCaption, rsWizzardCloseHint},
    {rsWizzardAbortSendCaption, rsWizzardAbortSendHint},
    {rsWizzardShowConsoleCaption, rsNoHint},
    {rsWizzardResendCaption, rsWizzardResendHint},
};
constexpr TResourceString rsCancelling{"sendpackagewizzardunit.rscancelling", "Cancelling..."};

bool ReadWhole(const std::string& text, std::int32_t& value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 9)
        return false;
    value = std::stoi(text);
    return true;
}

std::string FileNamePart(const std::string& message) {
    return fs::path(message).filename().string();
}

QColor RGBColor(std::uint32_t color) {
    return ToQColor(color);
}

} // namespace

void ParseRowMarker(const std::string& folder, std::int32_t& vertical, std::int32_t& horizontal) {
    vertical = 0;
    horizontal = 0;
    const std::string name = UpperCase(fs::path(ExcludeTrailingPathDelimiter(folder)).filename().string());
    for (const std::string& part : SplitDelimited('_', name)) {
        std::string letters;
        for (const char c : part) {
            if (c >= 'A' && c <= 'z')
                letters += c;
        }
        if (letters != "VH")
            continue;
        const std::size_t v = part.find('V');
        const std::size_t h = part.find('H', v);
        std::int32_t rows = 0, columns = 0;
        if (ReadWhole(part.substr(0, v), rows) && ReadWhole(part.substr(v + 1, h - v - 1), columns)) {
            vertical = rows;
            horizontal = columns;
        }
    }
}

std::vector<std::string> ListPresentationPhotos(const std::string& folder) {
    std::vector<std::string> photos;
    const std::string base = IncludeTrailingPathDelimiter(folder);
    std::error_code error;
    for (fs::directory_iterator it(base, error), end; !error && it != end; it.increment(error)) {
        if (it->is_directory(error))
            continue;
        const std::string extension = UpperCase(it->path().extension().string());
        if (extension == ".PNG" || extension == ".JPG" || extension == ".BMP")
            photos.push_back(base + it->path().filename().string());
    }
    return photos;
}

bool SendFailureText(std::int32_t code, const std::string& message, std::string& text) {
    switch (code) {
    case 0:
        text = message;
        return true;
    case 1:
        text = FORMAT("%s: \"%s\"", "Can't find package photo!", FileNamePart(message));
        return true;
    case 2:
    case 9:
        text = "Can't validate your accout!";
        return true;
    case 4:
        text = std::string("You can't send any more photos to your account!") + "\n" +
               "Please verify your TESSIVAR account details.";
        return true;
    case 5:
        text = "Tessivar server error occured!";
        return true;
    case 6:
        text = "Can't connect to Tessivar server!";
        return true;
    case 7:
        text = "Tessivar username or password are invalid!";
        return true;
    case 8:
        text = "Unexpected error while sending package to Tessivar!";
        return true;
    case 16:
        text = "Error! No photos to send!";
        return true;
    case 17:
        text = FORMAT("%s: \"%s\"", "Unsupported file", FileNamePart(message));
        return true;
    case 18:
        text = "Sending aborted";
        return true;
    default:
        // An expired account, a used-up quota and the like say what happened themselves.
        if (message.empty())
            return false;
        text = message;
        return true;
    }
}

std::string DescriptionForSending(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\r\n") == 0) {
            result += "\\n";
            ++i;
        } else if (text[i] == '\n' || text[i] == '\r') {
            result += "\\n";
        } else {
            result += text[i];
        }
    }
    return result;
}

// --- The console.

TProcessConsoleForm::TProcessConsoleForm(QWidget* owner) : QDialog(owner) {
    setObjectName("ProcessConsoleForm");
    setWindowTitle("Process Console");
    auto* layout = new QVBoxLayout(this);
    ConsoleOutput = new QPlainTextEdit(this);
    ConsoleOutput->setObjectName("ConsoleOutput");
    ConsoleOutput->setReadOnly(true);
    layout->addWidget(ConsoleOutput);
    btnWizzardCancel = MakeButton(this, "btnWizzardCancel", "Close");
    btnWizzardCancel->OnClick = [this](TBCButton*) { close(); };
    resize(600, 400);
    TranslateComponent(this);
}

void TProcessConsoleForm::AddLine(const std::string& line) {
    ConsoleOutput->appendPlainText(QString::fromStdString(line));
}

void TProcessConsoleForm::showEvent(QShowEvent* event) {
    ApplyThemeToControls(this);
    QDialog::showEvent(event);
}

// --- The wizard.

TfrmSendPackageWizzard::TfrmSendPackageWizzard(QWidget* owner)
    : QDialog(owner), Console(std::make_unique<TProcessConsoleForm>(this)) {
    setObjectName("frmSendPackageWizzard");
    setModal(false);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    auto* layout = new QVBoxLayout(this);
    const auto page = [this](int index, const char* name, const char* step, const char* text) {
        TPanel* panel = MakePanel(this, name);
        MakeTitle(panel, (std::string("lblStep") + std::to_string(index)).c_str(), step);
        MakeLabel(panel, (std::string("lblStepInfo") + std::to_string(index)).c_str(), text);
        pages[index] = panel;
        return panel;
    };
    TPanel* type =
        page(0, "pnlPageWizzardType", "STEP 1", "Select if you want to send single photo or whole serie");
    rbWizzardTypePhoto = MakeRadioButton(type, "rbWizzardTypePhoto", "Single photo", 1);
    rbWizzardTypePresentation = MakeRadioButton(type, "rbWizzardTypePresentation", "Photo presentation", 1);
    rbWizzardTypePhoto->SetChecked(true);
    TPanel* photo = page(1, "pnlPagePhoto", "STEP 2", "Select photo you want to send");
    MakeLabel(photo, "lblPhoto", "Photo:");
    TPanel* photoRow = MakePanel(photo, "pnlPhotoRow", false, 2, 0);
    edtPhotoPath = new QLineEdit(photoRow);
    edtPhotoPath->setObjectName("edtPhotoPath");
    AddToParentLayout(edtPhotoPath);
    btnSelectPhoto = MakeButton(photoRow, "btnSelectPhoto", "...", "Click to select photo to send");
    TPanel* presentation = page(2, "pnlPagePresentation", "STEP 2", "Select presentation you want to send");
    MakeLabel(presentation, "lblPresentation", "Presentation:");
    TPanel* presentationRow = MakePanel(presentation, "pnlPresentationRow", false, 2, 0);
    edtPresentationPath = new QLineEdit(presentationRow);
    edtPresentationPath->setObjectName("edtPresentationPath");
    AddToParentLayout(edtPresentationPath);
    btnSelectPresentation =
        MakeButton(presentationRow, "btnSelectPresentation", "...", "Click to select presentation to send");
    // Beside a growing path field the file buttons keep the room of their caption.
    for (TBCButton* button : {btnSelectPhoto, btnSelectPresentation})
        button->setFixedWidth(std::max(32, button->fontMetrics().horizontalAdvance(button->Caption()) + 16));
    TPanel* settings =
        page(3, "pnlPagePresentationSettings", "STEP 3", "Update presentation horizontal and vertical steps");
    TPanel* found = MakePanel(settings, "pnlFoundPhotos", false, 4, 0);
    MakeLabel(found, "lblFoundPhotos", "Found photos:");
    _lblFoundedPhotos = MakeLabel(found, "_lblFoundedPhotos", "0");
    lblHorizontalSteps = MakeLabel(settings, "lblHorizontalSteps", "Horizontal steps:");
    edtHorizontalSteps = MakeSpinEdit(settings, "edtHorizontalSteps", 0, 9999, 0);
    lblVerticalSteps = MakeLabel(settings, "lblVerticalSteps", "Vertical steps:");
    edtVerticalSteps = MakeSpinEdit(settings, "edtVerticalSteps", 0, 9999, 0);
    TPanel* description =
        page(4, "pnlPagePackageDescription", "STEP 4", "Update package name and description");
    MakeLabel(description, "lblPackageName", "Package name:");
    edtPackageName = new QLineEdit(description);
    edtPackageName->setObjectName("edtPackageName");
    AddToParentLayout(edtPackageName);
    MakeLabel(description, "lblPackageDescription", "Package description:");
    memPackageDescrption = new QPlainTextEdit(description);
    memPackageDescrption->setObjectName("memPackageDescrption");
    AddToParentLayout(memPackageDescrption);
    TPanel* send = page(5, "pnlPageSend", "SENDING PACKAGE", "Your package is being sent right now...");
    pbSendingProcess = new QProgressBar(send);
    pbSendingProcess->setObjectName("pbSendingProcess");
    pbSendingProcess->setRange(0, 100);
    AddToParentLayout(pbSendingProcess);
    lblSendingProcessInfo = MakeLabel(send, "lblSendingProcessInfo", QString());
    btnShowConsole = MakeButton(send, "btnShowConsole", "Details...");
    for (TPanel* panel : pages)
        static_cast<QBoxLayout*>(panel->layout())->addStretch();
    layout->addStretch();
    TPanel* buttons = MakePanel(this, "pnlWizzardButtons", false, 6, 0);
    btnWizzardBack = MakeButton(buttons, "btnWizzardBack", "Back");
    btnWizzardNextOrSend = MakeButton(buttons, "btnWizzardNextOrSend", "Next");
    btnWizzardCancel = MakeButton(buttons, "btnWizzardCancel", "Cancel");
    Bind(btnWizzardBack, waBack);
    Bind(btnWizzardNextOrSend, waNext);
    Bind(btnWizzardCancel, waCancel);
    Bind(btnShowConsole, waShowConsole);
    for (TBCButton* button : {btnWizzardBack, btnWizzardNextOrSend, btnWizzardCancel, btnShowConsole})
        button->OnClick = [this](TBCButton* sender) {
            try {
                Run(BoundAction(sender));
            } catch (const std::exception& error) {
                QMessageBox::warning(this, windowTitle(), QString::fromStdString(error.what()));
            }
        };
    resize(480, 380);

    ChoosePhoto = [this](std::string& fileName) {
        const QString chosen = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                            QString::fromStdString(PictureFileFilter()));
        fileName = chosen.toStdString();
        return !chosen.isEmpty();
    };
    ChooseFolder = [this](const std::string& initialDir, std::string& folder) {
        TVyxSelectDirectoryDialog dialog(this);
        dialog.SetTitle("Select Directory");
        dialog.SetInitialDir(initialDir);
        if (!dialog.Execute())
            return false;
        folder = dialog.Directory;
        return true;
    };
    btnSelectPhoto->OnClick = [this](TBCButton*) { btnSelectPhotoClick(); };
    btnSelectPresentation->OnClick = [this](TBCButton*) { btnSelectPresentationClick(); };
    edtHorizontalSteps->OnChange = [this](TCDControl*) { StepsChange(true); };
    edtVerticalSteps->OnChange = [this](TCDControl*) { StepsChange(false); };
    edtHorizontalSteps->OnChangeByUser = [this](TCDControl*) { StepsChange(true); };
    edtVerticalSteps->OnChangeByUser = [this](TCDControl*) { StepsChange(false); };
    tmrProgressUpdate.setInterval(10);
    connect(&tmrProgressUpdate, &QTimer::timeout, this, [this] { tmrProgressUpdateTimer(); });
    TranslateComponent(this);
    SetPage(0);
}

TfrmSendPackageWizzard::~TfrmSendPackageWizzard() {
    tmrProgressUpdate.stop();
    ++scanGeneration_;
    if (scanThread_.joinable())
        scanThread_.join();
    sendThread_.reset();
}

void TfrmSendPackageWizzard::Bind(TBCButton* button, TWizzardAction action) {
    for (auto& binding : bindings_) {
        if (binding.first == button) {
            binding.second = action;
            button->SetCaption(QString::fromStdString(ActionTexts[action].Caption.Text()));
            button->setToolTip(QString::fromStdString(ActionTexts[action].Hint.Text()));
            return;
        }
    }
    bindings_.emplace_back(button, action);
    button->SetCaption(QString::fromStdString(ActionTexts[action].Caption.Text()));
    button->setToolTip(QString::fromStdString(ActionTexts[action].Hint.Text()));
}

TWizzardAction TfrmSendPackageWizzard::BoundAction(TBCButton* button) const {
    for (const auto& binding : bindings_) {
        if (binding.first == button)
            return binding.second;
    }
    return waClose;
}

void TfrmSendPackageWizzard::Run(TWizzardAction action) {
    switch (action) {
    case waBack:
        WizzardBackExecute();
        break;
    case waNext:
        WizzardNextExecute();
        break;
    case waCancel:
    case waClose:
        close();
        break;
    case waSend:
    case waResend:
        WizzardSendExecute();
        break;
    case waAbortSend:
        WizzardAbortSendExecute();
        break;
    case waShowConsole:
        Console->show();
        break;
    }
}

void TfrmSendPackageWizzard::Open(const std::string& startPath, const std::string& accountKey,
                                  const std::string& serviceURL) {
    StartPath = startPath;
    AccountKey = accountKey;
    ServiceURL = serviceURL;
    show();
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void TfrmSendPackageWizzard::showEvent(QShowEvent* event) {
    setWindowTitle(QString::fromStdString(FORMAT("Send package to Tessivar (%s)", TessivarWebSite)));
    ApplyThemeToControls(this);
    SetPage(0);
    QDialog::showEvent(event);
}

void TfrmSendPackageWizzard::closeEvent(QCloseEvent* event) {
    Console->close();
    QDialog::closeEvent(event);
}

bool TfrmSendPackageWizzard::SinglePhoto() const {
    return rbWizzardTypePhoto->GetChecked();
}

void TfrmSendPackageWizzard::SetPage(int page) {
    const int previous = currentPage_;
    for (int i = 0; i < 6; ++i)
        pages[i]->setVisible(i == page);
    const bool back = page != 0 && page != 5;
    btnWizzardBack->setEnabled(back);
    btnWizzardBack->setVisible(back);
    std::error_code error;
    if (page == 0) {
        if (!StartPath.empty() && fs::is_directory(StartPath, error)) {
            rbWizzardTypePresentation->SetChecked(true);
            rbWizzardTypePresentation->setFocus();
        } else {
            rbWizzardTypePhoto->SetChecked(true);
        }
    }
    if (page == 4)
        Bind(btnWizzardNextOrSend, waSend);
    else if (page == 5)
        Bind(btnWizzardNextOrSend, waBack);
    else
        Bind(btnWizzardNextOrSend, waNext);
    btnWizzardNextOrSend->setVisible(page != 5);
    if (page == 5) {
        pbSendingProcess->setValue(0);
        lblSendingProcessInfo->clear();
    }
    if (page == 1 && !StartPath.empty())
        edtPhotoPath->setText(QString::fromStdString(StartPath));
    if (page == 2 && !StartPath.empty())
        edtPresentationPath->setText(QString::fromStdString(
            fs::is_directory(StartPath, error) ? StartPath
                                               : ExcludeTrailingPathDelimiter(GetParentDir(StartPath))));
    if (page == 3 && previous <= 2)
        StartFolderScan();
    currentPage_ = page;
}

void TfrmSendPackageWizzard::WizzardNextExecute() {
    const auto required = [](const QString& text, const char* message) {
        if (text.trimmed().isEmpty())
            throw std::runtime_error(message);
    };
    switch (currentPage_) {
    case 0:
        SetPage(SinglePhoto() ? 1 : 2);
        break;
    case 1:
        required(edtPhotoPath->text(), "Photo path is required!");
        SetPage(4);
        break;
    case 2:
        required(edtPresentationPath->text(), "Presentation path is required!");
        SetPage(3);
        break;
    case 3:
        if (edtHorizontalSteps->Text().trimmed().toInt() * edtVerticalSteps->Text().trimmed().toInt() !=
            int(Photos.size()))
            throw std::runtime_error(
                "Horizontal and vertical steps multiplayed each other must equal total found "
                "photos! Can't send package.");
        SetPage(4);
        break;
    case 4:
        required(edtPackageName->text(), "Package name is required!");
        SetPage(5);
        break;
    default:
        SetPage(5);
        break;
    }
}

void TfrmSendPackageWizzard::WizzardBackExecute() {
    switch (currentPage_) {
    case 1:
    case 2:
        SetPage(0);
        break;
    case 3:
        SetPage(2);
        break;
    case 4:
        SetPage(SinglePhoto() ? 1 : 3);
        break;
    case 5:
        SetPage(4);
        break;
    default:
        break;
    }
}

void TfrmSendPackageWizzard::btnSelectPhotoClick() {
    std::string fileName;
    if (ChoosePhoto && ChoosePhoto(fileName))
        edtPhotoPath->setText(QString::fromStdString(fileName));
}

void TfrmSendPackageWizzard::btnSelectPresentationClick() {
    std::string folder;
    if (ChooseFolder && ChooseFolder(GetParentDir(edtPresentationPath->text().toStdString()), folder))
        edtPresentationPath->setText(QString::fromStdString(folder));
}

void TfrmSendPackageWizzard::StartFolderScan() {
    if (scanThread_.joinable())
        scanThread_.join();
    const int generation = ++scanGeneration_;
    const std::string folder = edtPresentationPath->text().trimmed().toStdString();
    scanning_ = true;
    Photos.clear();
    QPointer<TfrmSendPackageWizzard> self(this);
    scanThread_ = std::thread([self, generation, folder] {
        std::vector<std::string> photos = ListPresentationPhotos(folder);
        std::int32_t vertical = 0, horizontal = 0;
        ParseRowMarker(folder, vertical, horizontal);
        QMetaObject::invokeMethod(
            self.data(),
            [self, generation, photos = std::move(photos), vertical, horizontal]() mutable {
                if (self)
                    self->ScanFinished(generation, std::move(photos), vertical, horizontal);
            },
            Qt::QueuedConnection);
    });
}

void TfrmSendPackageWizzard::ScanFinished(int generation, std::vector<std::string> photos,
                                          std::int32_t vertical, std::int32_t horizontal) {
    if (generation != scanGeneration_)
        return;
    scanning_ = false;
    Photos = std::move(photos);
    const int count = int(Photos.size());
    _lblFoundedPhotos->setText(QString::number(count));
    if (vertical == 0 && horizontal == 0 && count > 0) {
        vertical = 1;
        horizontal = count;
    }
    edtHorizontalSteps->SetValue(horizontal);
    edtVerticalSteps->SetValue(vertical);
    StepsChange(true);
    StepsChange(false);
}

void TfrmSendPackageWizzard::StepsChange(bool horizontal) {
    TCDSpinEdit* changed = horizontal ? edtHorizontalSteps : edtVerticalSteps;
    TCDSpinEdit* other = horizontal ? edtVerticalSteps : edtHorizontalSteps;
    QLabel* label = horizontal ? lblHorizontalSteps : lblVerticalSteps;
    const int value = int(changed->Value());
    const int count = int(Photos.size());
    if (value == 0 || count % value != 0) {
        label->setStyleSheet("color: red");
        SetFontColor(changed, 0x0000FF);
        return;
    }
    label->setStyleSheet(QString());
    ApplyTheme(label);
    SetFontColor(changed, ThemeManager() ? ThemeManager()->GetColor("FONT_COLOR") : clBlack);
    if (int(other->Value()) != count / value)
        other->SetValue(count / value);
}

TTessivarSendProcessThreadParams TfrmSendPackageWizzard::SendParameters() const {
    TTessivarSendProcessThreadParams params;
    params.ServiceURL = ServiceURL;
    params.IsPresentation = SinglePhoto() ? 0 : 1;
    params.Photos = Photos;
    params.PhotoPath = SinglePhoto() ? edtPhotoPath->text().trimmed().toStdString()
                                     : edtPresentationPath->text().trimmed().toStdString();
    params.AccountKey = AccountKey;
    params.PackageName = edtPackageName->text().trimmed().toStdString();
    params.Description = DescriptionForSending(memPackageDescrption->toPlainText().toStdString());
    params.VerticalSteps = std::int32_t(edtVerticalSteps->Value());
    params.HorizontalSteps = std::int32_t(edtHorizontalSteps->Value());
    return params;
}

void TfrmSendPackageWizzard::WizzardSendExecute() {
    if (currentPage_ == 5)
        SetPage(4);
    WizzardNextExecute();
    sendThread_.reset();
    sendThread_ = std::make_unique<TTessivarSendProcessThread>(SendParameters());
    QPointer<TfrmSendPackageWizzard> self(this);
    sendThread_->OnTerminate = [self](TTessivarSendProcessThread&) {
        QMetaObject::invokeMethod(
            self.data(),
            [self] {
                if (self)
                    self->SendEnded();
            },
            Qt::QueuedConnection);
    };
    sendThread_->Client().OnMessage = [self](const std::string& text) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, text] {
                if (self)
                    self->LogLine(text);
            },
            Qt::QueuedConnection);
    };
    tmrProgressUpdate.start();
    sendThread_->Start();
}

void TfrmSendPackageWizzard::LogLine(const std::string& text) {
    Console->AddLine(FORMAT("[%s] %s", QTime::currentTime().toString("hh:mm:ss.zzz").toStdString(), text));
    Log(this, text);
}

void TfrmSendPackageWizzard::SendEnded() {
    tmrProgressUpdate.stop();
    tmrProgressUpdateTimer();
    sendThread_.reset();
}

void TfrmSendPackageWizzard::WizzardAbortSendExecute() {
    if (sendThread_)
        sendThread_->Abort();
    btnWizzardCancel->SetCaption(QString::fromStdString(rsCancelling.Text()));
}

void TfrmSendPackageWizzard::tmrProgressUpdateTimer() {
    if (!sendThread_)
        return;
    TTessivarEventInfo event;
    if (!sendThread_->TakeEvent(event))
        return;
    TSendProcessUIInfo current;
    current.Text = lblSendingProcessInfo->text().toStdString();
    current.Max = pbSendingProcess->maximum();
    current.Position = pbSendingProcess->value();
    TSendProcessUIInfo info = TTessivarSendProcessHelper::GetSendProcessUIInfo(event, current);
    if (info.State == RowStateFailed) {
        std::string text;
        info.Text = SendFailureText(event.ErrorCode, event.Message, text) ? text : current.Text;
    }
    ApplyProgress(info);
}

void TfrmSendPackageWizzard::ApplyProgress(const TSendProcessUIInfo& info) {
    if (info.Text != "empty")
        lblSendingProcessInfo->setText(QString::fromStdString(info.Text));
    if (info.Max != -1)
        pbSendingProcess->setMaximum(info.Max);
    if (info.Position != -1)
        pbSendingProcess->setValue(std::min(info.Position, pbSendingProcess->maximum()));
    if (info.Color != 0xFFFFFFFFu && info.Color != 0)
        pbSendingProcess->setStyleSheet(
            QString("QProgressBar::chunk { background: %1; }").arg(RGBColor(info.Color).name()));
    if (info.State == RowStateFinished || info.State == RowStateSucceeded || info.State == RowStateFailed)
        tmrProgressUpdate.stop();
    switch (info.State) {
    case RowStateStarted:
        pbSendingProcess->setRange(0, 1);
        pbSendingProcess->setValue(0);
        pbSendingProcess->setStyleSheet("QProgressBar::chunk { background: #66A3E2; }");
        lblSendingProcessInfo->clear();
        btnWizzardBack->setEnabled(false);
        btnWizzardBack->hide();
        Bind(btnWizzardCancel, waAbortSend);
        Console->ConsoleOutput->clear();
        break;
    case RowStateSucceeded:
        pbSendingProcess->setValue(pbSendingProcess->maximum());
        pbSendingProcess->setStyleSheet("QProgressBar::chunk { background: #63E46C; }");
        lblSendingProcessInfo->setText(QString::fromStdString(rsSuccessYourPackageHas.Text()));
        Bind(btnWizzardCancel, waClose);
        btnWizzardCancel->show();
        btnWizzardNextOrSend->hide();
        btnWizzardBack->hide();
        break;
    case RowStateFailed:
        pbSendingProcess->setRange(0, 100);
        pbSendingProcess->setValue(100);
        pbSendingProcess->setStyleSheet("QProgressBar::chunk { background: #FF4848; }");
        btnWizzardBack->setEnabled(true);
        btnWizzardBack->show();
        Bind(btnWizzardNextOrSend, waResend);
        btnWizzardNextOrSend->show();
        Bind(btnWizzardCancel, waCancel);
        break;
    default:
        break;
    }
}
