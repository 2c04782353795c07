// Rounding and the small integer rules the image view's geometry is written in.
#pragma once

#include "bgra/geometry.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace imageview_math {

// The integer of a decimal text (optional sign, no blanks); EConvertError "\"<text>\" is an invalid
// integer" otherwise.
std::int32_t StrToInt(const std::string& text);

// To the nearest integer, halves to even.
inline int Rnd(double value) {
    return int(std::nearbyint(value));
}
// Toward zero.
inline int Trunc(double value) {
    return int(std::trunc(value));
}

// Direction bits from a to b: 4 left, 8 right, 1 up, 2 down; 0 for equal points.
inline std::int32_t GetDragDirection(TPoint a, TPoint b) {
    std::int32_t dir = 0;
    if (b.x < a.x)
        dir |= 4;
    if (b.x > a.x)
        dir |= 8;
    if (b.y < a.y)
        dir |= 1;
    if (b.y > a.y)
        dir |= 2;
    return dir;
}

// The crop area's corner anchors: top-left 5, bottom-left 6, top-right 9, bottom-right 10.
inline bool IsCornerAnchor(std::int32_t anchor) {
    return anchor == 5 || anchor == 6 || anchor == 9 || anchor == 10;
}

inline std::int32_t GreatestCommonDivisor(std::int32_t a, std::int32_t b) {
    return b == 0 ? a : GreatestCommonDivisor(b, a % b);
}

} // namespace imageview_math
