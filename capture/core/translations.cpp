#include "core/translations.h"

#include "core/app_paths.h"
#include "core/config_folder.h"
#include "core/file_utils.h"
#include "core/logger.h"
#include "core/text_helpers.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <shared_mutex>

namespace fs = std::filesystem;

namespace {

constexpr char ContextSeparator = '\x04';

// The name with its extension replaced (a leading dot is no extension).
std::string ChangeFileExt(const std::string& name, const std::string& extension) {
    const auto dot = name.rfind('.');
    return (dot == std::string::npos || dot == 0 ? name : name.substr(0, dot)) + extension;
}

// ---- the program's texts ----

struct TCatalogue {
    std::string UnitPrefix; // empty: every text
    std::shared_ptr<const TMOFile> File;
};

struct TStringTable {
    std::shared_mutex Lock;
    std::map<std::string, std::string> Translations; // by lower-case name
    std::vector<TCatalogue> Catalogues;
};

TStringTable& Strings() {
    static TStringTable table;
    return table;
}

std::map<std::string, std::string> TranslationsOf(const std::string& fileName, const std::string& prefix) {
    const TPOFile file(fileName, false);
    std::map<std::string, std::string> translations;
    for (const auto& item : file.Items()) {
        if (!item->Translation.empty() && item->IdentifierLow.compare(0, prefix.size(), prefix) == 0) {
            translations[item->IdentifierLow] = item->Translation;
        }
    }
    return translations;
}

void ReplaceUnit(const std::string& prefix, std::map<std::string, std::string> translations,
                 std::shared_ptr<const TMOFile> catalogue) {
    TStringTable& table = Strings();
    std::unique_lock<std::shared_mutex> guard(table.Lock);
    auto& current = table.Translations;
    for (auto it = current.lower_bound(prefix);
         it != current.end() && it->first.compare(0, prefix.size(), prefix) == 0;) {
        it = current.erase(it);
    }
    current.merge(translations);
    auto& catalogues = table.Catalogues;
    // An empty prefix stands for every text, those of single units included.
    catalogues.erase(
        std::remove_if(catalogues.begin(), catalogues.end(),
                       [&](const TCatalogue& c) { return prefix.empty() || c.UnitPrefix == prefix; }),
        catalogues.end());
    if (catalogue) {
        catalogues.push_back({prefix, std::move(catalogue)});
    }
}

// ---- the windows' translator ----

std::unique_ptr<TUpdateTranslator> currentTranslator;
std::string currentLanguageFile;
std::function<void()> openFormsTranslator;

std::unique_ptr<QTranslator> platformTranslator;

// The codeset and modifier of a locale name are not part of the language.
std::string LanguageOf(const std::string& locale) {
    return locale.substr(0, locale.find_first_of(".@"));
}

// The language asked for: Lang, else the last "--LANG", "-l" or "--lang" argument, else $LANG, else the
// system's.
std::string ChosenLanguage(std::string lang, const TLanguageSearch& search) {
    if (lang.empty()) {
        for (std::size_t i = 0; i + 1 < search.Arguments.size(); ++i) {
            const std::string& argument = search.Arguments[i];
            if (argument == "--LANG" || argument == "-l" || argument == "--lang") {
                lang = search.Arguments[i + 1];
            }
        }
    }
    if (lang.empty()) {
        lang = search.EnvironmentLang;
    }
    if (lang.empty()) {
        lang = search.SystemLang;
    }
    return LanguageOf(lang);
}

// Qt's own texts (standard buttons, file dialogs) in the language: Qt's catalogue "qt_<language>" from
// its translations folder, replacing the previous one; English is Qt's own.
void InstallPlatformTranslations(const std::string& language) {
    if (!QCoreApplication::instance()) {
        return;
    }
    if (platformTranslator) {
        QCoreApplication::removeTranslator(platformTranslator.get());
        platformTranslator.reset();
    }
    if (language.empty() || language.compare(0, 2, "en") == 0) {
        return;
    }
    auto translator = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    if (!translator->load(QLocale(QString::fromStdString(language)), "qt", "_", folder)) {
        Log(nullptr, "No platform translation for " + language + " in " + folder.toStdString());
        return;
    }
    Log(nullptr, "Platform translation file name: " + translator->filePath().toStdString());
    QCoreApplication::installTranslator(translator.get());
    platformTranslator = std::move(translator);
}

} // namespace

