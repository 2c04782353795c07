#include "core/testing/temp_home.h"
#include "look/info_window_form.h"
#include "look/md_label.h"
#include "look/theme_manager.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Runs Action once the window's modal loop has started, and answers the window's result.
int ExecWith(TInfoWindowForm& form, std::function<void()> action) {
    QTimer::singleShot(0, &form, std::move(action));
    return form.exec();
}

std::unique_ptr<TInfoWindowForm> KeptWindow(TSettingsList* settings, const std::string& name) {
    auto form = CreateForm<TInfoWindowForm>(nullptr, settings, name);
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    return form;
}

class InfoWindow : public ::testing::Test {
protected:
    void SetUp() override { InitThemeManager(); }
    void TearDown() override { FinalizeThemeManager(); }
    TTempHome home_;
};

} // namespace

TEST_F(InfoWindow, TheCheckBoxAnswerIsWrittenUnderTheSettingName) {
    struct TCase {
        bool Checked;
        const char* Written;
    };
    for (const TCase& c : {TCase{true, "0"}, TCase{false, "-1"}}) {
        TSettingsList settings{"Other=1"};
        auto form = KeptWindow(&settings, "PictureSizeWarning");
        const int result = ExecWith(*form, [&] {
            EXPECT_TRUE(form->chbDoNotDisplayAgain->isVisible());
            form->chbDoNotDisplayAgain->setChecked(c.Checked);
            form->btnOK->click();
        });
        EXPECT_EQ(result, TInfoWindowForm::ResultOK);
        EXPECT_EQ(GetSettingValue(settings, "PictureSizeWarning"), c.Written);
        EXPECT_EQ(GetSettingValue(settings, "Other"), "1");
    }
}

TEST_F(InfoWindow, WithoutSettingsOrNameTheBoxIsHiddenUntickedAndNothingIsWritten) {
    TSettingsList settings;
    for (TSettingsList* list : {static_cast<TSettingsList*>(nullptr), &settings}) {
        auto form = KeptWindow(list, list ? "" : "Name");
        form->chbDoNotDisplayAgain->setChecked(true);
        ExecWith(*form, [&] {
            EXPECT_FALSE(form->chbDoNotDisplayAgain->isVisible());
            EXPECT_FALSE(form->chbDoNotDisplayAgain->isChecked());
            form->btnOK->click();
        });
    }
    EXPECT_TRUE(settings.empty());
}

TEST_F(InfoWindow, EscapeFromTheWindowOrTheCheckBoxClosesLikeCancel) {
    TSettingsList settings;
    auto viaForm = KeptWindow(&settings, "A");
    EXPECT_EQ(ExecWith(*viaForm, [&] { QTest::keyClick(viaForm.get(), Qt::Key_Escape); }),
              TInfoWindowForm::ResultCancel);
    auto viaBox = KeptWindow(&settings, "B");
    EXPECT_EQ(ExecWith(*viaBox, [&] { QTest::keyClick(viaBox->chbDoNotDisplayAgain, Qt::Key_Escape); }),
              TInfoWindowForm::ResultCancel);
    auto viaButton = KeptWindow(&settings, "C");
    EXPECT_EQ(ExecWith(*viaButton, [&] { viaButton->btnCancel->click(); }), TInfoWindowForm::ResultCancel);
    EXPECT_EQ(GetSettingValue(settings, "A"), "-1");
    EXPECT_EQ(GetSettingValue(settings, "B"), "-1");
}

TEST_F(InfoWindow, AModelessWindowCallsItsHandlersAndFreesItselfOnClose) {
    TSettingsList settings;
    QPointer<TInfoWindowForm> form = CreateForm<TInfoWindowForm>(nullptr, &settings, "S").release();
    int shown = 0;
    int okClicks = 0;
    form->OnInfoShow = [&](TInfoWindowForm* sender) { shown += sender == form ? 1 : 100; };
    form->OnOKClick = [&] { ++okClicks; };
    form->show();
    EXPECT_EQ(shown, 1);
    form->btnOK->click();
    EXPECT_EQ(okClicks, 1);
    EXPECT_FALSE(form->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(GetSettingValue(settings, "S"), "-1");
}

TEST_F(InfoWindow, TheMarkupLabelShowsEachLineOfTheTextOnALineOfItsOwn) {
    auto form = CreateForm<TInfoWindowForm>(nullptr, nullptr, "", TInfoWindowForm::TWithMarkup{});
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->lblInfo->setText("First line\r\nSecond line");
    form->show();
    ASSERT_NE(form->lblInfoMD, nullptr);
    EXPECT_EQ(form->lblInfoMD->objectName(), "lblInfoMD");
    EXPECT_EQ(form->lblInfoMD->CaptionUTF8(), "First line<br>Second line");
    EXPECT_EQ(form->lblInfoMD->LinkFontNormal().Color, QColor(0xEB, 0x8D, 0x36));
}

TEST_F(InfoWindow, AnEmptyCaptionBecomesTheDefaultCaption) {
    class TNamedWindow : public TInfoWindowForm {
    public:
        TNamedWindow() : TInfoWindowForm(nullptr, nullptr, "") {}
        std::string GetDefaultCaption() const override { return "Preview"; }
    };
    auto form = CreateForm<TNamedWindow>();
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->show();
    EXPECT_EQ(form->windowTitle().toStdString(), "Preview");
    EXPECT_EQ(form->GetPropStorageProperties(), "Left;Top;chbDoNotDisplayAgain.Checked");
}
