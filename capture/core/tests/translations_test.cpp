#include "core/config_folder.h"
#include "core/testing/log_capture.h"
#include "core/testing/temp_home.h"
#include "core/translations.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

constexpr const char* SamplePO = R"(msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"Language: pl\n"

#: tform1.caption
msgid "Main window"
msgstr "Okno główne"

#: tform1.btnok.caption
# A translator's note
#. extracted
#, fuzzy
#| msgid "Ok"
msgid "OK"
msgstr "Dobrze"

#: tform1.lblfirst.caption
#: tform1.lblsecond.caption
msgid "Second"
msgstr "Drugi"

#: unit1:rsmultiline
msgid ""
"Line one\n"
"with \"quotes\" and \\ slash"
msgstr ""
"Wiersz \"jeden\"\n"
"dalej"

#: tform1.lbluntranslated.caption
msgid "Say \"hi\""
msgstr ""

#: tform2.btnok.caption
msgid "OK"
msgstr ""
)";

struct TSearchFolders {
    TTempHome Home;
    fs::path Program = Home.Path() / "program";
    TLanguageSearch Search() const {
        TLanguageSearch search;
        search.ProgramFolder = Program.string();
        search.ProgramName = "Kavenda";
        return search;
    }
};

// A little-endian MO catalogue of the pairs.
std::string MOCatalogue(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string out;
    const auto word = [&](std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    };
    const auto count = static_cast<std::uint32_t>(pairs.size());
    const std::uint32_t originals = 28;
    const std::uint32_t translations = originals + 8 * count;
    std::uint32_t offset = translations + 8 * count;
    word(0x950412DE);
    word(0);
    word(count);
    word(originals);
    word(translations);
    word(0);
    word(0);
    std::string strings;
    for (int table = 0; table < 2; ++table) {
        for (const auto& pair : pairs) {
            const std::string& text = table == 0 ? pair.first : pair.second;
            word(static_cast<std::uint32_t>(text.size()));
            word(offset);
            offset += static_cast<std::uint32_t>(text.size()) + 1;
            strings += text + '\0';
        }
    }
    return out + strings;
}

} // namespace

TEST(POFile, ReadsEntriesWithTheirPartsAndFindsThemByIdentifierInAnyCase) {
    const auto file = TPOFile::FromText(SamplePO, true);
    EXPECT_EQ(file->CharSet(), "UTF-8\\n\"");
    EXPECT_EQ(file->Header().Translation, "Content-Type: text/plain; charset=UTF-8\nLanguage: pl\n");

    EXPECT_EQ(file->Translate("TForm1.Caption", "x"), "Okno główne");
    EXPECT_EQ(file->Translate("tform1.btnok.caption", "x"), "Dobrze"); // fuzzy entries count
    EXPECT_EQ(file->Translate("unit1.rsmultiline", "x"), "Wiersz \"jeden\"\ndalej");
    EXPECT_EQ(file->Translate("tform9.caption", "as it was"), "as it was");

    const TPOFileItem* ok = file->FindItem("tform1.btnok.caption");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->Comments, " A translator's note\r\n. extracted");
    EXPECT_EQ(ok->Flags, "fuzzy");
    EXPECT_EQ(ok->PreviousID, "Ok");
    const TPOFileItem* multi = file->FindItem("unit1.rsmultiline");
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->SourceText, "Line one\nwith \"quotes\" and \\ slash");
}

TEST(POFile, OfTwoReferenceLinesOnlyTheSecondNamesTheEntry) {
    const auto all = TPOFile::FromText(SamplePO, true);
    EXPECT_EQ(all->Translate("tform1.lblsecond.caption", "x"), "Drugi");
    ASSERT_NE(all->FindItem("tform1.lblfirst.caption"), nullptr);
    EXPECT_EQ(all->Translate("tform1.lblfirst.caption", "x"), "");

    const auto translated = TPOFile::FromText(SamplePO, false);
    EXPECT_EQ(translated->FindItem("tform1.lblfirst.caption"), nullptr);
    EXPECT_EQ(translated->FindItem("tform1.lbluntranslated.caption"), nullptr);
    EXPECT_EQ(translated->Translate("tform1.lblsecond.caption", "x"), "Drugi");
}

TEST(POFile, AnEntryRepeatingASourceTextTakesItsTranslationAndBothGetContexts) {
    const auto file = TPOFile::FromText(SamplePO, false);
    const TPOFileItem* first = file->FindItem("tform1.btnok.caption");
    const TPOFileItem* second = file->FindItem("tform2.btnok.caption");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Translation, "Dobrze");
    EXPECT_EQ(second->Context, "tform2.btnok.caption");
    EXPECT_EQ(first->Context, "tform1.btnok.caption");
}

