// The tool's own rounding: nearest with halves away from zero, as its formulas are defined.
#pragma once

#include <cmath>

namespace clipora2 {

// The tool's formulas round halves away from zero (not to even); this is the one place that does so.
inline double roundAway(double value)
{
    return std::round(value);
}

inline int roundAwayInt(double value)
{
    return static_cast<int>(std::round(value));
}

} // namespace clipora2
