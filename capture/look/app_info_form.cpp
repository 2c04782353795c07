#include "look/app_info_form.h"

#include "core/app_paths.h"
#include "core/embedded_resources.h"
#include "core/format.h"
#include "core/message_box.h"
#include "core/resource_strings.h"
#include "core/rtf_text.h"
#include "core/text_helpers.h"
#include "look/form_theme.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

constexpr TResourceString rsApplicationInfoCaption{"appinfoformunit.rsapplicationinfocaption",
                                                   "Application Information"};
constexpr TResourceString rsLicenseTitle{"appinfoformunit.rslicensetitle", "License"};
constexpr TResourceString rsLicenseHeader{"appinfoformunit.rslicenseheader", "License Agreement"};
constexpr TResourceString rsLicenseInfo{"appinfoformunit.rslicenseinfo",
                                        "Please read the following license agreement carefully"};
constexpr TResourceString rsCreditsTitle{"appinfoformunit.rscreditstitle", "Credits"};
constexpr TResourceString rsCreditsHeader{"appinfoformunit.rscreditsheader", "Credits Information"};
constexpr TResourceString rsCreditsInfo{"appinfoformunit.rscreaditsinfo",
                                        "This application is using following 3rd party libraries and tools"};
constexpr TResourceString rsCLTitle{"appinfoformunit.rscltitle", "Change Log"};
constexpr TResourceString rsCLHeader{"appinfoformunit.rsclheader", "Change Log Information"};
constexpr TResourceString rsCLInfo{"appinfoformunit.rsclinfo",
                                   "Following changes have been introduced in the recent versions"};
constexpr TResourceString rsCannotLoadResource{"appinfoformunit.rscannotloadresource",
                                               "Application Information cannot load requested resource: %s"};
constexpr TResourceString rsCloseWithoutAgreeing{
    "appinfoformunit.rsclosewithoutagreeing",
    "Do you want to close the window without accepting the license agreement?"};

std::string NormalLanguage(const std::string& lang) {
    return LowerCase(lang) == "pl" ? "pl" : "en";
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, bool tab) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setCheckable(tab);
    return button;
}

} // namespace