TEST(POFile, TheReferenceIndexGivesTheFirstLineOfAnEntrysSourceText) {
    TTempHome home;
    const fs::path po = home.Path() / "Kavenda.pl.po";
    WriteText(po, SamplePO);
    TPOFile file(po.string(), true);
    file.BuildReferenceIndex(po.string());
    EXPECT_EQ(file.FindSourceText("TForm1.lblUntranslated.Caption"), "Say \"hi\"");
    EXPECT_EQ(file.FindSourceText("tform1.caption"), "Main window");
    EXPECT_EQ(file.FindSourceText("unit1.rsmultiline"), ""); // its source begins with an empty line
    EXPECT_EQ(file.FindSourceText("tform9.caption"), "");
    EXPECT_THROW(TPOFile((home.Path() / "missing.po").string(), true), std::runtime_error);
}

TEST(LanguageFile, ArgumentsThenLangThenTheSystemChooseTheLanguage) {
    TSearchFolders folders;
    for (const char* lang : {"de", "pl", "fr"}) {
        WriteText(folders.Program / "languages" / ("Kavenda." + std::string(lang) + ".po"), "");
    }
    TLanguageSearch search = folders.Search();
    search.SystemLang = "fr_FR";
    EXPECT_EQ(fs::path(FindLanguageFile(".po", "", search)).filename(), "Kavenda.fr.po");
    search.EnvironmentLang = "pl_PL.UTF-8";
    EXPECT_EQ(fs::path(FindLanguageFile(".po", "", search)).filename(), "Kavenda.pl.po");
    search.Arguments = {"-l", "pl", "--lang", "de", "picture.jpg"};
    EXPECT_EQ(fs::path(FindLanguageFile(".po", "", search)).filename(), "Kavenda.de.po");
    search.Arguments = {"picture.jpg", "--lang"}; // a last argument has no value after it
    EXPECT_EQ(fs::path(FindLanguageFile(".po", "", search)).filename(), "Kavenda.pl.po");
    EXPECT_EQ(fs::path(FindLanguageFile(".po", "fr", search)).filename(), "Kavenda.fr.po");
}

TEST(LanguageFile, TheUsersLanguageFolderWinsOverTheProgramsAndTheProgramFileIsTheLastChoice) {
    TSearchFolders folders;
    WriteText(folders.Program / "languages" / "Kavenda.pl.po", "");
    const TLanguageSearch search = folders.Search();
    EXPECT_EQ(FindLanguageFile(".po", "pl_PL", search),
              (folders.Program / "languages" / "Kavenda.pl.po").string());

    const fs::path user = fs::path(GetAppConfigDirectory()) / "languages" / "Kavenda.pl.po";
    WriteText(user, "");
    EXPECT_EQ(FindLanguageFile(".po", "pl", search), user.string());

    EXPECT_EQ(FindLanguageFile(".po", "cs", search), "");
    WriteText(folders.Program / "Kavenda.po", "");
    EXPECT_EQ(FindLanguageFile(".po", "cs", search), (folders.Program / "Kavenda.po").string());
    WriteText(folders.Program / "locale" / "cs" / "LC_MESSAGES" / "Kavenda.po", "");
    EXPECT_EQ(FindLanguageFile(".po", "cs", search),
              (folders.Program / "locale" / "cs" / "LC_MESSAGES" / "Kavenda.po").string());
}

