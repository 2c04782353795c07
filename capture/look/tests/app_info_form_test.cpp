#include "core/config_folder.h"
#include "core/testing/recording_dialogs.h"
#include "core/testing/temp_home.h"
#include "look/app_info_form.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class AboutBox : public ::testing::Test {
protected:
    void SetUp() override {
        SetProgramFolder(home_.Path().string());
        for (const char* page : {"license", "credits", "changelog"}) {
            for (const char* lang : {"en", "pl"}) {
                WritePage(std::string(page) + "_" + lang + ".rtf", std::string(page) + " " + lang);
            }
        }
    }
    void TearDown() override { SetProgramFolder(""); }

    void WritePage(const std::string& name, const std::string& text) {
        std::ofstream(home_.Path() / name, std::ios::binary) << "{\\rtf1\\ansi {\\b " << text << "}\\par}";
    }
    static std::string Shown(const TAppInfoForm& form) {
        return form.FRichView->toPlainText().trimmed().toStdString();
    }

    // Shows the box modally, runs Action in its loop and answers its result.
    static int ExecWith(TAppInfoForm& form, std::function<void()> action) {
        QTimer::singleShot(0, &form, std::move(action));
        return form.exec();
    }

    TTempHome home_;
    TDialogsRecorder dialogs_;
};

} // namespace

TEST_F(AboutBox, TheLanguageChoosesTheFilesAndTheTabs) {
    struct TCase {
        const char* Lang;
        int Page;
        const char* Shown;
        bool Polish;
    };
    for (const TCase& c : {TCase{"PL", 0, "license pl", true}, TCase{"de", 1, "credits en", false},
                           TCase{"", 2, "changelog en", false}}) {
        auto form = CreateForm<TAppInfoForm>(nullptr, TAppInfoContentType{c.Page, c.Lang});
        form->show();
        EXPECT_EQ(Shown(*form), c.Shown) << c.Lang;
        EXPECT_EQ(form->bcbPolishTab->isChecked(), c.Polish) << c.Lang;
        EXPECT_EQ(form->bcbEnglishTab->isChecked(), !c.Polish) << c.Lang;
        EXPECT_EQ(form->bcbLicenseTab->isChecked(), c.Page == 0);
        EXPECT_EQ(form->bcbCLTab->isChecked(), c.Page == 2);
    }
}

TEST_F(AboutBox, TabsSwitchPageAndLanguageAndThePageShownIsNotLoadedAgain) {
    auto form = CreateForm<TAppInfoForm>(nullptr, TAppInfoContentType{0, "en"});
    form->show();
    EXPECT_EQ(form->windowTitle().toStdString(), "Application Information - License");
    form->bcbCreditsTab->click();
    EXPECT_EQ(Shown(*form), "credits en");
    EXPECT_EQ(form->windowTitle().toStdString(), "Application Information - Credits");
    EXPECT_EQ(form->_lblInfoFormHeader->text().toStdString(), "Credits Information");
    form->bcbPolishTab->click();
    EXPECT_EQ(Shown(*form), "credits pl");

    WritePage("credits_pl.rtf", "changed");
    form->bcbCreditsTab->click();
    EXPECT_EQ(Shown(*form), "credits pl");
    EXPECT_TRUE(form->bcbCreditsTab->isChecked());
    form->bcbCLTab->click();
    form->bcbCreditsTab->click();
    EXPECT_EQ(Shown(*form), "changed");
}

TEST_F(AboutBox, AMissingPageShowsWhichFileCouldNotBeLoaded) {
    fs::remove(home_.Path() / "changelog_pl.rtf");
    auto form = CreateForm<TAppInfoForm>(nullptr, TAppInfoContentType{2, "pl"});
    form->show();
    EXPECT_EQ(Shown(*form), "Application Information cannot load requested resource: changelog_pl.rtf");
}

TEST_F(AboutBox, InAgreementModeClosingTheWindowAsksAndYesCancels) {
    auto form = CreateForm<TAppInfoForm>(nullptr, TAppInfoContentType{0, "en"});
    dialogs_->Answer = IDNO;
    const int result = ExecWith(*form, [&] {
        EXPECT_TRUE(form->btnOK->isVisible());
        EXPECT_FALSE(form->btnClose->isVisible());
        form->close();
        EXPECT_TRUE(form->isVisible()) << "No keeps it open";
        dialogs_->Answer = IDYES;
        form->close();
    });
    EXPECT_EQ(result, TAppInfoForm::ResultCancelled);
    EXPECT_EQ(dialogs_->Boxes.size(), 2u);

    auto agreed = CreateForm<TAppInfoForm>(nullptr, TAppInfoContentType{0, "en"});
    EXPECT_EQ(ExecWith(*agreed, [&] { agreed->btnOK->click(); }), TAppInfoForm::ResultAgreed);
    auto cancelled = CreateForm<TAppInfoForm>(nullptr, TAppInfoContentType{0, "en"});
    EXPECT_EQ(ExecWith(*cancelled, [&] { cancelled->btnCancel->click(); }), TAppInfoForm::ResultCancelled);
    EXPECT_EQ(dialogs_->Boxes.size(), 2u) << "the buttons close without asking";
}

TEST_F(AboutBox, InPlainModeOnlyCloseIsOfferedAndClosingNeverAsks) {
    auto form = CreateForm<TAppInfoForm>(nullptr, TAppInfoContentType{1, "en"});
    form->SetAgreementMode(false);
    EXPECT_EQ(ExecWith(*form,
                       [&] {
                           EXPECT_FALSE(form->btnOK->isVisible());
                           EXPECT_FALSE(form->btnCancel->isVisible());
                           EXPECT_TRUE(form->btnClose->isVisible());
                           EXPECT_TRUE(form->btnClose->isEnabled());
                           form->btnClose->click();
                       }),
              TAppInfoForm::ResultClosed);

    auto closed = CreateForm<TAppInfoForm>(nullptr, TAppInfoContentType{1, "en"});
    closed->SetAgreementMode(false);
    EXPECT_EQ(ExecWith(*closed, [&] { closed->close(); }), TAppInfoForm::ResultCancelled);
    EXPECT_TRUE(dialogs_->Boxes.empty());
}
