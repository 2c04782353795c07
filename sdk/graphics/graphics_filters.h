// The graphics library's filters and writer as the image-tools host loads them at run time
// (libgraphics.so): beautify, hue and saturation, and the picture writer.
#pragma once

#include <opencv2/core.hpp>

#include <cstdint>

extern "C" {

// The adjustment of hue_sat: a record exchanged with the library, 40 bytes without padding.
struct HueSatAdjustment {
    std::int32_t low_range;    // start of the hue range, degrees 0..360
    std::int32_t high_range;   // end of the hue range; below low_range the range runs through 0
    std::int32_t low_overlap;  // where the soft edge below the range begins, degrees
    std::int32_t high_overlap; // where the soft edge above the range ends, degrees
    double hue;                // -180..180
    double saturation;         // -100..100
    double lightness;          // -100..100
};
static_assert(sizeof(HueSatAdjustment) == 40, "the record is exchanged with the library");

#define KV_GRAPHICS_EXPORT __attribute__((visibility("default")))

// Beautifies source into destination (they may be the same matrix, 8-bit with three or four channels)
// inside the mask (8-bit, one channel, 255 selected), its edge softened over feather pixels. Level 0..100;
// level 0 changes nothing. Returns 0, or -1 for arguments it cannot use (then nothing is changed).
KV_GRAPHICS_EXPORT std::int32_t beauty_filter(cv::Mat* source, cv::Mat* destination, std::int32_t* level,
                                              cv::Mat* mask, std::int32_t* feather);

// Adjusts the hues of source inside the record's range into result (size and type of source). Colorize
// takes the record's hue and saturation as the target colour. On return mask is an 8-bit mask of the
// source's size, non-zero where result is to be taken (the given selection, widened by feather).
// Returns 0, or -1 for arguments it cannot use (result and mask are then left empty).
KV_GRAPHICS_EXPORT std::int32_t hue_sat(cv::Mat* source, cv::Mat* result, cv::Mat* mask,
                                        HueSatAdjustment* adjustment, std::uint8_t* colorize,
                                        std::int32_t* feather);

// Writes the picture to the UTF-32 path in the format its extension names; formats without
// transparency get the picture over white. The resolution (dots per inch) is accepted for the callers'
// argument list; the files carry their format's default density. Returns 1 when the file was written,
// else 0. Never throws.
KV_GRAPHICS_EXPORT std::int32_t im_write(const wchar_t* path, const cv::_InputArray* image,
                                         std::int32_t resolution);
}
