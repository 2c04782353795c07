#include "core/common_exceptions.h"
#include "core/config_folder.h"
#include "dialog_fixture.h"
#include "look/bgra_controls.h"
#include "look/custom_drawn_controls.h"
#include "look/select_application_pictures_path.h"

#include <QLineEdit>

namespace {

TEST_F(TDialogFixture, DirectoryDialogAnswersTheChosenFolder) {
    TVyxSelectDirectoryDialog dialog(nullptr);
    dialog.SetTitle("Select Directory");
    dialog.SetInitialDir("/tmp");
    chosenFolder = "/data/pictures";
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Directory, "/data/pictures");
    chosenFolder.reset();
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Directory, "");
    EXPECT_EQ(chooserCalls, (std::vector<std::string>{"Select Directory|/tmp", "Select Directory|/tmp"}));
}

TEST_F(TDialogFixture, PicturesPathProposesTheHomeFolderAndChecksTheChoice) {
    TSelectApplicationPicturesPathForm form;
    form.show();
    const QString proposed = QString::fromStdString(HomeFolder() + "/Kavenda");
    EXPECT_EQ(form.edtApplicationPicturePath->text(), proposed);
    EXPECT_TRUE(form.btnOk->isEnabled());
    EXPECT_EQ(form.btnOk->StateNormal.Background.Color, 0x202020u); // themed

    chosenFolder.reset();
    form.bcbChangeFolderClick();
    EXPECT_EQ(form.edtApplicationPicturePath->text(), proposed); // cancelled: unchanged
    EXPECT_EQ(chooserCalls.back(), "Select Directory|" + proposed.toStdString());

    chosenFolder = "/bad|folder";
    form.bcbChangeFolder->OnClick(form.bcbChangeFolder);
    EXPECT_EQ(form.edtApplicationPicturePath->text(), proposed);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], TInvalidCharactersInPathException().what());

    chosenFolder = "/data/pictures";
    form.bcbChangeFolderClick();
    EXPECT_EQ(form.edtApplicationPicturePath->text(), "/data/pictures");

    form.edtApplicationPicturePath->clear();
    EXPECT_FALSE(form.btnOk->isEnabled());
    EXPECT_TRUE(form.btnOk->StateNormal.FontEx.Italic); // the look of a disabled button
    form.edtApplicationPicturePath->setText("/data/pictures");
    EXPECT_TRUE(form.btnOk->isEnabled());
}

TEST_F(TDialogFixture, PicturesPathOkChecksTheFieldAndCancelAnswersCancel) {
    TSelectApplicationPicturesPathForm form;
    form.show();
    form.edtApplicationPicturePath->setText("/bad\"folder");
    form.btnOk->OnClick(form.btnOk);
    EXPECT_TRUE(form.isVisible()); // the dialog stays open
    EXPECT_EQ(errors.size(), 1u);
    form.edtApplicationPicturePath->setText("/good/folder");
    form.btnOk->OnClick(form.btnOk);
    EXPECT_EQ(form.result(), mrOk);

    TSelectApplicationPicturesPathForm cancelled;
    cancelled.show();
    cancelled.reject();
    EXPECT_EQ(cancelled.result(), mrCancel);
}

} // namespace