std::string TResourceString::Text() const {
    TStringTable& table = Strings();
    const std::string name = LowerCase(Name);
    std::shared_lock<std::shared_mutex> guard(table.Lock);
    if (const auto found = table.Translations.find(name); found != table.Translations.end()) {
        return found->second;
    }
    for (const TCatalogue& catalogue : table.Catalogues) {
        if (name.compare(0, catalogue.UnitPrefix.size(), catalogue.UnitPrefix) != 0) {
            continue;
        }
        std::string text = catalogue.File->Translate(name + ContextSeparator + Default);
        if (text.empty()) {
            text = catalogue.File->Translate(Default);
        }
        if (!text.empty()) {
            return text;
        }
    }
    return Default;
}

TLanguageSearch CurrentLanguageSearch() {
    TLanguageSearch search;
    search.ProgramFolder = ProgramFolder();
    std::error_code error;
    search.ProgramName = fs::read_symlink("/proc/self/exe", error).filename().string();
    if (QCoreApplication::instance()) {
        const QStringList arguments = QCoreApplication::arguments();
        for (int i = 1; i < arguments.size(); ++i) {
            search.Arguments.push_back(arguments[i].toStdString());
        }
    }
    if (const char* lang = std::getenv("LANG")) {
        search.EnvironmentLang = lang;
    }
    search.SystemLang = QLocale::system().name().toStdString();
    return search;
}

std::string GetDefaultLanguageCode() {
    return "en";
}

std::string ResolveLanguagesDirectory() {
    const std::string configFolder = GetAppLanguagesDir();
    Log(nullptr, "Checking config dir for languages: " + configFolder);
    const std::string result = IsFolder(configFolder) ? configFolder : GetAppDir() + "languages";
    Log(nullptr, "Using vyx lang dir: " + result);
    return result;
}

std::string FindLanguageFile(const std::string& extension, std::string lang, const TLanguageSearch& search) {
    const std::string id = ChosenLanguage(std::move(lang), search);
    const std::string shortId = id.substr(0, 2);
    const std::string p = search.ProgramFolder + "/";
    const std::string& n = search.ProgramName;
    const std::string l = ResolveLanguagesDirectory() + "/";
    const std::string file = ChangeFileExt(n, extension);
    const auto named = [&](const std::string& language) {
        return ChangeFileExt(n, "." + language) + extension;
    };
    const std::vector<std::string> candidates = {
        p + id + "/" + file,
        p + "languages/" + id + "/" + file,
        p + "locale/" + id + "/" + file,
        p + "locale/" + id + "/LC_MESSAGES/" + file,
        l + named(shortId),
        l + "Kavenda." + shortId + extension,
        p + shortId + "/" + file,
        p + "languages/" + shortId + "/" + file,
        p + "locale/" + shortId + "/" + file,
        p + "locale/" + shortId + "/LC_MESSAGES/" + file,
        p + named(id),
        p + "locale/" + named(id),
        p + "languages/" + named(id),
        p + named(shortId),
        p + "locale/" + named(shortId),
        p + "languages/" + named(shortId),
    };
    for (const std::string& candidate : candidates) {
        if (IsFile(candidate)) {
            return candidate;
        }
    }
    return IsFile(p + file) ? p + file : std::string();
}

bool TranslateResourceStrings(const std::string& fileName) {
    if (fileName.empty() || !IsFile(fileName)) {
        return false;
    }
    ReplaceUnit(std::string(), TranslationsOf(fileName, std::string()), nullptr);
    return true;
}

bool TranslateUnitResourceStrings(const std::string& unitName, const std::string& fileName) {
    if (unitName.empty() || fileName.empty() || !IsFile(fileName)) {
        return false;
    }
    const std::string prefix = LowerCase(unitName) + ".";
    ReplaceUnit(prefix, TranslationsOf(fileName, prefix), nullptr);
    return true;
}

