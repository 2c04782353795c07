// Colour corrections of the main shot: sharpening, saturation in a linearised 16-bit hue, saturation and
// lightness space, per-channel offsets and contrast, all as table look-ups in one pass.
#include "clipora2/colour_corrections.hpp"
#include "clipora2/console.hpp"

#include "clipora2/rounding.hpp"
#include "clipora2/row_bands.hpp"
#include "clipora2/timing.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace clipora2 {

namespace {

int clampWord(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, 0, 65535));
}

uchar clampByte(int value)
{
    return static_cast<uchar>(std::clamp(value, 0, 255));
}

void printStep(const char* name, bool on)
{
    clipora2::console() << "    " << name << (on ? ": ON" : ": OFF") << std::endl;
}

} // namespace

void ImageOperations::buildGammaTables(float exponent)
{
    if (exponent == 1.0f) {
        for (int i = 0; i < 256; ++i)
            toLinear[static_cast<std::size_t>(i)] = static_cast<uint16_t>(i * 257);
        for (int j = 0; j < 65536; ++j)
            fromLinear[static_cast<std::size_t>(j)] = static_cast<uint8_t>(j / 256);
        return;
    }
    const double g = exponent;
    const float k = static_cast<float>(65535.0 / std::pow(255.0, g));
    for (int i = 0; i < 256; ++i) {
        const float value = static_cast<float>(roundAway(std::pow(static_cast<double>(i), g) * k));
        toLinear[static_cast<std::size_t>(i)] = static_cast<uint16_t>(static_cast<int>(value));
    }
    int from = 0;
    for (int i = 0; i < 256; ++i) {
        const int upTo =
            i < 255 ? static_cast<int>(static_cast<float>(roundAway(std::pow(i + 0.5, g) * k))) : 65536;
        for (int j = from; j < std::min(upTo, 65536); ++j)
            fromLinear[static_cast<std::size_t>(j)] = static_cast<uint8_t>(i);
        from = std::max(from, upTo);
    }
    fromLinear[0] = 0;
}

Hsl16 ImageOperations::toHsl16(uchar blue, uchar green, uchar red) const
{
    const int64_t b = toLinear[blue];
    const int64_t g = toLinear[green];
    const int64_t r = toLinear[red];
    const int64_t max = std::max({b, g, r});
    const int64_t min = std::min({b, g, r});
    const int64_t d = max - min;
    Hsl16 result{0, 0, static_cast<int>((max + min) / 2)};
    if (max == min)
        return result;
    int64_t hue = 0;
    if (max == r)
        hue = (g - b) * 10922 / d;
    else if (max == g)
        hue = (b - r) * 10922 / d + 21845;
    else
        hue = (r - g) * 10922 / d + 43690;
    result.hue = static_cast<int>(static_cast<uint16_t>(hue & 0xFFFF));
    const uint32_t sum = static_cast<uint32_t>(max + min);
    const uint32_t q = sum < 65536 ? sum + 1 : 131072 - sum;
    result.saturation = static_cast<int>(std::min<uint32_t>(65535, static_cast<uint32_t>(d * 65536) / q));
    return result;
}

std::array<int, 3> ImageOperations::fromHsl16(int hue, int saturation, int lightness) const
{
    if (saturation == 0)
        return {lightness, lightness, lightness};
    const int64_t s = saturation;
    const int64_t l = lightness;
    int64_t q = l > 32767 ? s - ((s / 2) * (l / 2)) / 16384 + l : ((l / 2) * ((s + 65535) / 2)) >> 14;
    q = std::min<int64_t>(q, 65535);
    const int64_t p = std::min<int64_t>(2 * l - q, 65535);
    const int64_t h = (3 * static_cast<int64_t>(hue)) / 4;
    const auto channel = [p, q](int64_t t) {
        if (t < 8192)
            return clampWord(p + (((q - p) * t + 4096) >> 13));
        if (t < 24576)
            return clampWord(q);
        if (t < 32768)
            return clampWord(p + (((q - p) * (32768 - t) + 4096) >> 13));
        return clampWord(p);
    };
    const int64_t t1 = h > 32768 ? h - 32768 : h + 16384;
    const int64_t t2 = t1 + 16384 <= 49152 ? t1 + 16384 : t1 - 32768;
    return {channel(t2), channel(h), channel(t1)};
}

