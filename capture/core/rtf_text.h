// Rich-text (RTF) pages as HTML for the program's text views: paragraphs, bold, italic, underline and the
// characters of the page's code page and of Unicode escapes; tables of fonts, colours, styles and
// pictures are left out.
#pragma once

#include <string>

// The page as an HTML fragment in UTF-8. A text that is no RTF is shown as plain text.
std::string RtfToHtml(const std::string& rtf);