bool KeepsItsTexts(const std::string& name, std::int32_t tag) {
    return tag == -1000 || (!name.empty() && (name.front() == '_' || name.back() == '_'));
}

TPOTranslator::TPOTranslator(const std::string& fileName)
    : poFile_(std::make_unique<TPOFile>(fileName, true)) {}

void TPOTranslator::TranslateStringProperty(const TTranslatableProperty& property, std::string& content) {
    if (!poFile_) {
        return;
    }
    if (CurrentLanguageFile() != poFile_->ReferenceIndexFile()) {
        poFile_->BuildReferenceIndex(CurrentLanguageFile());
    }
    if (property.Identifier.empty()) {
        return;
    }
    const std::string translation = TrimText(poFile_->Translate(property.Identifier, std::string()));
    if (KeepsItsTexts(property.InstanceName, property.InstanceTag)) {
        return;
    }
    if (!translation.empty()) {
        content = translation;
        return;
    }
    // An entry without translation takes the window back to the file's untranslated text.
    if (const std::string source = TrimText(poFile_->FindSourceText(property.Identifier)); !source.empty()) {
        content = source;
    }
}

TDefaultTranslator::TDefaultTranslator(const std::string& fileName)
    : moFile_(std::make_unique<TMOFile>(fileName)) {}

void TDefaultTranslator::TranslateStringProperty(const TTranslatableProperty& property,
                                                 std::string& content) {
    if (property.Identifier.empty()) {
        return;
    }
    std::string translation = moFile_->Translate(property.Identifier + ContextSeparator + content);
    if (translation.empty() && !content.empty()) { // the empty source text is the catalogue's header
        translation = moFile_->Translate(content);
    }
    if (!translation.empty()) {
        content = translation;
    }
}

TUpdateTranslator* CurrentTranslator() {
    return currentTranslator.get();
}

const std::string& CurrentLanguageFile() {
    return currentLanguageFile;
}

void SetOpenFormsTranslator(std::function<void()> translateOpenForms) {
    openFormsTranslator = std::move(translateOpenForms);
}

void SetTranslationLanguage(const std::string& lang, const TLanguageSearch& search) {
    const std::string poFile = FindLanguageFile(".po", lang, search);
    Log(nullptr, "Locale file name: " + poFile);
    std::unique_ptr<TUpdateTranslator> translator;
    std::string languageFile;
    if (!poFile.empty()) {
        TranslateResourceStrings(poFile);
        const fs::path path(poFile);
        const std::string name = path.filename().string();
        if (const auto dot = name.find('.'); dot != std::string::npos && dot > 0) {
            TranslateUnitResourceStrings("LCLStrConsts",
                                         (path.parent_path() / ("sysstrs" + name.substr(dot))).string());
        }
        translator = std::make_unique<TPOTranslator>(poFile);
        languageFile = poFile;
    } else if (const std::string moFile = FindLanguageFile(".mo", lang, search); !moFile.empty()) {
        auto catalogue = std::make_shared<const TMOFile>(moFile);
        ReplaceUnit(std::string(), {}, catalogue);
        const fs::path path(moFile);
        const std::string name = path.filename().string();
        if (const auto dot = name.find('.'); dot != std::string::npos && dot > 0) {
            const fs::path platform = path.parent_path() / ("lclstrconsts" + name.substr(dot));
            if (IsFile(platform.string())) {
                ReplaceUnit("lclstrconsts.", {}, std::make_shared<const TMOFile>(platform.string()));
            }
        }
        translator = std::make_unique<TDefaultTranslator>(moFile);
        languageFile = moFile;
    }
    if (!translator) {
        return;
    }
    currentTranslator = std::move(translator);
    currentLanguageFile = languageFile;
    InstallPlatformTranslations(ChosenLanguage(lang, search));
    if (!lang.empty() && openFormsTranslator) {
        openFormsTranslator();
    }
}

void FinalizeTranslations() {
    InstallPlatformTranslations(std::string());
    currentTranslator.reset();
    currentLanguageFile.clear();
    ReplaceUnit(std::string(), {}, nullptr);
}