void ImageOperations::correctPixels(cv::Mat& picture, const ColourSettings& settings)
{
    buildGammaTables(1.7f);

    // Saturation gain; a range of zero width leaves the saturation alone.
    const int satValue = settings.saturation[0];
    const int satMin = settings.saturation[1];
    const int satMax = settings.saturation[2];
    int n = 150;
    if (satMax != satMin) {
        const float v = static_cast<float>(satMin < 0 ? std::abs(satMin) + satValue : satValue);
        n = static_cast<int>(std::nearbyint(v * (300.0f / static_cast<float>(satMax - satMin))));
    }
    const bool saturationOn = n != 150;
    printStep("Satyryczny rosol z kaczki", saturationOn);
    const int64_t gain =
        static_cast<int64_t>(std::nearbyint(std::exp((n / 300.0 - 0.5) * 4) * 4096));

    const int s = settings.sharpening;
    const bool sharpeningOn = s != 0;
    // The sharpening reads the pixels as they were.
    cv::Mat original;
    if (sharpeningOn) {
        original.create(picture.size(), picture.type());
        Graphics::forRowBands(picture.rows, [&](const cv::Range& rows) {
            cv::Mat target = original.rowRange(rows.start, rows.end);
            picture.rowRange(rows.start, rows.end).copyTo(target);
        });
    }
    std::array<int, 256> positive{}, negative{};
    if (sharpeningOn) {
        clipora2::console() << "    Szarpanie wieprzowiny: ON " << std::endl;
        const int f = s >= 100 ? 1 : 100 - s;
        for (int i = 0; i < 256; ++i) {
            positive[static_cast<std::size_t>(i)] = (800 * i) / f;
            negative[static_cast<std::size_t>(i)] = (positive[static_cast<std::size_t>(i)] - 8 * i + 4) >> 3;
        }
    } else {
        printStep("Szarpanie wieprzowiny", false);
    }

    const auto& o = settings.offsets;
    const bool offsetsOn = (o[0] != 0 || o[1] != 0 || o[2] != 0) && o[4] != o[3];
    printStep("Galaretka z kurczaka", offsetsOn);
    std::array<std::array<uchar, 256>, 3> offsetTables{}; // blue, green, red
    std::array<bool, 3> offsetApplies{false, false, false};
    if (offsetsOn) {
        const double w = 255.0 / (o[4] - o[3]);
        const int mid = roundAwayInt((o[4] + o[3]) * 0.5);
        const int channelOffset[3] = {roundAwayInt(w * o[2]), roundAwayInt(w * o[1]), roundAwayInt(w * o[0])};
        for (std::size_t c = 0; c < 3; ++c) {
            offsetApplies[c] = channelOffset[c] != mid;
            for (int i = 0; i < 256; ++i)
                offsetTables[c][static_cast<std::size_t>(i)] = clampByte(i + channelOffset[c]);
        }
    }

    const int c = settings.contrast;
    const bool contrastOn = c != 0;
    printStep("Konspiracja kotow", contrastOn);
    std::array<uchar, 256> contrastTable{};
    for (int i = 0; i < 256; ++i)
        contrastTable[static_cast<std::size_t>(i)] =
            clampByte(static_cast<int>(std::nearbyint((i / 255.0) * (255 + 2 * c) - c)));

    const int step = picture.channels();
    const int rows = picture.rows;
    const int cols = picture.cols;
    // A row's pixels depend on that row and the original rows around it alone: bands of rows side by side.
    Graphics::forRowBands(rows, [&](const cv::Range& band) {
        for (int y = band.start; y < band.end; ++y) {
            uchar* row = picture.ptr<uchar>(y);
            for (int x = 0; x < cols; ++x) {
                if (sharpeningOn && y >= 1 && y <= rows - 2 && x <= cols - 3) {
                    uchar* target = row + (x + 1) * step;
                    for (int ch = 0; ch < 3; ++ch) {
                        int sum = 0;
                        for (int dy = -1; dy <= 1; ++dy) {
                            const uchar* source = original.ptr<uchar>(y + dy);
                            for (int dx = 0; dx <= 2; ++dx) {
                                if (dy != 0 || dx != 1)
                                    sum += negative[source[(x + dx) * step + ch]];
                            }
                        }
                        const int centre = original.ptr<uchar>(y)[(x + 1) * step + ch];
                        target[ch] = clampByte((positive[static_cast<std::size_t>(centre)] - sum + 4) >> 3);
                    }
                }
                uchar* pixel = row + x * step;
                if (saturationOn) {
                    Hsl16 hsl = toHsl16(pixel[0], pixel[1], pixel[2]);
                    hsl.saturation = clampWord((static_cast<int64_t>(hsl.saturation) * gain) >> 12);
                    const std::array<int, 3> bgr = fromHsl16(hsl.hue, hsl.saturation, hsl.lightness);
                    for (int ch = 0; ch < 3; ++ch)
                        pixel[ch] = fromLinear[static_cast<std::size_t>(bgr[static_cast<std::size_t>(ch)])];
                }
                if (offsetsOn) {
                    for (std::size_t ch = 0; ch < 3; ++ch) {
                        if (offsetApplies[ch])
                            pixel[ch] = offsetTables[ch][pixel[ch]];
                    }
                }
                if (contrastOn) {
                    for (int ch = 0; ch < 3; ++ch)
                        pixel[ch] = contrastTable[pixel[ch]];
                }
            }
        }
    });
}

void ImageOperations::applyCorrections(cv::Mat& picture, const ColourSettings& settings)
{
    const Stopwatch clock;
    const auto& o = settings.offsets;
    const bool neutral = settings.contrast == 0 && settings.sharpening == 0 && settings.saturation[0] == 0 &&
                         o[0] == 0 && o[1] == 0 && o[2] == 0 && settings.brightness[0] == 32767;
    clipora2::console() << "  Inspiracje kulinarne: " << (neutral ? "OFF" : "ON") << std::endl;
    if (!neutral)
        correctPixels(picture, settings);
    clipora2::console() << "  T: " << clock.text() << std::endl;
}

} // namespace clipora2
