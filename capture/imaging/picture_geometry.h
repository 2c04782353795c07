// Geometry routines: clipping a rectangle, cropping, rotated sizes and rotation.
#pragma once

#include "bgra/bgra_bitmap.h"
#include "bgra/geometry.h"

// The engine's distance of two pixel positions: round(FastSqrt(dx^2 + dy^2)) in single precision,
// slightly shorter than the true distance between powers of four.
int PointsDistance(TPoint a, TPoint b);
// A rectangle starting right of the width or below the height gives the whole picture; otherwise
// left and top are raised to 0 and right and bottom lowered to the width and height.
TRect ClipRectToImage(const TRect& rect, int width, int height);
// Without keepSize the picture becomes the clipped part; with it the picture keeps its size, turns
// transparent and gets the part back at its place.
void CropImage(TBGRABitmap& picture, const TRect& rect, bool keepSize);
// A crop keeps a part of the picture: a rectangle of no area, inverted or wholly outside the picture (of
// a known size, above 0) raises TIntendedException "Cannot crop: ..." rather than leaving nothing.
void CheckCropRect(const TRect& rect, double width, double height);
// (round(|cos a| W + |sin a| H), round(|sin a| W + |cos a| H)).
TSize GetRotatedSize(int width, int height, double angle);
TSize GetRotatedSize(const TBGRABitmap& picture, double angle);
// The picture turned about its centre (positive angles clockwise) into a transparent picture of the
// rotated size. With keepSize, that result is stretched (simple) so that its shorter side matches
// the picture's and centred on a transparent picture of the original size.
TBGRABitmap RotateImage(const TBGRABitmap& picture, double angle, bool keepSize);
// The picture turned about its centre within its own size (corners cut).
TBGRABitmap RotateImageKeepSize(const TBGRABitmap& picture, double angle);
