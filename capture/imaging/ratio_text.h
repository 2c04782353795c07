// The text of a picture's aspect ratio, such as "1.78:1 (16:9) Widescreen video".
#pragma once

#include <string>

// Empty when a side is 0. The ratio rounded to two decimals, in its shortest form with the locale's
// decimal separator, then ":1", the ratio's name in brackets where it has one, and its description
// when asked for and known.
std::string AspectRatioToStr(int width, int height, bool withDescription);
