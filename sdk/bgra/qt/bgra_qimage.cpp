#include "bgra/qt/bgra_qimage.h"

#include <cstring>

QImage BitmapAsQImage(TBGRABitmap& bitmap) {
    if (bitmap.Empty())
        return QImage();
    return QImage(reinterpret_cast<uchar*>(bitmap.Data()), bitmap.Width(), bitmap.Height(),
                  qsizetype(bitmap.RowSize()), QImage::Format_ARGB32);
}

QImage BitmapAsQImage(const TBGRABitmap& bitmap) {
    if (bitmap.Empty())
        return QImage();
    return QImage(reinterpret_cast<const uchar*>(bitmap.Data()), bitmap.Width(), bitmap.Height(),
                  qsizetype(bitmap.RowSize()), QImage::Format_ARGB32);
}

QImage BitmapToQImage(const TBGRABitmap& bitmap) {
    return BitmapAsQImage(bitmap).copy();
}

TBGRABitmap BitmapFromQImage(const QImage& image) {
    if (image.isNull())
        return TBGRABitmap();
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    TBGRABitmap bitmap(argb.width(), argb.height());
    for (int y = 0; y < argb.height(); ++y)
        std::memcpy(bitmap.ScanLine(y), argb.constScanLine(y), bitmap.RowSize());
    return bitmap;
}
