// For tests: the translatable texts of a program (its resource strings, read from the sources) checked
// against a language file, and a language file against the English one.
#pragma once

#include "core/po_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

// Identifier (lower case) -> English text.
using TTranslatableTexts = std::map<std::string, std::string>;

namespace translation_check {

// The value of a C string literal's body (the common escapes).
inline std::string Unescaped(const std::string& body) {
    std::string text;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '\\' || i + 1 == body.size()) {
            text += body[i];
            continue;
        }
        const char next = body[++i];
        text += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
    }
    return text;
}

inline std::string LowerCopy(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

} // namespace translation_check

// A text a translation has to carry: one with a word in it (two letters in a row), not a number, a sign
// or a value such as "R:0, G:0, B:0".
inline bool IsWordText(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (std::isalpha(static_cast<unsigned char>(text[i])) &&
            std::isalpha(static_cast<unsigned char>(text[i + 1]))) {
            return true;
        }
    }
    return false;
}

// Every resource string defined in the sources below Folders: `TResourceString name{"id", "text" ...}`,
// and the edit commands' display names under their keys.
inline TTranslatableTexts ResourceStringsInSources(const std::vector<std::filesystem::path>& folders) {
    static const std::regex definition(
        R"re(TResourceString\s+\w+\s*\{\s*"([^"]+)"\s*,\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\})re");
    static const std::regex piece(R"re("((?:[^"\\]|\\.)*)")re");
    TTranslatableTexts found;
    for (const auto& folder : folders) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h") ||
                entry.path().string().find("/tests/") != std::string::npos) {
                continue;
            }
            std::ifstream in(entry.path());
            const std::string source(std::istreambuf_iterator<char>(in), {});
            for (auto it = std::sregex_iterator(source.begin(), source.end(), definition);
                 it != std::sregex_iterator(); ++it) {
                std::string text;
                const std::string pieces = (*it)[2];
                for (auto p = std::sregex_iterator(pieces.begin(), pieces.end(), piece);
                     p != std::sregex_iterator(); ++p) {
                    text += translation_check::Unescaped((*p)[1]);
                }
                found[translation_check::LowerCopy((*it)[1])] = text;
            }
            // The edit commands' kinds: {action, "Name", "Display name", "key", ...}.
            static const std::regex kind(
                R"re(TEditCommandKind\s+\w+\s*\{\s*\w+\s*,\s*"[^"]*"\s*,\s*"([^"]*)"\s*,\s*"([^"]+)")re");
            for (auto it = std::sregex_iterator(source.begin(), source.end(), kind);
                 it != std::sregex_iterator(); ++it) {
                found[translation_check::LowerCopy((*it)[2])] = (*it)[1];
            }
        }
    }
    return found;
}

// The identifiers of Texts that the language file does not translate, each with its English text.
inline std::vector<std::string> MissingTranslations(const TTranslatableTexts& texts,
                                                    const std::string& poFile) {
    const TPOFile file(poFile, false);
    std::map<std::string, bool> translated;
    for (const auto& item : file.Items()) {
        translated[item->IdentifierLow] = !item->Translation.empty();
    }
    std::vector<std::string> missing;
    for (const auto& [identifier, text] : texts) {
        if (!translated[identifier]) {
            missing.push_back(identifier + " \"" + text + "\"");
        }
    }
    return missing;
}

// The entries of a translation that the English file lacks (or holds with another source text): without
// them the way back to English leaves those texts translated. One "<identifier> "<text>"" each.
inline std::vector<std::string> EntriesMissingInEnglish(const std::string& translatedFile,
                                                        const std::string& englishFile) {
    const TPOFile translated(translatedFile, true);
    const TPOFile english(englishFile, true);
    std::map<std::string, std::string> sources;
    for (const auto& item : english.Items()) {
        sources[item->IdentifierLow] = item->SourceText;
    }
    std::vector<std::string> missing;
    for (const auto& item : translated.Items()) {
        const auto found = sources.find(item->IdentifierLow);
        if (found == sources.end() || found->second != item->SourceText) {
            missing.push_back(item->IdentifierLow + " \"" + item->SourceText + "\"");
        }
    }
    return missing;
}

inline void WriteLanguageTemplate(const TTranslatableTexts& texts);

// A program folder in Folder in which this test finds the language files of Program as a program of
// that name would in Shipped: the shipped files, the English file and the languages folder with the
// translations under this test's name (a program looks for "<its name>.po" and "<its name>.<lang>.po").
inline std::filesystem::path ProgramFolderFor(const std::string& program, const std::filesystem::path& shipped,
                                              const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    const std::string self = fs::read_symlink("/proc/self/exe").filename().string();
    fs::create_directories(folder / "languages");
    for (const auto& entry : fs::directory_iterator(shipped)) {
        if (entry.path().filename() != "languages") {
            fs::create_symlink(entry.path(), folder / entry.path().filename());
        }
    }
    for (const auto& entry : fs::directory_iterator(shipped / "languages")) {
        const std::string name = entry.path().filename().string();
        const fs::path target = folder / "languages" / name;
        if (name.rfind(program + ".", 0) == 0) {
            fs::create_symlink(entry.path(), folder / "languages" / (self + name.substr(program.size())));
        } else {
            fs::create_symlink(entry.path(), target);
        }
    }
    fs::copy_file(shipped / (program + ".po"), folder / (self + ".po"));
    return folder;
}

// Every text has a translation in the language file; the failure lists the ones without.
inline void ExpectAllTranslated(const TTranslatableTexts& texts, const std::string& poFile) {
    WriteLanguageTemplate(texts);
    const std::vector<std::string> missing = MissingTranslations(texts, poFile);
    std::string list;
    for (const std::string& entry : missing) {
        list += "  " + entry + "\n";
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " texts without a translation in " << poFile << ":\n"
                                 << list;
}

// With the environment's KAVENDA_LANGUAGE_TEMPLATE set, writes Texts there as an untranslated language
// file: the way the English file and the start of a new translation are made.
inline void WriteLanguageTemplate(const TTranslatableTexts& texts) {
    const char* target = std::getenv("KAVENDA_LANGUAGE_TEMPLATE");
    if (!target || !*target) {
        return;
    }
    const auto quoted = [](const std::string& text) {
        std::string out = "\"";
        for (const char c : text) {
            out += c == '"'    ? "\\\""
                   : c == '\\' ? "\\\\"
                   : c == '\n' ? "\\n"
                   : c == '\r' ? "\\r"
                               : std::string(1, c);
        }
        return out + "\"";
    };
    std::ofstream out(target, std::ios::binary);
    out << "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n";
    for (const auto& [identifier, text] : texts) {
        out << "\n#: " << identifier << "\nmsgid " << quoted(text) << "\nmsgstr \"\"\n";
    }
}
