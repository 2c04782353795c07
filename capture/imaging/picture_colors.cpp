#include "imaging/picture_colors.h"

#include "imaging/picture_tables.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Decimal integer with optional leading blanks and sign, nothing after it.
bool ParseInteger(const std::string& text, long long& value) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.size())
        return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])) || v > 100000000000LL)
            return false;
        v = v * 10 + (text[i] - '0');
    }
    value = negative ? -v : v;
    return true;
}

uint8_t ChannelOrDefault(const std::string& part) {
    long long v = 0;
    return ParseInteger(part, v) ? uint8_t(v & 0xFF) : 255;
}

} // namespace

TBGRAPixel StrToBGRAPixel(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (parts.size() != 4)
        return BGRAWhite;
    return BGRA(ChannelOrDefault(parts[0]), ChannelOrDefault(parts[1]), ChannelOrDefault(parts[2]),
                ChannelOrDefault(parts[3]));
}

std::string BGRAPixelToStr(TBGRAPixel pixel) {
    return std::to_string(pixel.red) + "," + std::to_string(pixel.green) + "," + std::to_string(pixel.blue) +
           "," + std::to_string(pixel.alpha);
}

TColor BlendColors(TColor color1, TColor color2, int64_t percentage) {
    const double p = double(percentage) / 10000.0;
    auto mix = [p](uint8_t a, uint8_t b) {
        return uint8_t(std::clamp(std::nearbyint(a + p * (b - a) / 100.0), 0.0, 255.0));
    };
    return RGBToColor(mix(Red(color1), Red(color2)), mix(Green(color1), Green(color2)),
                      mix(Blue(color1), Blue(color2)));
}

TColor InvertColor(TColor color) {
    return RGBToColor(uint8_t(255 - Red(color)), uint8_t(255 - Green(color)), uint8_t(255 - Blue(color)));
}

float FastSqrt(float x) {
    int32_t i;
    std::memcpy(&i, &x, sizeof i);
    i = (i - 0x3F800000) / 2 + 0x3F800000;
    float r;
    std::memcpy(&r, &i, sizeof r);
    return r;
}

float ColorDistance(TBGRAPixel color1, TBGRAPixel color2, int channelMode) {
    const int dr = color1.red - color2.red, dg = color1.green - color2.green, db = color1.blue - color2.blue;
    switch (channelMode) {
    case 1:
        return FastSqrt(float(SquareTable(dr)));
    case 2:
        return FastSqrt(float(SquareTable(dg)));
    case 3:
        return FastSqrt(float(SquareTable(db)));
    default:
        return FastSqrt(float(SquareTable(dr) + SquareTable(dg) + SquareTable(db)));
    }
}

bool IsNumericKey(char key, bool editingKeys, bool decimals) {
    if (key >= '0' && key <= '9')
        return true;
    if (!editingKeys)
        return false;
    return key == 8 || (decimals && key == ',');
}
