// Fuzzes the JPEG reader; the first byte chooses the decoding scale.
#include "imaging/jpeg_codec.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    TVyxReaderJPEG reader;
    reader.MaxPixels = 1 << 22;
    const TJPEGScale scales[] = {TJPEGScale::jsFullSize, TJPEGScale::jsHalf, TJPEGScale::jsQuarter,
                                 TJPEGScale::jsEighth};
    reader.Scale = scales[data[0] & 3];
    reader.Performance = data[0] & 4 ? TJPEGPerformance::jpBestQuality : TJPEGPerformance::jpBestSpeed;
    reader.Smoothing = data[0] & 8;
    TBGRABitmap bitmap;
    try {
        reader.ImageRead(data + 1, size - 1, bitmap);
    } catch (const TImageCodecException&) {
    }
    return 0;
}
