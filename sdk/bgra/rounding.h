// Rounding of the pixel rules: to the nearest whole number, halves to even, as nearbyint does in the
// default rounding mode, without a library call per value.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

inline double RoundHalfEven(double v) {
    // Below 2^51 adding 1.5 * 2^52 leaves no fraction bits, so the sum is rounded as nearbyint rounds.
    constexpr double Shift = 6755399441055744.0;
    return std::fabs(v) < 2251799813685248.0 ? (v + Shift) - Shift : v;
}

// rint(v) limited to 0..255.
inline uint8_t RoundToByte(double v) {
    return uint8_t(std::clamp(RoundHalfEven(v), 0.0, 255.0));
}
