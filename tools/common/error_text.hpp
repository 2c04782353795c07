// The text of a library's error for a tool's error line.
#pragma once

#include <string>

namespace toolfiles {

// One line, without the source location the image library puts before its message
// ("OpenCV(4.6.0) /build/.../matrix.cpp:250: error: (-215:Assertion failed) u != 0 in function 'create'"
// gives "(-215:Assertion failed) u != 0 in function 'create'").
inline std::string libraryErrorText(std::string text)
{
    const std::string::size_type error = text.find(": error: ");
    if (text.rfind("OpenCV(", 0) == 0 && error != std::string::npos)
        text.erase(0, error + 9);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    for (char& c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return text;
}

} // namespace toolfiles
