// ASCII case folding for the console tools' file names and extensions.
#pragma once

#include <string>

namespace toolfiles {

inline std::string lowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace toolfiles
