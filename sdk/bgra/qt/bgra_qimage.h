// QImage views and copies of a TBGRABitmap (QImage::Format_ARGB32 has the bitmap's byte order).
#pragma once

#include "bgra/bgra_bitmap.h"

#include <QImage>

// A QImage over the bitmap's own pixels: painting on it paints on the bitmap. It must not outlive the
// bitmap nor a resize of it. Null for an empty bitmap.
QImage BitmapAsQImage(TBGRABitmap& bitmap);
// A read-only view over the bitmap's pixels.
QImage BitmapAsQImage(const TBGRABitmap& bitmap);

// Copies.
QImage BitmapToQImage(const TBGRABitmap& bitmap);
TBGRABitmap BitmapFromQImage(const QImage& image);
