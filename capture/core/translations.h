// The program's language: choosing the language file, translating the texts and the windows.
#pragma once

#include "core/po_file.h"
#include "core/resource_strings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Where a language file is looked for.
struct TLanguageSearch {
    std::string ProgramFolder;          // without trailing delimiter
    std::string ProgramName;            // the program file's name, "Kavenda"
    std::vector<std::string> Arguments; // the command line without the program
    std::string EnvironmentLang;        // $LANG
    std::string SystemLang;             // the user's language as the system gives it ("pl_PL")
};
// The running program's values.
TLanguageSearch CurrentLanguageSearch();

// "en"
std::string GetDefaultLanguageCode();
// The configuration folder's "languages" when it exists, else the program folder's; no trailing
// delimiter.
std::string ResolveLanguagesDirectory();
// The file of the language Lang (empty: the last "--LANG", "-l" or "--lang" argument, else $LANG, else
// the system's language) with Extension (".po", ".mo"); the first of the candidate paths that exists,
// else the program file's name with Extension in the program folder when it exists, else empty. A
// codeset or modifier of a Linux locale name ("pl_PL.UTF-8@euro") is not part of the language.
std::string FindLanguageFile(const std::string& extension, std::string lang,
                             const TLanguageSearch& search = CurrentLanguageSearch());

// Replaces the program's texts by the translations of a PO file, read without untranslated entries; a
// text without translation returns to English. False, with nothing changed, when the name is empty or
// the file does not exist; a file that cannot be read throws.
bool TranslateResourceStrings(const std::string& fileName);
// The same for the texts of one unit ("lclstrconsts").
bool TranslateUnitResourceStrings(const std::string& unitName, const std::string& fileName);

// One translatable text property of a window or control.
struct TTranslatableProperty {
    std::string Identifier;   // "tinfowindowform.btnok.caption", any case
    std::string InstanceName; // the owning control's name
    std::int32_t InstanceTag = 0;
};
// The owner's name begins or ends with "_", or its tag is -1000: its texts are never translated.
bool KeepsItsTexts(const std::string& name, std::int32_t tag);

// Answers the text of a property in the current language.
class TUpdateTranslator {
public:
    virtual ~TUpdateTranslator() = default;
    // Content: the property's text; replaced when the language has one for it.
    virtual void TranslateStringProperty(const TTranslatableProperty& property, std::string& content) = 0;
    std::string Prefix; // the identifier path of the object being translated
};

// Over a PO file: the translation, or the file's untranslated text of the entry when it has none.
class TPOTranslator : public TUpdateTranslator {
public:
    explicit TPOTranslator(const std::string& fileName);
    void TranslateStringProperty(const TTranslatableProperty& property, std::string& content) override;

private:
    std::unique_ptr<TPOFile> poFile_;
};

// Over an MO catalogue: the translation of "identifier\x04text", else of the text.
class TDefaultTranslator : public TUpdateTranslator {
public:
    explicit TDefaultTranslator(const std::string& fileName);
    void TranslateStringProperty(const TTranslatableProperty& property, std::string& content) override;

private:
    std::unique_ptr<TMOFile> moFile_;
};

// The installed translator (null before the first language is found) and its file. GUI thread.
TUpdateTranslator* CurrentTranslator();
const std::string& CurrentLanguageFile();

// Translates the open windows again; the windows library installs it.
void SetOpenFormsTranslator(std::function<void()> translateOpenForms);

// Switches the program to the language Lang: its PO file (or MO catalogue) translates the program's
// texts and becomes the translator of the windows, Qt's own catalogue of the language translates Qt's
// texts (standard buttons, file dialogs), and the open windows are translated again. Without a file,
// nothing changes. A file that cannot be read throws. GUI thread.
void SetTranslationLanguage(const std::string& lang, const TLanguageSearch& search = CurrentLanguageSearch());
// Frees the translator and forgets the language file and the translations.
void FinalizeTranslations();
