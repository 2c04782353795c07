#include "editor/tessivar_tool_bar_form.h"

#include "core/format.h"
#include "look/components.h"
#include "look/form_theme.h"
#include "publish/publishing_settings.h"
#include "toolbars/tool_bar_controls.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QDesktopServices>
#include <QUrl>

#include <chrono>
#include <cmath>

const char* const TessivarWebSite = "https://www.tessivar.example";

namespace {

std::string Quota(std::int32_t used, std::int32_t limit) {
    return limit >= 2000000000 ? FORMAT("%d / %s", used, "no limit") : FORMAT("%d / %d", used, limit);
}

bool AlmostReached(std::int32_t used, std::int32_t limit) {
    return used <= limit && used >= std::int32_t(std::floor(limit * 0.9));
}

} // namespace

TTessivarAccountTexts TessivarAccountTexts(const TTessivarAccountInfo& account) {
    TTessivarAccountTexts texts;
    texts.Connected = account.DaysLeft > 0;
    texts.Status = texts.Connected ? "Connected" : "Disconnected";
    const std::time_t valid = std::chrono::system_clock::to_time_t(account.ValidUntil);
    texts.ValidTo = account.DaysLeft > 6958
                        ? std::string("unlimited")
                        : QDateTime::fromSecsSinceEpoch(valid).toString("yyyy-MM-dd").toStdString();
    texts.Presentations = Quota(account.PresentationsUsed, account.PresentationsLimit);
    texts.Photos = Quota(account.PhotosUsed, account.PhotosLimit);
    if (account.DaysLeft > 0 && account.DaysLeft < 30)
        texts.Warnings += "Your account will soon expire!\n\n";
    if (AlmostReached(account.PhotosUsed, account.PhotosLimit))
        texts.Warnings += "Photos limit is almost reached!\n\n";
    if (AlmostReached(account.PresentationsUsed, account.PresentationsLimit))
        texts.Warnings += "Presentations limit is almost reached!";
    return texts;
}

TTessivarToolBarForm::TTessivarToolBarForm(QWidget* owner, TVyxBGRAImageManipulation* imageManipulation)
    : TBaseToolBarForm(owner, imageManipulation) {
    CreateClient = [](const std::string& serviceURL) {
        return std::make_unique<TTessivarClient>(serviceURL, PublishingSettings().TessivarFTPKeyPassphrase);
    };
    pnlTessivarToolbar = MakePanel(pnlContainer, "pnlTessivarToolbar");
    lblTessivarTitle = MakeTitle(pnlTessivarToolbar, "lblTessivarTitle", "TESSIVAR");
    const auto row = [this](const char* captionName, const char* caption, const char* valueName,
                            QLabel** captionLabel) {
        TPanel* line = MakePanel(pnlTessivarToolbar, (std::string("pnl") + valueName).c_str(), false, 4, 0);
        QLabel* name = MakeLabel(line, captionName, caption);
        if (captionLabel)
            *captionLabel = name;
        return MakeLabel(line, valueName, "info");
    };
    lblTessivarCustomerID = row("lblID", "ID:", "lblTessivarCustomerID", nullptr);
    lblTessivarAccountStatus = row("lblStatus", "Status:", "lblTessivarAccountStatus", nullptr);
    lblTessivarAccountValidation =
        row("lblValidTo", "Valid to:", "lblTessivarAccountValidation", &lblValidTo);
    lblTessivarPresentationsLimit =
        row("lblPresentations", "Presentations:", "lblTessivarPresentationsLimit", &lblPresentations);
    lblTessivarPhotosLimit = row("lblPhotos", "Photos:", "lblTessivarPhotosLimit", &lblPhotos);
    lblTessivarServer = row("lblServer", "Server:", "lblTessivarServer", nullptr);
    lblTessivarServer->setText(QUrl(TessivarWebSite).host());
    lblTessivarServer->setAlignment(Qt::AlignRight);
    lblTessivarServer->setCursor(Qt::PointingHandCursor);
    OnWidgetClick(lblTessivarServer, [this] { lblTessivarServerClick(); });
    lblTessivarWarnings = MakeLabel(pnlTessivarToolbar, "lblTessivarWarnings", QString());
    lblTessivarWarnings->hide();
    static_cast<QBoxLayout*>(pnlTessivarToolbar->layout())->addStretch();
    bcbSendToTessivar1 = MakeButton(pnlTessivarToolbar, "bcbSendToTessivar1", "Refresh TESSIVAR status");
    bcbSendToTessivar = MakeButton(pnlTessivarToolbar, "bcbSendToTessivar", "Send to TESSIVAR",
                                   "Click to send photo(s) to Tessivar");
    pnlContainer->layout()->addWidget(pnlTessivarToolbar);
}

TTessivarToolBarForm::~TTessivarToolBarForm() = default;

void TTessivarToolBarForm::RefreshAccountStatus(const std::string& serviceURL,
                                                const std::string& accountKey) {
    if (!client_)
        client_ = CreateClient(serviceURL);
    TTessivarAccountInfo account;
    client_->Authenticate(account, accountKey);
    account_ = account;
    const TTessivarAccountTexts texts = TessivarAccountTexts(account);
    lblTessivarCustomerID->setText(QString::fromStdString(MaskedAccountKey(accountKey)));
    lblTessivarAccountStatus->setText(QString::fromStdString(texts.Status));
    SetComponentTag(lblTessivarAccountStatus, texts.Connected ? 1 : 0);
    lblTessivarAccountValidation->setText(QString::fromStdString(texts.ValidTo));
    lblTessivarPresentationsLimit->setText(QString::fromStdString(texts.Presentations));
    lblTessivarPhotosLimit->setText(QString::fromStdString(texts.Photos));
    for (QLabel* label : {lblValidTo, lblTessivarAccountValidation, lblPresentations,
                          lblTessivarPresentationsLimit, lblPhotos, lblTessivarPhotosLimit})
        label->parentWidget()->setVisible(texts.Connected);
    lblTessivarWarnings->setText(QString::fromStdString(texts.Warnings));
    lblTessivarWarnings->setVisible(texts.Connected && !texts.Warnings.empty());
    ApplyThemeToControls(pnlTessivarToolbar);
}

void TTessivarToolBarForm::lblTessivarServerClick() {
    QDesktopServices::openUrl(QUrl(TessivarWebSite));
}
