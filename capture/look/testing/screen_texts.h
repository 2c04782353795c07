// The texts a user sees on the screen, collected from the shown windows as they are drawn (not through
// the translator's own walk): a window's title and the text of every visible control, each under the
// window's name and the control's place in it. Two walks of the same windows in two languages show which
// texts stayed as they were.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

class QWidget;

class TScreenTexts {
public:
    // Shows Window when hidden, lets it lay out and paint, and records its title and what its visible
    // controls show: labels, buttons, check boxes, the look's captions, group titles, tabs, the shown item
    // of a list box, the rows and headers of lists and tables, an empty edit's placeholder and the items
    // of the menu bar's menus. Under "<name>: <control path>".
    void Visit(QWidget* window, const std::string& name);

    // Place -> text, of every walk so far (a later visit of a place replaces its text).
    std::map<std::string, std::string> Texts;
};

// The texts that a language switch should have changed: places of Translated showing the same text as
// in English, when that text has a word in it and is neither data (IsData of the place and text) nor written the same in the
// language (SameInLanguage). One "<place>: "<text>"" a line.
std::vector<std::string> UnchangedTexts(const TScreenTexts& english, const TScreenTexts& translated,
                                        const std::function<bool(const std::string& place, const std::string& text)>& isData,
                                        const std::function<bool(const std::string&)>& sameInLanguage);

// The places that the way back to English left in the other language: their text in Back is the one of
// Translated and not the one of English, as "<place>: "<english>" -> "<back>"" lines. Places that
// changed for other reasons (a camera's state) and data are no concern of the language and are left out.
std::vector<std::string> TextsLeftTranslated(const TScreenTexts& english, const TScreenTexts& translated,
                                             const TScreenTexts& back,
                                             const std::function<bool(const std::string& place, const std::string& text)>& isData);

// Text is data the same in every language: it holds a path or a file name, is a number with its unit,
// or is a name of one of the programs, a product, a maker or a format (also after a port "<n>: ", or with
// a version "v." after the name).
bool IsDataText(const std::string& text);

// The texts of a language file (PO) that the language writes the same as English.
std::function<bool(const std::string&)> SameInLanguageFile(const std::string& poFile);
