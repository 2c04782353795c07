// Background colour and point of a picture, found from its left and right edges inward.
#pragma once

#include "bgra/bgra_bitmap.h"
#include "bgra/geometry.h"

#include <cstdint>

// Fills the mask white, then on every row blackens the background from both sides up to the first
// colour edge (neighbours farther apart than tolerance / 4), never stopping within the outer 15 % of
// the source's width. The object between stays white. Works on the area both pictures cover.
void MarkBackgroundEdges(const TBGRABitmap& source, TBGRABitmap& mask, uint8_t tolerance);

// On the middle row, the source pixel 5 columns left of the first object column beyond column 5;
// transparent black when the row has none.
TBGRAPixel DetectBackgroundColor(const TBGRABitmap& source, uint8_t tolerance);
// The point of that pixel; (0, height div 2) when the row has none.
TPoint FindBackgroundPoint(const TBGRABitmap& source, uint8_t tolerance);
