#include "core/application_exception.h"
#include "core/common_exceptions.h"
#include "core/config_folder.h"
#include "core/embedded_resources.h"
#include "look/bgra_controls.h"
#include "look/custom_drawn_controls.h"
#include "look/select_application_pictures_path.h"
#include "look/theme_manager.h"
#include "look/vyx_select_directory_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include <optional>
#include <string>
#include <vector>

namespace {

// The theme, a scripted folder chooser and a record of what reaches the application's handler.
struct TFolderDialogsFixture : ::testing::Test {
    std::optional<std::string> answer; // the folder the chooser picks; none: cancelled
    std::vector<std::string> asked;    // title | initial folder
    std::vector<std::string> errors;

    void SetUp() override {
        RegisterEmbeddedResources();
        InitThemeManager();
        SetFolderChooser(
            [this](QWidget*, const std::string& title, const std::string& initial, std::string& chosen) {
                asked.push_back(title + "|" + initial);
                if (!answer) {
                    return false;
                }
                chosen = *answer;
                return true;
            });
        SetApplicationExceptionHandler([this](const std::exception_ptr& error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                errors.push_back(e.what());
            }
        });
    }
    void TearDown() override {
        SetApplicationExceptionHandler(nullptr);
        SetFolderChooser(nullptr);
        FinalizeThemeManager();
    }
};

TEST_F(TFolderDialogsFixture, DirectoryDialogAnswersTheChosenFolder) {
    TVyxSelectDirectoryDialog dialog(nullptr);
    dialog.SetTitle("Select Directory");
    dialog.SetInitialDir("/tmp");
    answer = "/data/pictures";
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Directory, "/data/pictures");
    answer.reset();
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Directory, "");
    EXPECT_EQ(asked, (std::vector<std::string>{"Select Directory|/tmp", "Select Directory|/tmp"}));
}

TEST_F(TFolderDialogsFixture, PicturesPathProposesTheHomeFolderAndChecksTheChoice) {
    TSelectApplicationPicturesPathForm form;
    form.show();
    const QString proposed = QString::fromStdString(HomeFolder() + "/Kavenda");
    EXPECT_EQ(form.edtApplicationPicturePath->text(), proposed);
    EXPECT_TRUE(form.btnOk->isEnabled());
    EXPECT_EQ(form.btnOk->StateNormal.Background.Color, 0x202020u); // themed

    answer.reset();
    form.bcbChangeFolderClick();
    EXPECT_EQ(form.edtApplicationPicturePath->text(), proposed); // cancelled: unchanged
    EXPECT_EQ(asked.back(), "Select Directory|" + proposed.toStdString());

    answer = "/bad|folder";
    form.bcbChangeFolder->OnClick(form.bcbChangeFolder);
    EXPECT_EQ(form.edtApplicationPicturePath->text(), proposed);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], TInvalidCharactersInPathException().what());

    answer = "/data/pictures";
    form.bcbChangeFolderClick();
    EXPECT_EQ(form.edtApplicationPicturePath->text(), "/data/pictures");

    form.edtApplicationPicturePath->clear();
    EXPECT_FALSE(form.btnOk->isEnabled());
    EXPECT_TRUE(form.btnOk->StateNormal.FontEx.Italic); // the look of a disabled button
    form.edtApplicationPicturePath->setText("/data/pictures");
    EXPECT_TRUE(form.btnOk->isEnabled());
}

TEST_F(TFolderDialogsFixture, PicturesPathOkChecksTheFieldAndCancelAnswersCancel) {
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
