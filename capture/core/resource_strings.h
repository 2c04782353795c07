// The program's translatable texts: each has a name ("<unit>.<name>", any case) and an English text.
#pragma once

#include <string>

struct TResourceString {
    const char* Name;
    const char* Default;

    // The text in the current language: the translation loaded for the name, else the English text.
    // Safe to call from any thread.
    std::string Text() const;
};
