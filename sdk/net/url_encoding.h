// Percent-encoding for addresses and form data, and the one start-up of the transfer library.
#pragma once

#include <string>

// Letters, digits and the characters of Kept stay; with SpaceAsPlus a blank becomes "+"; every other
// byte becomes "%XX" (upper-case hexadecimal).
std::string PercentEncode(const std::string& text, const std::string& kept, bool spaceAsPlus = false);

// Starts libcurl once for the process.
void CurlGlobalInit();
