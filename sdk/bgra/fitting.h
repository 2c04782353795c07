// Fitting a picture into room for it.
#pragma once

#include "bgra/geometry.h"

#include <algorithm>
#include <cmath>

// The largest size within Room that keeps Picture's proportions, at least 1 by 1; Room itself for a
// picture without area.
inline TSize FitInto(TSize picture, TSize room) {
    if (picture.cx <= 0 || picture.cy <= 0) {
        return room;
    }
    const double scale = std::min(double(room.cx) / picture.cx, double(room.cy) / picture.cy);
    return TSize{std::max(1, int(std::lround(picture.cx * scale))), std::max(1, int(std::lround(picture.cy * scale)))};
}
