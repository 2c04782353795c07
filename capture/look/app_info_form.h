// TAppInfoForm: the about box with the licence agreement, the credits and the change log in English or
// Polish.
#pragma once

#include "core/ui/kavenda_form.h"

#include <string>

class QFrame;
class QLabel;
class QPushButton;
class QTextBrowser;

// What the about box shows.
struct TAppInfoContentType {
    int Page = 0;     // 0 licence agreement, 1 credits, 2 change log
    std::string Lang; // "pl" (any case) for Polish; anything else is English, stored as "en"
};

// Shown modally; its result is 1 (agreed), 2 (cancelled) or 11 (closed). In agreement mode (the mode
// it starts in) it offers "I agree" and "Cancel", and closing it otherwise asks first; in plain mode it
// offers "Close" only. The pages are the rich-text files "<page>_<en|pl>.rtf" of the program folder.
class TAppInfoForm : public TKavendaForm {
    Q_OBJECT

public:
    static constexpr int ResultAgreed = 1;
    static constexpr int ResultCancelled = 2;
    static constexpr int ResultClosed = 11;

    explicit TAppInfoForm(QWidget* owner = nullptr);
    TAppInfoForm(QWidget* owner, const TAppInfoContentType& content);
    ~TAppInfoForm() override;

    void SetAgreementMode(bool value);
    bool AgreementMode() const { return FAgreementMode; }
    // Shows another page or language; the page shown already is not loaded again.
    void SetContent(const TAppInfoContentType& content);
    const TAppInfoContentType& Content() const { return FContent; }
    int CloseResult() const { return FCloseResult; }

    void RefreshContent();
    // "license_en.rtf", "credits_pl.rtf", ...
    std::string GetContentFileName() const;
    // The page file's bytes, or the sentence that it cannot be loaded.
    const std::string& LoadContentStream();

    void bcbLicenseTabClick();
    void bcbCreditsTabClick();
    void bcbCLTabClick();
    void bcbEnglishTabClick();
    void bcbPolishTabClick();
    void btnOKClick();
    void btnCancelClick();
    void btnCloseClick();

    // The designed controls; the window owns them.
    QPushButton* bcbLicenseTab = nullptr;
    QPushButton* bcbCreditsTab = nullptr;
    QPushButton* bcbCLTab = nullptr;
    QPushButton* bcbEnglishTab = nullptr;
    QPushButton* bcbPolishTab = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnClose = nullptr;
    QLabel* _lblInfoFormHeader = nullptr;
    QLabel* _lblInfoFormInfo = nullptr;
    QFrame* pnlCenter = nullptr;
    QLabel* imgSorbelaSmall = nullptr;
    QTextBrowser* FRichView = nullptr;

protected:
    void FormCreate() override;
    void FormShow();
    void FormCloseQuery(bool& canClose);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void CloseWith(int result);

    TAppInfoContentType FContent;
    int FCloseResult = ResultCancelled;
    bool FAgreementMode = false;
    bool closingByButton_ = false;
    std::string FContentStream;
};
