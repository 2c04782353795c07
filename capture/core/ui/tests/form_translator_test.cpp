#include "core/testing/log_capture.h"
#include "core/testing/temp_home.h"
#include "core/translations.h"
#include "core/ui/form_translator.h"
#include "core/ui/kavenda_form.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QVariant>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class TSampleForm : public TKavendaForm {
    Q_OBJECT
public:
    TSampleForm() {
        setWindowTitle("Sample");
        Caption = Add<QLabel>("lblCaption", "Designed");
        Kept = Add<QLabel>("_lblKept", "Kept");
        Tagged = Add<QLabel>("lblTagged", "Tagged");
        Tagged->setProperty("Tag", QVariant(-1000));
        Button = Add<QPushButton>("btnGo", "Go");
        Button->setToolTip("Starts");
    }
    template <class T> T* Add(const char* name, const char* text) {
        auto* control = new T(QString::fromUtf8(text), this);
        control->setObjectName(name);
        return control;
    }
    QLabel* Caption;
    QLabel* Kept;
    QLabel* Tagged;
    QPushButton* Button;
};

void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string Entry(const std::string& id, const std::string& source, const std::string& translation) {
    return "#: " + id + "\nmsgid \"" + source + "\"\nmsgstr \"" + translation + "\"\n\n";
}

class FormTranslation : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path languages = home_.Path() / "program" / "languages";
        WriteText(languages / "Kavenda.pl.po",
                  Entry("tsampleform.caption", "Sample", "Próbka") +
                      Entry("tsampleform.lblcaption.caption", "Designed", "Zaprojektowany") +
                      Entry("tsampleform._lblkept.caption", "Kept", "Zachowany") +
                      Entry("tsampleform.lbltagged.caption", "Tagged", "Oznaczony") +
                      Entry("tsampleform.btngo.caption", "Go", "Idź") +
                      Entry("tsampleform.btngo.hint", "Starts", "Zaczyna"));
        WriteText(languages / "Kavenda.de.po", Entry("tsampleform.lblcaption.caption", "Designed", "") +
                                                   Entry("tsampleform.btngo.caption", "Go", "Los"));
        search_.ProgramFolder = (home_.Path() / "program").string();
        search_.ProgramName = "Kavenda";
        InitFormTranslation();
    }
    void TearDown() override { FinalizeFormTranslation(); }

    TTempHome home_;
    TLogCapture log_;
    TLanguageSearch search_;
};

} // namespace

TEST_F(FormTranslation, AWindowMadeAfterTheChangeComesInTheLanguageExceptItsProtectedControls) {
    SetTranslationLanguage("pl", search_);
    auto form = CreateForm<TSampleForm>();
    EXPECT_EQ(form->windowTitle().toStdString(), "Próbka");
    EXPECT_EQ(form->Caption->text().toStdString(), "Zaprojektowany");
    EXPECT_EQ(form->Button->text().toStdString(), "Idź");
    EXPECT_EQ(form->Button->toolTip().toStdString(), "Zaczyna");
    EXPECT_EQ(form->Kept->text().toStdString(), "Kept");
    EXPECT_EQ(form->Tagged->text().toStdString(), "Tagged");
}

TEST_F(FormTranslation, OpenWindowsFollowALanguageChangeAndAnEntryWithoutTranslationGoesBack) {
    auto form = CreateForm<TSampleForm>();
    EXPECT_EQ(form->Caption->text().toStdString(), "Designed");
    SetTranslationLanguage("pl", search_);
    EXPECT_EQ(form->Caption->text().toStdString(), "Zaprojektowany");
    SetTranslationLanguage("de", search_);
    EXPECT_EQ(form->Caption->text().toStdString(), "Designed");
    EXPECT_EQ(form->Button->text().toStdString(), "Los");
    EXPECT_EQ(form->Kept->text().toStdString(), "Kept");
    EXPECT_EQ(form->windowTitle().toStdString(), "Próbka"); // de has no entry for it
}

#include "form_translator_test.moc"
