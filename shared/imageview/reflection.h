// The reflection effect: a faded mirror image of the picture below a line, and the search for that line.
#pragma once

#include "bgra/bgra_bitmap.h"

#include <cstdint>

struct TReflectionParameters {
    double Intensity = 0;       // 0..1: alpha of the mirror just below the line
    double Gamma = 0;           // larger keeps the mirror strong for longer; 0 hides it
    double PositionFromTop = 0; // the line as a fraction of the height, clamped to 0..1
};

// MakeReflection at the row round(height * PositionFromTop), keeping the picture's size.
TBGRABitmap ApplyReflection(const TBGRABitmap& bitmap, const TReflectionParameters& parameters);

// Rows above lineRow are copied; every row y from lineRow on mirrors source row 2 * lineRow - y - 1
// (0 when negative), keeps its colour and gets alpha Intensity * (1 - t^(Gamma^2)) * source alpha, t
// running from 0 at the line to 1 at the last row. The height is the source's when extendRatio <= 0,
// otherwise round((extendRatio + 1) * lineRow). lineRow is limited to 0..source height.
TBGRABitmap MakeReflection(const TBGRABitmap& source, int lineRow, double intensity, double extendRatio,
                           double gamma);

// 255 above 255, 0 below 0, otherwise rounded halves to even.
uint8_t ClampToByte(double value);

// The lowest row, scanning upward, holding runLength object pixels side by side: opaque pixels whose
// RGB distance to the colour, scaled to 0..1, is not below the tolerance. 0 when no row has one.
int FindReflectionLine(const TBGRABitmap& bitmap, TBGRAPixel color, double tolerance, int runLength);

// Alpha 255 for every pixel; colours stay.
void MakeBitmapOpaque(TBGRABitmap& bitmap);