TAppInfoForm::TAppInfoForm(QWidget* owner) : TKavendaForm(owner) {
    setObjectName("AppInfoForm");
    resize(720, 560);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout();
    imgSorbelaSmall = new QLabel(this);
    imgSorbelaSmall->setObjectName("imgSorbelaSmall");
    if (const TResourceEntry* picture = Resources().Find("imgSorbelaSmall", "PNG")) {
        QPixmap pixmap;
        pixmap.loadFromData(picture->Data.data(), static_cast<uint>(picture->Data.size()));
        imgSorbelaSmall->setPixmap(pixmap);
    }
    top->addWidget(imgSorbelaSmall);
    auto* titles = new QVBoxLayout();
    _lblInfoFormHeader = new QLabel(this);
    _lblInfoFormHeader->setObjectName("_lblInfoFormHeader");
    QFont bold = _lblInfoFormHeader->font();
    bold.setBold(true);
    _lblInfoFormHeader->setFont(bold);
    _lblInfoFormInfo = new QLabel(this);
    _lblInfoFormInfo->setObjectName("_lblInfoFormInfo");
    titles->addWidget(_lblInfoFormHeader);
    titles->addWidget(_lblInfoFormInfo);
    top->addLayout(titles, 1);
    layout->addLayout(top);

    auto* tabs = new QHBoxLayout();
    bcbLicenseTab = MakeButton(this, "bcbLicenseTab", "License", true);
    bcbCreditsTab = MakeButton(this, "bcbCreditsTab", "Credits", true);
    bcbCLTab = MakeButton(this, "bcbCLTab", "Change Log", true);
    bcbEnglishTab = MakeButton(this, "bcbEnglishTab", "English", true);
    bcbPolishTab = MakeButton(this, "bcbPolishTab", "Polski", true);
    // One page and one language tab are pressed at a time; pressing it again keeps it pressed.
    for (const auto& group : {std::vector<QPushButton*>{bcbLicenseTab, bcbCreditsTab, bcbCLTab},
                              std::vector<QPushButton*>{bcbEnglishTab, bcbPolishTab}}) {
        auto* exclusive = new QButtonGroup(this);
        for (QPushButton* button : group) {
            exclusive->addButton(button);
        }
    }
    tabs->addWidget(bcbLicenseTab);
    tabs->addWidget(bcbCreditsTab);
    tabs->addWidget(bcbCLTab);
    tabs->addStretch(1);
    tabs->addWidget(bcbEnglishTab);
    tabs->addWidget(bcbPolishTab);
    layout->addLayout(tabs);

    pnlCenter = new QFrame(this);
    pnlCenter->setObjectName("pnlCenter");
    auto* centre = new QVBoxLayout(pnlCenter);
    centre->setContentsMargins(0, 0, 0, 0);
    FRichView = new QTextBrowser(pnlCenter);
    FRichView->setObjectName("FRichView");
    FRichView->setReadOnly(true);
    FRichView->setOpenLinks(false);
    FRichView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FRichView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FRichView->hide();
    centre->addWidget(FRichView);
    layout->addWidget(pnlCenter, 1);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    btnOK = MakeButton(this, "btnOK", "I agree", false);
    btnCancel = MakeButton(this, "btnCancel", "Cancel", false);
    btnClose = MakeButton(this, "btnClose", "Close", false);
    btnClose->setEnabled(false);
    btnClose->hide();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);

    connect(bcbLicenseTab, &QPushButton::clicked, this, [this] { bcbLicenseTabClick(); });
    connect(bcbCreditsTab, &QPushButton::clicked, this, [this] { bcbCreditsTabClick(); });
    connect(bcbCLTab, &QPushButton::clicked, this, [this] { bcbCLTabClick(); });
    connect(bcbEnglishTab, &QPushButton::clicked, this, [this] { bcbEnglishTabClick(); });
    connect(bcbPolishTab, &QPushButton::clicked, this, [this] { bcbPolishTabClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    FContent.Lang = "en";
    FAgreementMode = true; // the designed buttons are those of the agreement
}

TAppInfoForm::TAppInfoForm(QWidget* owner, const TAppInfoContentType& content) : TAppInfoForm(owner) {
    FContent.Page = content.Page;
    FContent.Lang = NormalLanguage(content.Lang);
    FCloseResult = ResultCancelled;
}

TAppInfoForm::~TAppInfoForm() = default;

void TAppInfoForm::FormCreate() {
    // The mode is the constructor's or the caller's; the first showing keeps it.
}

void TAppInfoForm::SetAgreementMode(bool value) {
    if (value == FAgreementMode) {
        return;
    }
    FAgreementMode = value;
    for (QPushButton* button : {btnOK, btnCancel}) {
        button->setEnabled(value);
        button->setVisible(value);
    }
    btnClose->setEnabled(!value);
    btnClose->setVisible(!value);
    for (QPushButton* button : {btnOK, btnCancel, btnClose}) {
        ApplyTheme(button);
    }
}

void TAppInfoForm::SetContent(const TAppInfoContentType& content) {
    const std::string lang = NormalLanguage(content.Lang);
    if (content.Page == FContent.Page && lang == FContent.Lang) {
        return;
    }
    FContent.Page = content.Page;
    FContent.Lang = lang;
    RefreshContent();
}

void TAppInfoForm::RefreshContent() {
    const TResourceString* texts[3][3] = {{&rsLicenseTitle, &rsLicenseHeader, &rsLicenseInfo},
                                          {&rsCreditsTitle, &rsCreditsHeader, &rsCreditsInfo},
                                          {&rsCLTitle, &rsCLHeader, &rsCLInfo}};
    const int page = std::clamp(FContent.Page, 0, 2);
    const std::string tabText = texts[page][0]->Text();
    _lblInfoFormHeader->setText(QString::fromStdString(texts[page][1]->Text()));
    _lblInfoFormInfo->setText(QString::fromStdString(texts[page][2]->Text()));
    setWindowTitle(QString::fromStdString(rsApplicationInfoCaption.Text() + " - " + tabText));

    bcbLicenseTab->setChecked(FContent.Page == 0);
    bcbCreditsTab->setChecked(FContent.Page == 1);
    bcbCLTab->setChecked(FContent.Page == 2);
    const std::string lang = LowerCase(FContent.Lang);
    bcbEnglishTab->setChecked(lang == "en");
    bcbPolishTab->setChecked(lang == "pl");

    IDialogService& dialogs = DialogService();
    dialogs.SetWaitCursor(true);
    try {
        FRichView->clear();
        FRichView->setHtml(QString::fromStdString(RtfToHtml(LoadContentStream())));
        FRichView->show();
    } catch (...) {
        dialogs.SetWaitCursor(false);
        throw;
    }
    dialogs.SetWaitCursor(false);
}

std::string TAppInfoForm::GetContentFileName() const {
    static const char* const bases[] = {"license", "credits", "changelog"};
    const std::string base = bases[std::clamp(FContent.Page, 0, 2)];
    return base + "_" + NormalLanguage(FContent.Lang) + ".rtf";
}

const std::string& TAppInfoForm::LoadContentStream() {
    const std::string fileName = GetContentFileName();
    std::ifstream in(GetAppDir() + fileName, std::ios::binary);
    std::ostringstream content;
    const bool opened = static_cast<bool>(in);
    if (opened) {
        content << in.rdbuf();
    }
    FContentStream = opened && !in.bad() ? content.str() : FORMAT(rsCannotLoadResource.Text(), fileName);
    return FContentStream;
}

void TAppInfoForm::FormShow() {
    CallFormShowHook(this);
    ApplyThemeToControls(this);
    RefreshContent();
}

void TAppInfoForm::showEvent(QShowEvent* event) {
    TKavendaForm::showEvent(event);
    FormShow();
}

void TAppInfoForm::bcbLicenseTabClick() {
    SetContent({0, FContent.Lang});
}
void TAppInfoForm::bcbCreditsTabClick() {
    SetContent({1, FContent.Lang});
}
void TAppInfoForm::bcbCLTabClick() {
    SetContent({2, FContent.Lang});
}
void TAppInfoForm::bcbEnglishTabClick() {
    SetContent({FContent.Page, "en"});
}
void TAppInfoForm::bcbPolishTabClick() {
    SetContent({FContent.Page, "pl"});
}

void TAppInfoForm::btnOKClick() {
    CloseWith(ResultAgreed);
}
void TAppInfoForm::btnCancelClick() {
    CloseWith(ResultCancelled);
}
void TAppInfoForm::btnCloseClick() {
    CloseWith(ResultClosed);
}

void TAppInfoForm::CloseWith(int result) {
    FCloseResult = result;
    closingByButton_ = true;
    close();
    closingByButton_ = false;
}

// Closing the window in agreement mode other than by its buttons asks first; Yes cancels.
void TAppInfoForm::FormCloseQuery(bool& canClose) {
    if (!FAgreementMode || closingByButton_) {
        canClose = true;
        return;
    }
    canClose = AppMessageBox(rsCloseWithoutAgreeing.Text(), std::string(), MB_YESNO | MB_ICONQUESTION,
                             true) == IDYES;
    if (canClose) {
        FCloseResult = ResultCancelled;
    }
}

void TAppInfoForm::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    FormCloseQuery(canClose);
    if (!canClose) {
        event->ignore();
        return;
    }
    event->accept();
    done(FCloseResult);
}

// Escape closes the window as its close button does.
void TAppInfoForm::reject() {
    close();
}
