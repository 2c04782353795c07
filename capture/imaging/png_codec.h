// The PNG reader and writer: every PNG on reading (all bit depths and colour types, the five filters,
// Adam7), 8-bit RGB or RGBA on writing, and the density in the pHYs chunk.
#pragma once

#include "imaging/image_handler.h"

#include <cstdint>

// The chunk types both classes know, in this order; a type's index is its place in the list.
enum class TPNGChunkType {
    ctIHDR,
    ctcHRM,
    ctgAMA,
    ctsBIT,
    ctPLTE,
    ctbKGD,
    cthIST,
    cttRNS,
    ctoFFs,
    ctpHYs,
    ctIDAT,
    cttIME,
    ctsCAL,
    cttEXt,
    ctzTXt,
    ctIEND,
    ctsRGB,
    ctiCCP,
    ctiTXt,
    ctsPLT,
    ctUnknown
};
// The chunk type of a four-letter name (exact comparison).
TPNGChunkType PNGChunkTypeOf(const char name[4]);

struct TPNGHeader {
    uint32_t Width = 0;
    uint32_t Height = 0;
    uint8_t BitDepth = 0;
    uint8_t ColorType = 0;
    uint8_t CompressionMethod = 0;
    uint8_t FilterMethod = 0;
    uint8_t InterlaceMethod = 0;
};

class TVyxReaderPNG : public TImageReader {
public:
    // After a read.
    TPNGHeader Header;
    // From pHYs in dots per inch when its unit is the metre, otherwise as stored; 0 without pHYs.
    int32_t XDensity = 0;
    int32_t YDensity = 0;
    // The unit byte of pHYs: 0 none (the numbers give the aspect ratio only), 1 the metre; -1 without
    // pHYs.
    int DensityUnit = -1;

    // The signature and a sound header: width and height above 0, compression
    // and filter method 0, interlace 0 or 1, a valid bit depth for the colour type.
    using TImageReader::CheckContents;
    bool CheckContents(const uint8_t* data, size_t size) override;

protected:
    void InternalRead(const uint8_t* data, size_t size, TBGRABitmap& bitmap) override;
};

enum class TPNGCompressionLevel { clNone = 0, clFastest = 1, clDefault = 2, clMax = 3 };

class TVyxWriterPNG : public TImageWriter {
public:
    TPNGCompressionLevel CompressionLevel = TPNGCompressionLevel::clDefault;
    // Without alpha every picture is written as RGB.
    bool UseAlpha = false;
    // Written into pHYs in dots per inch; 0 writes 72.
    uint16_t XDensity = 0;
    uint16_t YDensity = 0;

    // The colour type the writer chooses for the bitmap (2 or 6), and whether a tRNS chunk names
    // the one colour of all transparent pixels.
    struct TColorChoice {
        uint8_t ColorType = 2;
        bool WithTransparentColor = false;
        TBGRAPixel TransparentColor;
    };
    TColorChoice ChooseColorType(const TBGRABitmap& bitmap) const;

protected:
    std::vector<uint8_t> InternalWrite(const TBGRABitmap& bitmap) override;
};
