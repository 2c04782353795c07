// Transparency routines: colour to transparent, filling and testing transparent pixels, soft edges.
#pragma once

#include "bgra/bgra_bitmap.h"

#include <cstdint>

// The picture drawn (gamma-corrected "over") onto a picture of its size filled with the colour.
void ChangeTransparentPictureBackgroundToColorBackground(TBGRABitmap& picture, TBGRAPixel color);
// Every pixel whose ColorDistance (mode 0) to the colour is below tolerance / 4 becomes `replacement`.
void ChangeColorToTransparent(TBGRABitmap& picture, int32_t tolerance, TBGRAPixel color,
                              TBGRAPixel replacement);
// Every pixel with alpha 0 takes all four bytes of `pixel`.
void FillTransparentPixels(TBGRABitmap& picture, TBGRAPixel pixel);
// Whether any pixel has an alpha other than 255.
bool HasTransparency(const TBGRABitmap& picture);
// Whether every pixel has the colour's red, green and blue (alpha not compared).
bool IsUniformColor(const TBGRABitmap& picture, TBGRAPixel color);
// Grows rings of rising alpha inward from the border of the opaque area: with n steps (2 passes
// for 0, else n + 1), pass `level` turns opaque pixels next to alpha round(level * 255 / passes)
// into round((level + 1) * 255 / passes).
void SmoothAlphaEdges(TBGRABitmap& picture, int steps);
// With both of the same size, every brush pixel that is opaque white or opaque black copies its red,
// green and blue into the fill mask (whose alpha stays); otherwise nothing happens.
void MergeBrushMask(TBGRABitmap& fillMask, const TBGRABitmap& brushMask);
