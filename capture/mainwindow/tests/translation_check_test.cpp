// The capture program's texts written in its sources against its Polish language file, and the language
// switch of the settings form over the open windows.
#include "camera/canon/canon_texts.h"
#include "camera/nikon/nikon_texts.h"
#include "core/config_folder.h"
#include "core/init_list.h"
#include "core/testing/log_capture.h"
#include "core/testing/translation_check.h"
#include "core/translations.h"
#include "look/app_info_form.h"
#include "look/multirename_form.h"
#include "mainwindow/capture_program_start.h"
#include "mainwindow/form1.h"
#include "mainwindow/kavenda_application.h"
#include "mainwindow/tests/program_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace fs = std::filesystem;

namespace {

const fs::path ProgramDir = KAVENDA_PROGRAM_DIR;
const fs::path SourceDir = fs::path(KAVENDA_TEST_SOURCE_DIR).parent_path().parent_path().parent_path();

class CaptureTranslations : public ::testing::Test {
protected:
    CaptureTranslations() {
        // The program folder's files, and its English file under this program's name, as the program
        // looks for "<program>.po" beside itself.
        CopyProgramFolderFiles(ProgramDir, programDir);
        fs::copy_file(ProgramDir / "Kavenda.po",
                      programDir / (fs::read_symlink("/proc/self/exe").filename().string() + ".po"));
        SetProgramFolder(programDir.string());
        answers->PicturesPath = (home.Path() / "Pictures").string();
        answers->Vendor = cvCanon;
        AddCaptureProgramStart(program, dialogs);
        started = program.Run();
        form = std::make_unique<TForm1>(nullptr, answers);
        form->show();
        QCoreApplication::processEvents();
    }
    ~CaptureTranslations() override {
        QCoreApplication::removePostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
        form.reset();
        program.Finalize();
        SetProgramFolder({});
    }

    // The program's resource strings, read from its sources, and the cameras' error texts.
    TTranslatableTexts ProgramTexts() {
        TTranslatableTexts texts = ResourceStringsInSources({SourceDir / "capture", SourceDir / "shared"});
        // The cameras' error texts, under the names their lookups translate them by.
        for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
            if (const std::string text = CanonErrorText(code); !text.empty()) {
                char name[40];
                std::snprintf(name, sizeof name, "canoncameraunit.rserror%04x", code);
                texts.emplace(name, text);
            }
        }
        for (std::int32_t code = -256; code <= 1024; ++code) {
            if (const std::string text = NikonErrorText(code); text != NikonErrorText(-100000)) {
                texts.emplace("nikontexts.rserror" + std::to_string(code), text);
            }
        }
        return texts;
    }

    // Chooses the language in the settings form as the user does, and says OK.
    void ChooseLanguage(const QString& shown, const std::function<void(QWidget& settings)>& whileOpen = {}) {
        bool opened = false;
        QTimer::singleShot(0, [&] {
            QWidget* settings = QApplication::activeModalWidget();
            ASSERT_TRUE(settings);
            opened = true;
            auto* list = settings->findChild<QComboBox*>("cbLanguageList");
            ASSERT_TRUE(list);
            const int index = list->findText(shown);
            ASSERT_GE(index, 0) << shown.toStdString();
            list->setCurrentIndex(index);
            emit list->activated(index);
            if (whileOpen) {
                whileOpen(*settings);
            }
            static_cast<QDialog*>(settings)->accept();
        });
        form->findChild<QAction*>("actOpenSettings")->trigger();
        EXPECT_TRUE(opened);
    }
    // The text of the main window's named object.
    std::string MainText(const char* name, const char* property = "text") const {
        for (QObject* object : form->findChildren<QObject*>()) {
            if (object->objectName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
                return object->property(property).toString().toStdString();
            }
        }
        return "<no " + std::string(name) + ">";
    }
    // The question of closing the main window, answered No.
    std::string CloseQuestion() {
        dialogs->Boxes.clear();
        dialogs->Answers = {IDNO};
        form->close();
        return dialogs->Boxes.empty() ? std::string() : dialogs->Boxes.back().Text;
    }

    TTempHome home;
    fs::path programDir = home.Path() / "program";
    TInitList program;
    bool started = false;
    std::shared_ptr<TRecordingDialogs> dialogs = std::make_shared<TRecordingDialogs>();
    std::shared_ptr<TStartUpAnswers> answers = std::make_shared<TStartUpAnswers>();
    std::unique_ptr<TForm1> form;
};

} // namespace

// The windows' texts are walked on the screen by the Polish screens' test; the texts the code writes
// come from the sources.
TEST_F(CaptureTranslations, ThePolishFileTranslatesEveryTextOfTheSourcesAndEnglishHasEachOfItsEntries) {
    ASSERT_TRUE(started);
    const TTranslatableTexts texts = ProgramTexts();
    EXPECT_GT(texts.size(), 300u);
    const std::string polish = (ProgramDir / "languages" / "Kavenda.pl.po").string();
    ExpectAllTranslated(texts, polish);
    const std::vector<std::string> missing = EntriesMissingInEnglish(polish, (ProgramDir / "Kavenda.po").string());
    EXPECT_TRUE(missing.empty()) << missing.size() << " entries missing in the English file:\n"
                                 << ::testing::PrintToString(missing);
}

