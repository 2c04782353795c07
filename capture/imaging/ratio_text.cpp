#include "imaging/ratio_text.h"

#include <clocale>
#include <cmath>

namespace {

struct RatioName {
    int hundredths;
    const char* name;
    const char* description;
};

// In the order they are tried.
constexpr RatioName Ratios[] = {
    {276, "11:4", ""},
    {266, "8:3", ""},
    {237, "21:9", ""},
    {233, "21:9", ""},
    {239, "", "35mm anamorphic post-1970"},
    {235, "", "35mm anamorphic pre-1970"},
    {220, "11:5", "70mm standard"},
    {210, "21:10", ""},
    {185, "", "35mm standard"},
    {178, "16:9", "Widescreen video"},
    {175, "7:4", ""},
    {166, "5:3", "Super16 format"},
    {160, "8:5", ""},
    {156, "14:9", ""},
    {150, "3:2", ""},
    {143, "", "IMAX format"},
    {137, "", "Academy ratio"},
    {133, "4:3", ""},
    {125, "5:4", ""},
};

std::string DecimalSeparator() {
    const std::lconv* conv = std::localeconv();
    return conv && conv->decimal_point && *conv->decimal_point ? conv->decimal_point : ".";
}

} // namespace

std::string AspectRatioToStr(int width, int height, bool withDescription) {
    if (width == 0 || height == 0)
        return std::string();
    const long long hundredths = std::llround(std::nearbyint(double(width) / height * 100));
    const long long whole = hundredths / 100, fraction = std::llabs(hundredths % 100);
    std::string text = (hundredths < 0 && whole == 0 ? "-" : "") + std::to_string(whole);
    if (fraction != 0) {
        std::string digits = fraction < 10 ? "0" + std::to_string(fraction) : std::to_string(fraction);
        if (digits.back() == '0')
            digits.pop_back();
        text += DecimalSeparator() + digits;
    }
    text += ":1";
    for (const RatioName& r : Ratios)
        if (r.hundredths == hundredths) {
            if (*r.name)
                text += std::string(" (") + r.name + ")";
            if (withDescription && *r.description)
                text += std::string(" ") + r.description;
            break;
        }
    return text;
}
