// The JPEG reader and writer: baseline and progressive JFIF through libjpeg-turbo, keeping the
// picture's density (dots per inch) from and into the JFIF header.
#pragma once

#include "imaging/image_handler.h"

#include <cstdint>

// The text of every error the codec reports, reading or writing.
constexpr const char* JPEGErrorText = "JPEG error";
// The text of a read whose data ends before the picture is complete.
constexpr const char* JPEGDataEndsEarlyText = "JPEG data ends early";

enum class TJPEGScale { jsFullSize = 1, jsHalf = 2, jsQuarter = 4, jsEighth = 8 };
enum class TJPEGPerformance { jpBestQuality, jpBestSpeed };

class TVyxReaderJPEG : public TImageReader {
public:
    // After a read.
    int Width = 0;
    int Height = 0;
    bool GrayScale = false;
    bool ProgressiveEncoding = false;
    // The JFIF header's density numbers as stored, whatever its unit; 72 without a JFIF marker.
    int32_t XDensity = 0;
    int32_t YDensity = 0;
    // The JFIF header's density unit: 0 none (the numbers give the aspect ratio only), 1 dots per inch,
    // 2 dots per centimetre; 1 without a JFIF marker.
    int DensityUnit = 1;

    // Decoding settings; the defaults decode at full size with the fast integer transform and
    // without block smoothing.
    TJPEGScale Scale = TJPEGScale::jsFullSize;
    TJPEGPerformance Performance = TJPEGPerformance::jpBestSpeed;
    bool Smoothing = false;
    // Data that ends before the picture is complete fails with JPEGDataEndsEarlyText unless accepted
    // (live view frames): then the missing rows stay grey and DataEndedEarly tells it.
    bool AcceptDataEndingEarly = false;
    bool DataEndedEarly = false;

    // Any data is worth a try: the check answers yes without looking.
    using TImageReader::CheckContents;
    bool CheckContents(const uint8_t* data, size_t size) override;

protected:
    // Empty data leaves the bitmap as it was, without an error.
    void InternalRead(const uint8_t* data, size_t size, TBGRABitmap& bitmap) override;
};

class TVyxWriterJPEG : public TImageWriter {
public:
    uint8_t CompressionQuality = 75; // 0..100
    // Written into the JFIF header in dots per inch; 0 writes 72.
    uint16_t XDensity = 0;
    uint16_t YDensity = 0;

protected:
    // Red, green and blue of every pixel; alpha is not written.
    std::vector<uint8_t> InternalWrite(const TBGRABitmap& bitmap) override;
};
