#include "core/file_utils.h"
#include "dialog_fixture.h"
#include "look/bgra_controls.h"
#include "look/custom_drawn_check_boxes.h"
#include "look/custom_drawn_edits.h"
#include "look/standard_controls.h"
#include "look/start_program_form.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

struct TStartProgramFixture : TDialogFixture {
    std::string pictures;
    void SetUp() override {
        TDialogFixture::SetUp();
        pictures = Home() + "/Pictures";
        fs::create_directories(pictures);
    }
    void MakeFolder(const std::string& name, bool withFile) {
        fs::create_directories(pictures + "/" + name);
        if (withFile) {
            std::ofstream(pictures + "/" + name + "/a.jpg") << "x";
        }
    }
};

TEST_F(TStartProgramFixture, SeriesFolderIsTheFirstFreeNumber) {
    EXPECT_EQ(StartProgramFullPath(pictures, "Serie", 3, 24, true), pictures);
    EXPECT_EQ(StartProgramFullPath(pictures, "Serie", 3, 24, false), pictures + "/Serie_001_3V24H");
    MakeFolder("Serie_001_3V24H", false); // empty: still free
    EXPECT_EQ(StartProgramFullPath(pictures, "Serie", 3, 24, false), pictures + "/Serie_001_3V24H");
    MakeFolder("Serie_001_1V8H", true);
    EXPECT_EQ(StartProgramFullPath(pictures, "Serie", 1, 1, false), pictures + "/Serie_002_1V1H");
}

TEST_F(TStartProgramFixture, ShowsTheProposalAndFollowsThePrefixAndTheBox) {
    TStartProgramForm form(nullptr, pictures, "Serie", "Photo", 1, 36);
    form.show();
    EXPECT_EQ(form._edtApplicationPicturePath->text().toStdString(), pictures + "/Serie_001_1V36H");
    EXPECT_EQ(form.edtPicturePrefix->Text(), "Photo");
    EXPECT_EQ(form.edtDirPrefix->SelectedText(), "Serie");
    EXPECT_FALSE(form.imgFilenamePatternHelp->toolTip().isEmpty());
    EXPECT_EQ(form.btnOk->StateNormal.Background.Color, 0x202020u);

    QTest::keyClicks(form.edtDirPrefix, "Ring");
    EXPECT_EQ(form.DirectoryPrefix, "Ring");
    EXPECT_EQ(form._edtApplicationPicturePath->text().toStdString(), pictures + "/Ring_001_1V36H");

    QTest::mouseClick(form.chbNoNewDir, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(UIModel()->NoNewDirectory);
    EXPECT_EQ(form._edtApplicationPicturePath->text().toStdString(), pictures);
}

TEST_F(TStartProgramFixture, PrefixFieldsTakeOnlyFileNameCharacters) {
    TStartProgramForm form(nullptr, pictures, "", "", 1, 1);
    form.show();
    form.edtPicturePrefix->SetTextValue("");
    QTest::keyClicks(form.edtPicturePrefix, "a b/c(1)_-,.x");
    QKeyEvent accented(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QString::fromUtf8("\xC3\xA9"));
    QApplication::sendEvent(form.edtPicturePrefix, &accented);
    EXPECT_EQ(form.edtPicturePrefix->Text(), "abc(1)_-,.x");
    form.edtDirPrefix->SetTextValue("");
    QTest::keyClicks(form.edtDirPrefix, "S e/r");
    EXPECT_EQ(form.edtDirPrefix->Text(), "Ser");
    QApplication::clipboard()->setText("/../x y");
    QTest::keyClick(form.edtDirPrefix, Qt::Key_V, Qt::ControlModifier); // pasted text is filtered too
    EXPECT_EQ(form.edtDirPrefix->Text(), "Ser..xy");
}

TEST_F(TStartProgramFixture, StartValidatesAndChecksTheFolder) {
    TStartProgramForm form(nullptr, pictures, "Serie", "", 2, 12);
    form.show();
    form.btnOk->OnClick(form.btnOk);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "File name cannot be empty.");
    EXPECT_TRUE(form.isVisible());

    form.edtPicturePrefix->SetTextValue("Photo");
    // The proposed folder filled up meanwhile.
    MakeFolder("Serie_001_2V12H", true);
    form.btnOk->OnClick(form.btnOk);
    ASSERT_EQ(dialogs->Boxes.size(), 1u);
    EXPECT_EQ(dialogs->Boxes[0], "Kavenda|Directory is not empty. Please select different one|16");
    EXPECT_TRUE(form.isVisible());

    // With no new folder the base folder is used as it is.
    form.chbNoNewDir->SetChecked(true);
    form.btnOk->OnClick(form.btnOk);
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(dialogs->Boxes.size(), 1u);
}

TEST_F(TStartProgramFixture, EnterAnywhereStartsAndCancelCancels) {
    TStartProgramForm form(nullptr, pictures, "Serie", "Photo", 1, 1);
    form.show();
    QTest::keyClick(form.chbNoNewDir, Qt::Key_Return);
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_FALSE(form.isVisible());

    TStartProgramForm cancelled(nullptr, pictures, "Serie", "Photo", 1, 1);
    cancelled.show();
    QTest::keyClick(cancelled.edtDirPrefix, Qt::Key_Escape);
    EXPECT_EQ(cancelled.result(), mrCancel);
}

TEST_F(TStartProgramFixture, FolderButtonStartsAboveTheProposalAndChecksTheChoice) {
    TStartProgramForm form(nullptr, pictures, "Serie", "Photo", 1, 1);
    form.show();
    chosenFolder = Home() + "/Other";
    form.bcbChangeFolderClick();
    EXPECT_EQ(chooserCalls.back(), "Select Directory|" + pictures + "/");
    EXPECT_EQ(form.PicturesFolder, Home() + "/Other");
    EXPECT_EQ(form._edtApplicationPicturePath->text().toStdString(), Home() + "/Other/Serie_001_1V1H");

    chosenFolder = Home() + "/bad*name";
    form.bcbChangeFolder->OnClick(form.bcbChangeFolder);
    EXPECT_EQ(form.PicturesFolder, Home() + "/Other");
    EXPECT_EQ(errors.size(), 1u);

    form.imgFilenamePatternHelpClick();
    ASSERT_EQ(dialogs->InfoWindows.size(), 1u);
    EXPECT_FALSE(dialogs->InfoWindows[0].Modal);
    EXPECT_EQ(dialogs->InfoWindows[0].Caption, "Kavenda");
    EXPECT_EQ(dialogs->InfoWindows[0].Text.rfind("Following special tokens are available:\r\n\r\n[yyyy]", 0),
              0u);
}

} // namespace