TEST(Translations, TheLanguageTranslatesTheProgramsTextsAndAnotherLanguageStartsFromEnglish) {
    TSearchFolders folders;
    TLogCapture log;
    constexpr TResourceString rsTitle{"appinfoformunit.rslicensetitle", "License"};
    constexpr TResourceString rsHeader{"appinfoformunit.rslicenseheader", "License Agreement"};
    constexpr TResourceString rsYes{"lclstrconsts.rsmbyes", "&Yes"};
    const fs::path languages = folders.Program / "languages";
    WriteText(languages / "Kavenda.pl.po",
              "#: appinfoformunit.rslicensetitle\nmsgid \"License\"\nmsgstr \"Licencja\"\n"
              "#: appinfoformunit.rslicenseheader\nmsgid \"License Agreement\"\n"
              "msgstr \"Umowa\"\n");
    WriteText(languages / "sysstrs.pl.po", "#: lclstrconsts.rsmbyes\nmsgid \"&Yes\"\nmsgstr \"&Tak\"\n");
    WriteText(languages / "Kavenda.de.po",
              "#: appinfoformunit.rslicensetitle\nmsgid \"License\"\nmsgstr \"Lizenz\"\n");

    SetTranslationLanguage("pl", folders.Search());
    EXPECT_EQ(rsTitle.Text(), "Licencja");
    EXPECT_EQ(rsHeader.Text(), "Umowa");
    EXPECT_EQ(rsYes.Text(), "&Tak");
    EXPECT_EQ(CurrentLanguageFile(), (languages / "Kavenda.pl.po").string());
    EXPECT_NE(dynamic_cast<TPOTranslator*>(CurrentTranslator()), nullptr);
    EXPECT_EQ(log.Count("Locale file name: " + (languages / "Kavenda.pl.po").string()), 1);

    SetTranslationLanguage("de", folders.Search());
    EXPECT_EQ(rsTitle.Text(), "Lizenz");
    EXPECT_EQ(rsHeader.Text(), "License Agreement");
    EXPECT_EQ(rsYes.Text(), "&Yes");

    SetTranslationLanguage("cs", folders.Search()); // no such file: everything stays
    EXPECT_EQ(log.Count("Locale file name: "), 3);
    EXPECT_EQ(rsTitle.Text(), "Lizenz");
    EXPECT_EQ(CurrentLanguageFile(), (languages / "Kavenda.de.po").string());

    FinalizeTranslations();
    EXPECT_EQ(rsTitle.Text(), "License");
    EXPECT_EQ(CurrentTranslator(), nullptr);
    EXPECT_FALSE(TranslateResourceStrings(""));
    EXPECT_FALSE(TranslateResourceStrings((languages / "missing.po").string()));
}

TEST(Translations, WithoutAPOFileAnMOCatalogueTranslatesByText) {
    TSearchFolders folders;
    TLogCapture log;
    constexpr TResourceString rsCancel{"infowindowformunit.rscancel", "Cancel"};
    constexpr TResourceString rsClose{"appinfoformunit.rsclose", "Close"};
    WriteText(folders.Program / "languages" / "Kavenda.pl.mo",
              MOCatalogue({{"", "Content-Type: text/plain; charset=UTF-8\n"},
                           {"Cancel", "Anuluj"},
                           {std::string("appinfoformunit.rsclose") + '\x04' + "Close", "Zamknij"},
                           {"Close", "Koniec"}}));
    SetTranslationLanguage("pl", folders.Search());
    EXPECT_EQ(rsCancel.Text(), "Anuluj");
    EXPECT_EQ(rsClose.Text(), "Zamknij");

    ASSERT_NE(dynamic_cast<TDefaultTranslator*>(CurrentTranslator()), nullptr);
    std::string caption = "Cancel";
    CurrentTranslator()->TranslateStringProperty({"tinfowindowform.btncancel.caption", "btnCancel", 0},
                                                 caption);
    EXPECT_EQ(caption, "Anuluj");
    std::string empty;
    CurrentTranslator()->TranslateStringProperty({"tinfowindowform.lblinfo.caption", "lblInfo", 0}, empty);
    EXPECT_EQ(empty, "");
    FinalizeTranslations();
}

TEST(Translations, APOTranslatorLeavesProtectedControlsAndFallsBackToTheUntranslatedText) {
    TSearchFolders folders;
    TLogCapture log;
    const fs::path po = folders.Program / "languages" / "Kavenda.pl.po";
    WriteText(po, SamplePO);
    SetTranslationLanguage("pl", folders.Search());
    TUpdateTranslator& translator = *CurrentTranslator();
    struct TCase {
        TTranslatableProperty Property;
        std::string Expected;
    };
    const TCase cases[] = {
        {{"tform1.btnok.caption", "btnOK", 0}, "Dobrze"},
        {{"tform1.btnok.caption", "_btnOK", 0}, "before"},
        {{"tform1.btnok.caption", "btnOK_", 0}, "before"},
        {{"tform1.btnok.caption", "btnOK", -1000}, "before"},
        {{"tform1.lbluntranslated.caption", "lblUntranslated", 0}, "Say \"hi\""},
        {{"tform1.lblmissing.caption", "lblMissing", 0}, "before"},
        {{"", "lblEmpty", 0}, "before"},
    };
    for (const TCase& c : cases) {
        std::string content = "before";
        translator.TranslateStringProperty(c.Property, content);
        EXPECT_EQ(content, c.Expected) << c.Property.Identifier << " " << c.Property.InstanceName;
    }
    FinalizeTranslations();
}
