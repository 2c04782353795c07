// TTessivarToolBarForm: the presentation-service account panel: connected or not, the key, the end
// date, the presentations and photos used of their limits, the warnings and the service's site.
#pragma once

#include "publish/tessivar_client.h"
#include "toolbars/base_tool_bar_form.h"

#include <QLabel>

#include <memory>
#include <string>

class TBCButton;

// What the panel shows for an account.
struct TTessivarAccountTexts {
    bool Connected = false;
    std::string Status;
    std::string ValidTo;
    std::string Presentations;
    std::string Photos;
    std::string Warnings;
};
TTessivarAccountTexts TessivarAccountTexts(const TTessivarAccountInfo& account);

// The service's public web site, a fixed value of the build.
extern const char* const TessivarWebSite;

class TTessivarToolBarForm : public TBaseToolBarForm {
    Q_OBJECT

public:
    TTessivarToolBarForm(QWidget* owner, TVyxBGRAImageManipulation* imageManipulation);
    ~TTessivarToolBarForm() override;

    TPanel* pnlTessivarToolbar = nullptr;
    QLabel* lblTessivarTitle = nullptr;
    QLabel* lblTessivarCustomerID = nullptr;
    QLabel* lblTessivarAccountStatus = nullptr;
    QLabel* lblValidTo = nullptr;
    QLabel* lblTessivarAccountValidation = nullptr;
    QLabel* lblPresentations = nullptr;
    QLabel* lblTessivarPresentationsLimit = nullptr;
    QLabel* lblPhotos = nullptr;
    QLabel* lblTessivarPhotosLimit = nullptr;
    QLabel* lblTessivarServer = nullptr;
    QLabel* lblTessivarWarnings = nullptr;
    TBCButton* bcbSendToTessivar1 = nullptr;
    TBCButton* bcbSendToTessivar = nullptr;

    // Asks the service (the first call makes the client, for its address) and shows the result; errors
    // of the request reach the caller and the labels keep their texts.
    void RefreshAccountStatus(const std::string& serviceURL, const std::string& accountKey);
    void lblTessivarServerClick();
    // Made on first use with these (tests replace the request).
    std::function<std::unique_ptr<TTessivarClient>(const std::string& serviceURL)> CreateClient;
    TTessivarClient* Client() const { return client_.get(); }
    // The account the last refresh read.
    const TTessivarAccountInfo& Account() const { return account_; }

    void ResetTool() override {}

private:
    std::unique_ptr<TTessivarClient> client_;
    TTessivarAccountInfo account_;
};
