// Colour corrections of the main shot: sharpening, saturation in a linearised 16-bit hue, saturation and
// lightness space, per-channel offsets and contrast, all as table look-ups in one pass.
#pragma once

#include <opencv2/core.hpp>

#include <array>
#include <cstdint>

namespace clipora2 {

struct Hsl16 {
    int hue, saturation, lightness;
};

struct ColourSettings {
    std::array<int16_t, 3> saturation{0, -100, 100};    // value, minimum, maximum
    std::array<uint16_t, 3> brightness{32767, 0, 65535}; // value, minimum, maximum (decides ON/OFF only)
    int contrast = 0;
    int sharpening = 0;
    std::array<int, 5> offsets{0, 0, 0, -127, 128}; // red, green, blue, minimum, maximum
};

class ImageOperations {
public:
    virtual ~ImageOperations() = default;

    // Prints whether anything is to be done, corrects the 8-bit BGR picture in place, prints the time.
    void applyCorrections(cv::Mat& picture, const ColourSettings& settings);
    void correctPixels(cv::Mat& picture, const ColourSettings& settings);

    void buildGammaTables(float exponent);
    Hsl16 toHsl16(uchar blue, uchar green, uchar red) const;
    // 16-bit blue, green, red.
    std::array<int, 3> fromHsl16(int hue, int saturation, int lightness) const;

    std::array<uint16_t, 256> toLinear{};
    std::array<uint8_t, 65536> fromLinear{};
};

} // namespace clipora2
