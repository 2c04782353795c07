// The picture editor's translatable texts against its Polish language file, and the editor in Polish.
#include "core/config_folder.h"
#include "core/embedded_resources.h"
#include "core/testing/recording_dialogs.h"
#include "core/testing/temp_home.h"
#include "core/testing/translation_check.h"
#include "core/translations.h"
#include "core/ui/form_translator.h"
#include "editor/imprella_form.h"
#include "editor/wait_window.h"
#include "imaging/image_handlers_manager.h"
#include "look/theme_manager.h"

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
};

} // namespace

// The windows' texts are walked on the screen by EditorPolishScreens; the texts the code writes
// come from the sources.
TEST_F(EditorTranslations, ThePolishFileTranslatesEveryTextOfTheSourcesAndEnglishHasEachOfItsEntries) {
    const TTranslatableTexts texts =
        ResourceStringsInSources({SourceDir / "editor", SourceDir / "capture", SourceDir / "shared"});
    EXPECT_GT(texts.size(), 150u);
    const std::string polish = (ProgramDir / "languages" / "Imprella.pl.po").string();
    ExpectAllTranslated(texts, polish);
    const std::vector<std::string> missing = EntriesMissingInEnglish(polish, (ProgramDir / "Imprella.po").string());
    EXPECT_TRUE(missing.empty()) << missing.size() << " entries missing in the English file:\n"
                                 << ::testing::PrintToString(missing);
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