TEST_F(CaptureTranslations, ChoosingPolishTranslatesTheOpenWindowsAtOnceAndEnglishBringsThemBack) {
    ASSERT_TRUE(started);
    auto rename = std::make_unique<TMultirenameForm>(form.get(), (home.Path() / "Pictures").string());
    rename->show();
    ChooseLanguage("Polski", [](QWidget& settings) {
        EXPECT_EQ(settings.windowTitle().toStdString(), "Ustawienia programu");
        EXPECT_EQ(
            settings.findChild<QObject*>("btnSettingsGeneral")->property("text").toString().toStdString(),
            "Ogólne");
    });
    EXPECT_EQ(UIModel()->ApplicationLanguage(), "pl");
    EXPECT_EQ(MainText("actTakePicture"), "Zrób zdjęcie");
    EXPECT_EQ(MainText("actCheckAppVersion"), "Sprawdź aktualizacje");
    EXPECT_EQ(MainText("lblCameraTitle"), "APARAT");
    EXPECT_EQ(MainText("imgCameraTool", "toolTip"), "Aparat");
    EXPECT_EQ(MainText("lblTbBrightness"), "Jasność");
    EXPECT_EQ(MainText("btnPresetGroup", "Caption"), "[Wszystkie presety]");
    EXPECT_EQ(rename->windowTitle().toStdString(), "Zmiana nazw wielu plików");
    EXPECT_EQ(CloseQuestion(), "Czy na pewno chcesz zamknąć program?");
    EXPECT_NE(MainText("_lblImageInfo").find("Nieznany rozmiar i proporcje zdjęcia"), std::string::npos) << MainText("_lblImageInfo");
    // A window opened later is in Polish too, its pages included.
    TAppInfoForm about(form.get(), TAppInfoContentType{0, UIModel()->ApplicationLanguage()});
    about.show();
    EXPECT_EQ(about.windowTitle().toStdString(), "Informacje o programie - Licencja");

    ChooseLanguage("English");
    EXPECT_EQ(UIModel()->ApplicationLanguage(), "en");
    EXPECT_EQ(MainText("actTakePicture"), "Take Picture");
    EXPECT_EQ(MainText("lblCameraTitle"), "CAMERA");
    EXPECT_EQ(MainText("btnPresetGroup", "Caption"), "[All Presets]");
    EXPECT_EQ(MainText("imgCameraTool", "toolTip"), "Camera");
    EXPECT_EQ(rename->windowTitle().toStdString(), "Rename multiple files");
    EXPECT_EQ(CloseQuestion(), "Are you sure you want to close the application?");
    EXPECT_NE(MainText("_lblImageInfo").find("Unknown Image Size and Aspect Ratio"), std::string::npos) << MainText("_lblImageInfo");
}

TEST_F(CaptureTranslations, ABrokenOrIncompleteLanguageFileOrAnUnknownCodeLeavesEnglishWhereItHasNoText) {
    ASSERT_TRUE(started);
    const fs::path languages = home.ConfigFolder() / "languages";
    // Broken syntax: a line that is no part of an entry, an unterminated text; one entry is usable.
    std::ofstream(languages / "Kavenda.de.po", std::ios::binary)
        << "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
           "this is not a po line\n#: tform1.acttakepicture.caption\nmsgid \"Take Picture\"\nmsgstr \"Foto "
           "machen\"\n\n"
           "#: tform1.lblcameratitle.caption\nmsgid \"CAMERA\"\nmsgstr \"KAM\n";
    TLogCapture log;
    ASSERT_NO_THROW(SetTranslationLanguage("de"));
    EXPECT_GE(log.Count("Locale file name: " + (languages / "Kavenda.de.po").string()), 1);
    EXPECT_EQ(MainText("actTakePicture"), "Foto machen");
    EXPECT_EQ(MainText("imgCameraTool", "toolTip"), "Camera") << "missing: English";
    EXPECT_EQ(CloseQuestion(), "Are you sure you want to close the application?");

    // A code without a file: the program's English file.
    ASSERT_NO_THROW(SetTranslationLanguage("xx"));
    EXPECT_EQ(MainText("actTakePicture"), "Take Picture");
    EXPECT_GE(
        log.Count("Locale file name: " +
                  (programDir / (fs::read_symlink("/proc/self/exe").filename().string() + ".po")).string()),
        1);
}

// Started in Polish, what the start tells before the main window (a presets file it must replace) is
// Polish: the stored language is loaded before the first box.
TEST(CaptureStartInPolish, TheBoxesOfTheStartArePolish) {
    TTempHome home;
    fs::create_directories(home.ConfigFolder());
    std::ofstream(home.ConfigFolder() / "Kavenda.xml")
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<CONFIG><Settings><ApplicationLanguage "
           "Value=\"pl\"/></Settings></CONFIG>\n";
    std::ofstream(home.ConfigFolder() / "MPPresets.json") << "{\"informations\":{\"version\":\"99\"},\"presets\":[]}";
    SetProgramFolder(ProgramFolderFor("Kavenda", ProgramDir, home.Path() / "program").string());
    auto dialogs = std::make_shared<TRecordingDialogs>();
    TInitList program;
    AddCaptureProgramStart(program, dialogs);
    EXPECT_TRUE(program.Run());
    std::vector<std::string> texts;
    for (const auto& box : dialogs->Boxes) {
        texts.push_back(box.Text);
    }
    program.Finalize();
    SetProgramFolder({});
    EXPECT_EQ(texts, std::vector<std::string>{"Plik presetów jest uszkodzony. Plik zostanie nadpisany"});
}

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("KAVENDA_SIMULATE", "1", 1);
    TKavendaApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
