// Translation of the windows: every text property of a window and its named controls in the current
// language.
#pragma once

#include <string>
#include <utility>
#include <vector>

class QObject;

// Translates a window (or control) and the named controls and actions below it through the current
// translator. A property's identifier is the window's class name, the control's name and the property's
// name joined by "." ("TInfoWindowForm.btnOK.Caption"): "Caption" is a window's title or a control's
// text, "Hint" its tool tip, "Text" and "TextHint" an edit's text and placeholder, "Columns[i].Caption" a
// list's column caption. A control whose name begins or ends with "_", or whose dynamic property "Tag" is
// -1000, keeps its texts, and so do the parts Qt builds into its controls ("qt_..."), though the controls
// inside them are translated. Windows of their own below it are left to their own translation.
void TranslateComponent(QObject* component);
// The texts TranslateComponent would translate, with the identifier of each: (identifier, current text)
// of every non-empty text property, in the order they are visited; an edit's typed text left out.
std::vector<std::pair<std::string, std::string>> TranslatableProperties(QObject* component);
// Translates every open window again, then sends each a QEvent::LanguageChange, which reaches every
// control below it: a control that writes texts itself writes them again there.
void TranslateOpenForms();

// Lets a language change translate the open windows again; the finalisation also frees the translator.
void InitFormTranslation();
void FinalizeFormTranslation();
