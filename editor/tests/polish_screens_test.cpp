// The picture editor in Polish as a user sees it: its window with each tool open, its dialogs and a
// question box, walked on the screen when started in English and when started in Polish (the language it
// reads from the settings). A text that stayed English fails, and so does a Polish text cut by its control.
#include "core/config_folder.h"
#include "core/embedded_resources.h"
#include "core/message_box.h"
#include "core/testing/recording_dialogs.h"
#include "core/testing/temp_home.h"
#include "core/testing/translation_check.h"
#include "core/translations.h"
#include "core/ui/form_translator.h"
#include "editor/imprella_form.h"
#include "editor/select_multi_pictures_folder_form.h"
#include "editor/send_package_wizzard.h"
#include "editor/wait_window.h"
#include "imaging/image_handlers_manager.h"
#include "imaging/picture_files.h"
#include "look/bgra_controls.h"
#include "look/standard_controls.h"
#include "look/testing/look_check.h"
#include "look/testing/screen_texts.h"
#include "look/theme_manager.h"
#include "look/widget_dialog_service.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class EditorPolishScreens : public ::testing::Test {
protected:
    void SetUp() override {
        InitThemeManager();
        RegisterEmbeddedResources();
        RegisterVyxImageHandlers();
        InitFormTranslation();
        program_ = ProgramFolderFor("Imprella", KAVENDA_PROGRAM_DIR, home_.Path() / "program");
        SetProgramFolder(program_.string());
        picture_ = (home_.Path() / "product.png").string();
        TBGRABitmap sample(900, 600, BGRA(236, 236, 240));
        sample.FillRect(TRect{340, 120, 560, 480}, BGRA(226, 120, 40));
        SaveImageToFile(sample, picture_, 90, "default", 300, 300);
    }
    void TearDown() override {
        FinalizeFormTranslation();
        FinalizeTranslations();
        FinalizeThemeManager();
        SetProgramFolder({});
    }

    // Starts the editor on the picture with Language in the settings and walks its windows.
    void Walk(const std::string& language, TScreenTexts& screens, TLookCheck* look) {
        fs::create_directories(home_.ConfigFolder());
        std::ofstream(home_.ConfigFolder() / "Kavenda.xml")
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<CONFIG><Settings><ApplicationLanguage Value=\""
            << language << "\"/></Settings></CONFIG>\n";
        const auto see = [&](QWidget* window, const std::string& name) {
            screens.Visit(window, name);
            if (look) {
                look->Visit(window, name);
            }
        };
        TForm1 form((program_ / "Imprella").string(), {"e", picture_});
        form.WaitWindowFactory = CreateSilentWaitWindow;
        form.show();
        QApplication::processEvents();
        form.setWindowState(Qt::WindowNoState);
        form.resize(form.minimumSize().expandedTo(QSize(1280, 800)));
        see(&form, "editor");
        for (const TEditorTool& tool : form.Tools) {
            if (!tool.Panel || !tool.Column || !tool.Column->isVisible()) {
                continue;
            }
            form.imgToolClick(tool.Image);
            see(&form, "editor-" + tool.Image->objectName().toStdString());
        }
        {
            TfrmSendPackageWizzard wizard(&form);
            see(&wizard, "send-package");
        }
        {
            TProcessConsoleForm console(&form);
            see(&console, "process-console");
        }
        {
            std::string outputFolder;
            std::vector<std::string> files;
            TSelectMultiPicturesFolderForm folder(&form, 900, 600, home_.Path().string(), outputFolder, files);
            // Its count of the pictures to change comes when the folder has been read.
            const QLabel* prepared = folder.findChild<QLabel*>("_lblPrepare");
            QElapsedTimer waited;
            waited.start();
            const QRegularExpression count("\\d");
            while (prepared && !prepared->text().contains(count) && waited.elapsed() < 5000) {
                QApplication::processEvents(QEventLoop::AllEvents, 20);
            }
            see(&folder, "batch-folder");
        }
        // A question with Qt's standard buttons.
        QTimer answer;
        answer.setInterval(50);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                see(box, "question-box");
                box->reject();
            }
        });
        answer.start();
        TWidgetDialogService().MessageBox("Imprella", "Imprella", MB_YESNOCANCEL | MB_ICONQUESTION);
        answer.stop();
        form.ForceClose = true;
    }

    TTempHome home_;
    TDialogsRecorder recorder_;
    fs::path program_;
    std::string picture_;
};

TEST_F(EditorPolishScreens, StartedInPolishEveryWindowIsPolishAndNoTextIsCut) {
    TScreenTexts english;
    Walk("en", english, nullptr);
    TScreenTexts polish;
    TLookCheck look;
    Walk("pl", polish, &look);
    ASSERT_EQ(fs::path(CurrentLanguageFile()).extension(), ".po");
    const std::vector<std::string> untranslated = UnchangedTexts(
        english, polish, [](const std::string&, const std::string& text) { return IsDataText(text); },
        SameInLanguageFile((fs::path(KAVENDA_PROGRAM_DIR) / "languages" / "Imprella.pl.po").string()));
    std::string lines;
    for (const std::string& line : untranslated) {
        lines += "  " + line + "\n";
    }
    EXPECT_TRUE(untranslated.empty()) << untranslated.size() << " texts stayed English:\n" << lines;
    EXPECT_TRUE(look.CutTexts.empty()) << "Polish texts cut by their control:\n" << look.CutTextReport();
    // Started in English again, the editor is English.
    TScreenTexts back;
    Walk("en", back, nullptr);
    const std::vector<std::string> left = TextsLeftTranslated(
        english, polish, back, [](const std::string&, const std::string& text) { return IsDataText(text); });
    EXPECT_TRUE(left.empty()) << left.size() << " texts did not come back to English";
}

} // namespace
