// The picture editor as a user sees it: its window with each tool panel open, looked at for blank
// buttons, missing pictures and faint texts. With KAVENDA_SCREENSHOTS set, the walk writes screenshots.
#include "core/embedded_resources.h"
#include "core/testing/recording_dialogs.h"
#include "core/testing/temp_home.h"
#include "editor/imprella_form.h"
#include "editor/select_multi_pictures_folder_form.h"
#include "editor/send_package_wizzard.h"
#include "editor/view_input.h"
#include "editor/wait_window.h"
#include "imaging/image_handlers_manager.h"
#include "imaging/picture_files.h"
#include "look/bgra_controls.h"
#include "look/standard_controls.h"
#include "look/testing/look_check.h"
#include "look/theme_manager.h"
#include "toolbars/remove_background_tool_bar_form.h"

#include <gtest/gtest.h>

#include <QApplication>


namespace {

// A product on a white sweep.
TBGRABitmap SamplePicture(int width, int height) {
    TBGRABitmap picture(width, height, BGRA(236, 236, 240));
    picture.FillRect(TRect{width * 3 / 8, height / 5, width * 5 / 8, height * 4 / 5}, BGRA(226, 120, 40));
    picture.FillRect(TRect{width * 3 / 8, height * 4 / 5, width * 5 / 8, height * 5 / 6}, BGRA(170, 170, 176));
    return picture;
}

class LookTour : public ::testing::Test {
protected:
    void SetUp() override {
        InitThemeManager();
        RegisterEmbeddedResources();
        RegisterVyxImageHandlers();
        picture_ = (home_.Path() / "product.png").string();
        TBGRABitmap sample = SamplePicture(900, 600);
        SaveImageToFile(sample, picture_, 90, "default", 300, 300);
    }
    void TearDown() override { FinalizeThemeManager(); }

    TTempHome home_;
    TDialogsRecorder recorder_;
    std::string picture_;
};

TEST_F(LookTour, TheEditorWithEachToolOpenShowsEveryPictureAndReadableTexts) {
    TForm1 form("/opt/Imprella", {"e", picture_});
    form.WaitWindowFactory = CreateSilentWaitWindow;
    form.show();
    QApplication::processEvents();
    form.setWindowState(Qt::WindowNoState);
    form.resize(form.minimumSize().expandedTo(form.size()));
    TLookCheck look;
    look.Visit(&form, "editor-main-window");
    for (const TEditorTool& tool : form.Tools) {
        if (!tool.Panel || !tool.Column || !tool.Column->isVisible()) {
            continue;
        }
        form.imgToolClick(tool.Image);
        look.Visit(&form, "editor-tool-" + tool.Image->objectName().toStdString().substr(3));
    }
    {
        TfrmSendPackageWizzard wizard(&form);
        wizard.show();
        for (int page = 0; page < 6; ++page) {
            wizard.SetPage(page);
            look.Visit(&wizard, "editor-dialog-send-package-" + std::to_string(page + 1));
        }
        // The file buttons beside the paths can be clicked.
        for (TBCButton* button : {wizard.btnSelectPhoto, wizard.btnSelectPresentation}) {
            wizard.SetPage(button == wizard.btnSelectPhoto ? 1 : 2);
            QApplication::processEvents();
            EXPECT_GE(button->width(), 24) << button->objectName().toStdString();
        }
    }
    {
        std::string outputFolder;
        std::vector<std::string> files;
        TSelectMultiPicturesFolderForm folder(&form, 900, 600, home_.Path().string(), outputFolder, files);
        look.Visit(&folder, "editor-dialog-batch-folder");
    }
    EXPECT_TRUE(look.Faults.empty()) << look.Report();
    // The bottom bar's undo and redo show their pictures at a usable size.
    for (TBCButton* button : {form.bcbMainUndo, form.bcbMainRedo}) {
        EXPECT_GE(button->width(), 20) << button->objectName().toStdString();
        EXPECT_FALSE(button->Glyph.isNull()) << button->objectName().toStdString();
    }
    // The remove-background modes show their pictures, not their captions.
    const TRemoveBackgroundToolBarForm& background = *form.FRemoveBackgroundToolBarForm;
    for (TBCButton* button :
         {background.bcbBackgroundAutomatic, background.bcbBackgroundManual, background.bcbBackgroundObjectDetection}) {
        EXPECT_FALSE(button->Glyph.isNull()) << button->objectName().toStdString();
        EXPECT_FALSE(button->ShowCaption) << button->objectName().toStdString();
    }
    EXPECT_TRUE(look.CutTexts.empty()) << "Texts cut by their control:\n" << look.CutTextReport();
    form.ForceClose = true;
}

} // namespace
