// The picture editor's translatable texts against its Polish language file, and the editor in Polish.
#include "core/config_folder.h"
#include "core/embedded_resources.h"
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
#include "look/theme_manager.h"
#include "publish/ui/quillane_creator_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include <filesystem>
#include <functional>
#include <memory>

namespace fs = std::filesystem;

namespace {

const fs::path ProgramDir = KAVENDA_PROGRAM_DIR;
const fs::path SourceDir = fs::path(KAVENDA_TEST_SOURCE_DIR).parent_path().parent_path();

class EditorTranslations : public ::testing::Test {
protected:
    void SetUp() override {
        SetProgramFolder(ProgramDir.string());
        InitThemeManager();
        RegisterEmbeddedResources();
        RegisterVyxImageHandlers();
        InitFormTranslation();
        form = std::make_unique<TForm1>((ProgramDir / "Imprella").string(), std::vector<std::string>{});
        form->WaitWindowFactory = CreateSilentWaitWindow;
        form->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        windows.clear();
        form->ForceClose = true;
        form.reset();
        FinalizeFormTranslation();
        FinalizeThemeManager();
        SetProgramFolder({});
    }
    // The language file the editor finds for Lang, as the program "Imprella" in the program folder.
    void SwitchTo(const std::string& lang) {
        TLanguageSearch search = CurrentLanguageSearch();
        search.ProgramFolder = ProgramDir.string();
        search.ProgramName = "Imprella";
        SetTranslationLanguage(lang, search);
    }

    TTempHome home;
    TDialogsRecorder dialogs;
    std::unique_ptr<TForm1> form;
    std::vector<std::unique_ptr<QWidget>> windows;
    std::string outputFolder;
    std::vector<std::string> fileList;
};

} // namespace

TEST_F(EditorTranslations, ThePolishFileTranslatesEveryTextOfTheEditor) {
    TTranslatableTexts texts =
        ResourceStringsInSources({SourceDir / "editor", SourceDir / "capture", SourceDir / "shared"});
    windows.emplace_back(new TfrmSendPackageWizzard(form.get()));
    windows.emplace_back(new TProcessConsoleForm(form.get()));
    windows.emplace_back(new TSelectMultiPicturesFolderForm(form.get(), 100, 100, home.Path().string(),
                                                            outputFolder, fileList));
    windows.emplace_back(new TQuillaneCreatorForm(form.get(), std::string()));
    std::vector<QWidget*> shown = {form.get()};
    for (const auto& window : windows) {
        shown.push_back(window.get());
    }
    for (QWidget* window : shown) {
        for (const auto& [identifier, text] : TranslatableProperties(window)) {
            if (IsWordText(text) && text.find(home.Path().string()) == std::string::npos) {
                texts.emplace(translation_check::LowerCopy(identifier), text);
            }
        }
    }
    EXPECT_GT(texts.size(), 150u);
    ExpectAllTranslated(texts, (ProgramDir / "languages" / "Imprella.pl.po").string());
}

TEST_F(EditorTranslations, InPolishTheEditorsMenusAndToolsArePolishAndEnglishComesBack) {
    SwitchTo("pl");
    EXPECT_EQ(fs::path(CurrentLanguageFile()).filename(), "Imprella.pl.po");
    const std::string open = form->miOpen->text().toStdString();
    EXPECT_NE(open, "Open...") << open;
    SwitchTo("en");
    EXPECT_EQ(fs::path(CurrentLanguageFile()).filename(), "Imprella.po");
    EXPECT_EQ(form->miOpen->text().toStdString().substr(0, 4), "Open");
}
